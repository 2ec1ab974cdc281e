#pragma once

namespace content {
class ContentTree;

// A small playable first level ("Level\tomb01-1"), written only when no designed level of
// that name was generated, so the game has something to start into.
void WriteFallbackLevel(ContentTree& tree);
}  // namespace content
