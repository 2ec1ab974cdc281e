#pragma once

// The six cutscenes as data: each scene's script, its keyframes, sound events, flying
// texts and voice lines, plus the few boards and floors only the cutscenes use.
namespace content {

class ContentTree;

void WriteCutscenes(ContentTree& tree);

}  // namespace content
