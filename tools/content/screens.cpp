/*
 * Draws plaques, a hero bust and key caps for the screen pictures, and runs the writers that
 * produce those pictures. Each part is layered from back to front with Canvas fills, which take a
 * bounding box, a signed distance function and a colour, so the order of the calls decides what
 * covers what. WriteScreens loads both fonts from the tree before it calls a writer, because three
 * of the four writers are handed them.
 */
#include "tools/content/screens.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tools/content/content_tree.h"
#include "tools/content/screens_parts.h"

namespace content {

namespace screen {

float Grain(int x, int y, uint32_t seed) { return Hash01(uint32_t(x), uint32_t(y), seed); }

void Plaque(Canvas& c, float cx, float cy, float hw, float hh, float radius, float rim, const Rgb& innerTop,
            const Rgb& innerBottom, uint32_t seed) {
  auto outer = [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, radius); };
  // The corner radius shrinks along with the size, so the rim keeps its width round the corners;
  // the floor of 1 covers a rim as wide as the radius.
  auto inner = [=](float x, float y) { return SdBox(x, y, cx, cy, hw - rim, hh - rim, std::max(1.0f, radius - rim)); };
  // A dark drop shadow first, then the rim with a bright top edge and a dark bottom edge.
  c.Fill(cx - hw, cy - hh + 3, cx + hw + 3, cy + hh + 3,
         [=](float x, float y) { return SdBox(x, y, cx + 2, cy + 3, hw, hh, radius); }, Rgba{{0, 0, 0}, 0.55f});
  c.Fill(cx - hw, cy - hh, cx + hw, cy + hh, outer, [=](float x, float y) {
    // t is 0 at the top edge and 1 at the bottom, with plain bronze in the middle: at t = 0.25 the
    // colour is halfway from kBronzeLight to kBronze.
    float t = (y - (cy - hh)) / (2 * hh);
    Rgb b = t < 0.5f ? Mix(kBronzeLight, kBronze, t * 2) : Mix(kBronze, kBronzeDark, (t - 0.5f) * 2);
    b = Scale(b, 0.9f + 0.2f * Grain(int(x), int(y), seed));
    return Rgba{b, 1};
  });
  c.Fill(cx - hw, cy - hh, cx + hw, cy + hh, inner, [=](float x, float y) {
    Rgba g = Gradient(innerTop, innerBottom, y, cy - hh, cy + hh);
    float d = -inner(x, y);  // depth inside the face: a darker inner bevel near the rim
    // 0.78 at the edge of the face, rising to 1 at 5 pixels in; 2.5 pixels in it is 0.89.
    float shade = 0.78f + 0.22f * std::clamp(d / 5.0f, 0.0f, 1.0f);
    g.c = Scale(g.c, shade * (0.94f + 0.1f * Grain(int(x), int(y), seed + 1)));
    return g;
  });
}

// The shape itself is filled with solid white and only the band of `spread` pixels round it fades,
// so a plaque on top has to be drawn after this call. `spread` must be above zero, as Glow divides
// by it.
void PlaqueGlow(Canvas& c, float cx, float cy, float hw, float hh, float radius, float spread) {
  c.Glow(cx - hw, cy - hh, cx + hw, cy + hh, [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, radius); },
         Rgba{kWhite, 1}, spread);
}

// Offsets and sizes are multiplied by s, so the bust keeps its proportions at any scale. Later
// fills hide the edges of earlier ones: the face covers the top of the neck, and the hat covers
// the top of the face.
void HeroBust(Canvas& c, float cx, float cy, float s) {
  const Rgb jacket{160, 128, 74}, jacketDark{112, 86, 48}, skin{222, 170, 128}, hat{110, 76, 44},
      band{58, 36, 20};
  // Shoulders and jacket with an open collar.
  c.Fill(cx - 48 * s, cy + 8 * s, cx + 48 * s, cy + 52 * s,
         [=](float x, float y) { return SdBox(x, y, cx, cy + 40 * s, 42 * s, 18 * s, 16 * s); },
         [=](float, float y) { return Gradient(jacket, jacketDark, y, cy + 20 * s, cy + 58 * s); });
  c.Fill(cx - 10 * s, cy + 14 * s, cx + 10 * s, cy + 40 * s,
         [=](float x, float y) {
           return SdPolygon(x, y, {{cx - 9 * s, cy + 20 * s}, {cx + 9 * s, cy + 20 * s}, {cx, cy + 36 * s}});
         },
         Rgba{{234, 220, 190}, 1});
  // Backpack strap across the chest.
  c.Fill(cx - 40 * s, cy + 20 * s, cx + 40 * s, cy + 58 * s,
         [=](float x, float y) { return SdSegment(x, y, cx - 26 * s, cy + 24 * s, cx + 14 * s, cy + 58 * s, 3.5f * s); },
         Rgba{{86, 54, 30}, 1});
  // Neck and face.
  c.Fill(cx - 8 * s, cy + 4 * s, cx + 8 * s, cy + 24 * s,
         [=](float x, float y) { return SdBox(x, y, cx, cy + 14 * s, 7 * s, 9 * s, 3 * s); }, Rgba{Scale(skin, 0.85f), 1});
  // The light comes from the left: skin brightness runs from 1.02 at the left edge of the face to
  // 0.78 at the right. The crown of the hat is lit from the same side.
  c.Fill(cx - 20 * s, cy - 24 * s, cx + 20 * s, cy + 18 * s,
         [=](float x, float y) { return SdEllipse(x, y, cx, cy - 2 * s, 15 * s, 19 * s); },
         [=](float x, float) { return Rgba{Scale(skin, 0.9f + 0.12f * std::clamp((cx - x) / (15 * s), -1.0f, 1.0f)), 1}; });
  // Eyes, brows and a short beard shadow.
  for (float side : {-1.0f, 1.0f}) {
    c.Fill(cx + side * 6 * s - 3 * s, cy - 6 * s, cx + side * 6 * s + 3 * s, cy,
           [=](float x, float y) { return SdCircle(x, y, cx + side * 6 * s, cy - 3 * s, 1.8f * s); }, Rgba{kInk, 1});
    c.Fill(cx + side * 6 * s - 5 * s, cy - 10 * s, cx + side * 6 * s + 5 * s, cy - 6 * s,
           [=](float x, float y) {
             return SdSegment(x, y, cx + side * 2.5f * s, cy - 8 * s, cx + side * 10 * s, cy - 9 * s, 1.2f * s);
           },
           Rgba{{80, 50, 30}, 1});
  }
  // Partly transparent so that the skin shows through; the mouth is drawn afterwards to stay clear
  // of the tint.
  c.Fill(cx - 12 * s, cy + 4 * s, cx + 12 * s, cy + 18 * s,
         [=](float x, float y) { return SdEllipse(x, y, cx, cy + 11 * s, 10 * s, 6 * s); },
         Rgba{{110, 70, 44}, 0.45f});
  c.Fill(cx - 5 * s, cy + 6 * s, cx + 5 * s, cy + 10 * s,
         [=](float x, float y) { return SdSegment(x, y, cx - 4 * s, cy + 8 * s, cx + 4 * s, cy + 8 * s, 1 * s); },
         Rgba{{120, 60, 44}, 1});
  // The wide-brimmed hat: brim, crown with a dent, a dark band.
  c.Fill(cx - 36 * s, cy - 24 * s, cx + 36 * s, cy - 10 * s,
         [=](float x, float y) { return SdEllipse(x, y, cx, cy - 16 * s, 34 * s, 6 * s); },
         [=](float, float y) { return Gradient(Scale(hat, 1.2f), Scale(hat, 0.7f), y, cy - 22 * s, cy - 10 * s); });
  c.Fill(cx - 20 * s, cy - 44 * s, cx + 20 * s, cy - 14 * s,
         [=](float x, float y) {
           return SdPolygon(x, y, {{cx - 18 * s, cy - 16 * s}, {cx - 15 * s, cy - 38 * s}, {cx - 4 * s, cy - 42 * s},
                                   {cx, cy - 38 * s}, {cx + 4 * s, cy - 42 * s}, {cx + 15 * s, cy - 38 * s},
                                   {cx + 18 * s, cy - 16 * s}});
         },
         [=](float x, float) { return Rgba{Scale(hat, 1.05f + 0.25f * std::clamp((cx - x) / (18 * s), -1.0f, 1.0f)), 1}; });
  c.Fill(cx - 19 * s, cy - 24 * s, cx + 19 * s, cy - 16 * s,
         [=](float x, float y) { return SdBox(x, y, cx, cy - 20 * s, 17.5f * s, 3 * s, 1 * s); }, Rgba{band, 1});
}

// (x, y) is the top left corner here, not the centre. The labels <, >, ^ and v turn into arrows,
// so a key for the letter V needs the capital.
void KeyCap(Canvas& c, const Fonts& f, float x, float y, float w, float h, const std::string& label) {
  const float r = std::min(w, h) * 0.18f;
  auto body = [=](float px, float py) { return SdBox(px, py, x + w / 2, y + h / 2, w / 2 - 0.5f, h / 2 - 0.5f, r); };
  // The face sits 2 pixels above the middle, so the dark body shows 2 pixels above it and 6 below,
  // which makes the key look raised.
  auto top = [=](float px, float py) {
    return SdBox(px, py, x + w / 2, y + h / 2 - 2, w / 2 - 3.5f, h / 2 - 4.5f, r * 0.8f);
  };
  c.Fill(x, y, x + w, y + h, body, Rgba{kBronzeDark, 1});
  c.Fill(x, y, x + w, y + h, top,
         [=](float, float py) { return Gradient(kParchment, kParchmentDark, py, y, y + h); });
  const float cx = x + w / 2, cy = y + h / 2 - 2;
  const float a = std::min(w, h) * 0.22f;
  auto arrow = [&](float dx, float dy) {  // a filled triangle pointing along (dx, dy)
    // (px, py) is the direction turned a quarter and spans the base of the triangle. Up is (0, -1)
    // because y grows downwards.
    float px = -dy, py = dx;
    std::vector<std::array<float, 2>> tri = {{cx + dx * a, cy + dy * a},
                                             {cx - dx * a * 0.7f + px * a * 0.8f, cy - dy * a * 0.7f + py * a * 0.8f},
                                             {cx - dx * a * 0.7f - px * a * 0.8f, cy - dy * a * 0.7f - py * a * 0.8f}};
    c.Fill(cx - a - 1, cy - a - 1, cx + a + 1, cy + a + 1, [tri](float qx, float qy) { return SdPolygon(qx, qy, tri); },
           Rgba{kInk, 1});
  };
  if (label == "<") arrow(-1, 0);
  else if (label == ">") arrow(1, 0);
  else if (label == "^") arrow(0, -1);
  else if (label == "v") arrow(0, 1);
  else {
    // Shrinks a label to leave 4 pixels on each side but never enlarges it: a width of 104 in a
    // key 60 wide gives 52 / 104 = 0.5. The height may then shrink it further. A key must be over
    // 8 pixels each way to keep the scale positive.
    float scale = std::min(1.0f, (w - 8) / std::max(1.0f, f.small.Width(label, 1)));
    scale = std::min(scale, (h - 8) / std::max(1.0f, f.small.Height(1)));
    f.small.DrawCentred(c, label, cx, cy, scale, kInk);
  }
}

}  // namespace screen

void WriteScreens(ContentTree& tree) {
  screen::Fonts fonts;
  bool ok = true;
  for (auto [file, font] : {std::pair{"Data\\KRfont.g2f", &fonts.big}, std::pair{"Data\\KRfont2.g2f", &fonts.small}}) {
    // A file that can't be opened yields no bytes, so it fails in Load like a damaged one. Both
    // fonts are tried before giving up, which reports both problems in one run.
    std::ifstream in(tree.NativePath(file), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!font->Load(bytes, &error)) {
      tree.Fail(std::string("screen pictures need ") + file + ": " + error);
      ok = false;
    }
  }
  if (!ok) return;
  screen::WriteMenuPictures(tree, fonts);
  screen::WriteHudPictures(tree, fonts);
  screen::WriteMapPictures(tree, fonts);
  screen::WriteLoadingPictures(tree);
}

}  // namespace content
