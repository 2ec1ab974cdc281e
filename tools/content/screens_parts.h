#pragma once
#include <string>

#include "tools/content/screens_canvas.h"

// Shared pieces of the screen pictures: the palette of the menus (warm parchment and bronze
// over dark stone), the fonts and a few motifs several pictures use.
namespace content {
class ContentTree;

namespace screen {

inline const Rgb kBronzeDark{78, 48, 24};
inline const Rgb kBronze{166, 110, 52};
inline const Rgb kBronzeLight{236, 190, 112};
inline const Rgb kParchment{238, 218, 172};
inline const Rgb kParchmentDark{190, 152, 98};
inline const Rgb kStoneDark{34, 30, 27};
inline const Rgb kStone{74, 66, 58};
inline const Rgb kJade{58, 152, 112};
inline const Rgb kJadeLight{150, 222, 176};
inline const Rgb kOchre{206, 146, 52};
inline const Rgb kInk{46, 30, 18};
inline const Rgb kWhite{255, 255, 255};

struct Fonts {
  ScreenFont big;    // "KRFont": titles, buttons
  ScreenFont small;  // "KRFont2": labels
};

// A grain of 0..1 that does not repeat within a picture (parchment fibres, bronze pitting).
float Grain(int x, int y, uint32_t seed);

// A rounded plaque: bronze rim of `rim` pixels around a parchment (or `inner`) face with a
// soft gradient and grain, lit from the top.
void Plaque(Canvas& c, float cx, float cy, float hw, float hh, float radius, float rim, const Rgb& innerTop,
            const Rgb& innerBottom, uint32_t seed);
// The glow picture of a plaque: white, fading outward, to be tinted by the game.
void PlaqueGlow(Canvas& c, float cx, float cy, float hw, float hh, float radius, float spread);

// The explorer's head and shoulders (hat, face, jacket) centred at (cx, cy), `s` = scale 1 at
// about 100 pixels tall.
void HeroBust(Canvas& c, float cx, float cy, float s);

// A keyboard key cap with a label (text or a drawn arrow: "<", ">", "^", "v").
void KeyCap(Canvas& c, const Fonts& f, float x, float y, float w, float h, const std::string& label);

// Groups, each writing its files.
void WriteMenuPictures(ContentTree& tree, const Fonts& f);
void WriteHudPictures(ContentTree& tree, const Fonts& f);
void WriteMapPictures(ContentTree& tree, const Fonts& f);
// "Data\\WeltN\\backbig.png" for each world without a tile set of its own.
void WriteLoadingPictures(ContentTree& tree);
// The loading-screen scene of world 2..8, also the world's "backbig.png".
platform::ImageRGBA LoadingScene(int world);

}  // namespace screen
}  // namespace content
