#pragma once

// The screen (2D) pictures: menu buttons and boxes, cursor, banners, HUD icons, control
// pictures, the world map, credits and the splash. Texts in them are drawn with the game's
// own fonts, read back from the generated "G2F " files, so the fonts must be written first.
namespace content {
class ContentTree;
void WriteScreens(ContentTree& tree);
}  // namespace content
