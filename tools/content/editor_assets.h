#pragma once

// "editor.x" (the placeholder for every missing mesh and the editor's cursor) and its
// textures "empty.png", "box.png", "box3.png".
namespace content {
class ContentTree;
void WriteEditorAssets(ContentTree& tree);
}  // namespace content
