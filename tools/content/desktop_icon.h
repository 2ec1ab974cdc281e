#pragma once

// The desktop icon, "Data\\pelmora2-icon.png": 256 x 256, a bronze tomb door under a golden
// rune on a dusk-blue tile, for the installed copy's menu entry.
namespace content {
class ContentTree;
void WriteDesktopIcon(ContentTree& tree);
}  // namespace content
