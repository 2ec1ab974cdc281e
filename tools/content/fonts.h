#pragma once

// The game's two fonts: "Data\\KRfont.g2f" (buttons, titles, cutscene texts) and
// "Data\\KRfont2.g2f" (everything else).
namespace content {
class ContentTree;
void WriteFonts(ContentTree& tree);
}  // namespace content
