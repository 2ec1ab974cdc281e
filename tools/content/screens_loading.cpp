// The loading-screen picture ("backbig.png", 256 x 256 under the wall tiles while a level
// loads) of every world that has no tile set of its own yet: one scene per world in its
// palette, so the loading screen already says where the player is going. A world whose set
// lands writes its own picture with the set, and this one steps aside.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/content_math.h"
#include "tools/content/content_tree.h"
#include "tools/content/screens_parts.h"
#include "tools/content/world_tiles.h"

namespace content::screen {

namespace {

using Pts = std::vector<std::array<float, 2>>;
constexpr float kN = 256;

void Poly(Canvas& c, const Pts& pts, const Canvas::Colour& colour) {
  float x0 = kN, y0 = kN, x1 = 0, y1 = 0;
  for (const auto& p : pts) {
    x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]);
    x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
  }
  c.Fill(x0, y0, x1, y1, [&pts](float x, float y) { return SdPolygon(x, y, pts); }, colour);
}
void Poly(Canvas& c, const Pts& pts, Rgba colour) {
  Poly(c, pts, [colour](float, float) { return colour; });
}

// The whole picture in a vertical gradient with a little grain.
void Sky(Canvas& c, const Rgb& top, const Rgb& bottom, float y0, float y1, uint32_t seed) {
  c.Fill(0, 0, kN, kN, [](float, float) { return -1.0f; }, [=](float x, float y) {
    Rgba g = Gradient(top, bottom, y, y0, y1);
    g.c = Scale(g.c, 0.97f + 0.05f * Grain(int(x), int(y), seed));
    return g;
  });
}

// Ground below a wavy line, shaded by `field` (0..1) between two colours.
void Ground(Canvas& c, float base, float amp, float freq, float phase, const Rgb& lo, const Rgb& hi,
            const Field& field) {
  auto line = [=](float x) { return base + amp * std::sin(x * freq + phase); };
  c.Fill(0, base - amp - 1, kN, kN, [=](float x, float y) { return line(x) - y; }, [=, &field](float x, float y) {
    return Rgba{Mix(lo, hi, field.Sample(x, y) * std::clamp(1.2f - (y - line(x)) / 60, 0.3f, 1.0f)), 1};
  });
}

void Stars(Canvas& c, int count, float maxY, const Rgb& colour, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    float x = Hash01(uint32_t(i), 1, seed) * kN, y = Hash01(uint32_t(i), 2, seed) * maxY;
    float r = 0.6f + 0.9f * Hash01(uint32_t(i), 3, seed);
    c.Fill(x - 2, y - 2, x + 2, y + 2, [=](float px, float py) { return SdCircle(px, py, x, y, r); },
           Rgba{colour, 0.5f + 0.5f * Hash01(uint32_t(i), 4, seed)});
  }
}

void Disc(Canvas& c, float cx, float cy, float r, const Rgb& colour, float glow) {
  c.Glow(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); },
         Rgba{colour, 0.5f}, glow);
  c.Fill(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, Rgba{colour, 1});
}

// A cone of rock or ice from its root line to its tip (hanging when tip > root), lit from
// the left.
void Spike(Canvas& c, float x, float root, float tip, float halfW, const Rgb& lit, const Rgb& dark) {
  Poly(c, {{x - halfW, root}, {x + halfW, root}, {x, tip}},
       [=](float px, float) { return Rgba{Mix(lit, dark, std::clamp((px - x + halfW) / (2 * halfW), 0.0f, 1.0f)), 1}; });
}

// World 2: a pyramid and a temple gate under a lapis night, gold in the moonlight.
platform::ImageRGBA Egypt() {
  const Rgb gold{222, 176, 84}, goldDark{140, 100, 44}, lapis{28, 48, 122}, black{14, 12, 16};
  Canvas c(256, 256);
  Sky(c, {10, 16, 52}, lapis, 0, 190, 201);
  Stars(c, 60, 130, {250, 230, 170}, 202);
  Disc(c, 196, 52, 20, {246, 226, 160}, 14);
  Poly(c, {{30, 176}, {120, 66}, {210, 176}}, [=](float x, float y) {
    // The moon is on the right: that face is lit, the left one in shadow.
    bool lit = x > 120 - (y - 66) * 0.05f;
    Rgb base = lit ? gold : goldDark;
    return Rgba{Scale(base, 0.88f + 0.12f * float(int(y) / 6 % 2)), 1};
  });
  Field dunes = Fbm(256, 256, 203, 6, 3);
  Ground(c, 184, 6, 0.035f, 0.4f, goldDark, gold, dunes);
  // The pylon gate: two sloping towers, a black doorway, a lapis band with gold glyphs.
  for (float side : {-1.0f, 1.0f}) {
    float cx = 128 + side * 44;
    Poly(c, {{cx - 30, 226}, {cx + 30, 226}, {cx + 24, 136}, {cx - 24, 136}},
         [=](float, float y) { return Gradient({200, 160, 88}, {150, 110, 56}, y, 136, 226); });
    c.Fill(cx - 26, 150, cx + 26, 162, [=](float x, float y) { return SdBox(x, y, cx, 156, 26, 5, 0); },
           Rgba{lapis, 1});
    for (int k = -2; k <= 2; ++k)
      c.Fill(cx + float(k) * 9 - 3, 152, cx + float(k) * 9 + 3, 160,
             [=](float x, float y) { return SdCircle(x, y, cx + float(k) * 9, 156, 2.2f); }, Rgba{gold, 1});
  }
  c.Fill(104, 160, 152, 232, [](float x, float y) { return SdBox(x, y, 128, 196, 20, 36, 0); }, Rgba{goldDark, 1});
  c.Fill(104, 170, 152, 232, [](float x, float y) { return SdBox(x, y, 128, 201, 13, 31, 0); }, Rgba{black, 1});
  // A scarab over the door.
  c.Fill(118, 160, 138, 176, [](float x, float y) { return SdEllipse(x, y, 128, 168, 7, 6); }, Rgba{lapis, 1});
  for (float side : {-1.0f, 1.0f})
    c.Fill(104, 158, 152, 176,
           [side](float x, float y) { return SdSegment(x, y, 128 + side * 6, 166, 128 + side * 16, 162, 2); },
           Rgba{gold, 1});
  c.Fill(0, 226, 256, 256, [](float, float y) { return 226 - y; },
         [=](float x, float y) { return Rgba{Mix(goldDark, black, std::clamp((y - 226) / 30, 0.0f, 1.0f) * 0.7f +
                                                                        0.1f * Grain(int(x), int(y), 204)), 1}; });
  return c.Image();
}

// World 3: a dripstone gallery opening onto a glowing mineral pool.
platform::ImageRGBA Caves() {
  const Rgb rock{66, 80, 70}, rockDark{24, 30, 28}, rockLit{120, 138, 118}, cyan{80, 220, 220}, moss{70, 120, 60};
  Field f = Fbm(256, 256, 301, 8, 4);
  Canvas c(256, 256);
  c.Fill(0, 0, kN, kN, [](float, float) { return -1.0f; }, [&](float x, float y) {
    // The gallery recedes into a haze lit from the pool; the walls close in darker.
    float open = 1 - std::clamp(std::hypot((x - 128) / 120, (y - 120) / 100), 0.0f, 1.0f);
    Rgb wall = Mix(rockDark, Mix(rock, rockLit, f.At(int(x), int(y))), 0.5f + 0.5f * f.At(int(x) * 2, int(y) * 2));
    return Rgba{Mix(wall, Mix(Scale(rock, 0.7f), Scale(cyan, 0.55f), 0.35f), open * open * 1.4f > 1 ? 1 : open * open * 1.4f), 1};
  });
  // The pool: a cyan glow on the floor of the gallery.
  c.Glow(88, 152, 168, 232, [](float x, float y) { return SdCircle(x, y, 128, 192, 40); }, Rgba{cyan, 0.35f}, 30);
  c.Fill(60, 176, 196, 206, [](float x, float y) { return SdEllipse(x, y, 128, 192, 66, 12); },
         [=](float x, float y) {
           float ripple = 0.5f + 0.5f * std::sin(x * 0.12f + 3 * std::sin(y * 0.5f));
           float edge = std::clamp(-SdEllipse(x, y, 128, 192, 66, 12) / 10, 0.0f, 1.0f);
           return Rgba{Mix(Scale(cyan, 0.7f), {210, 255, 250}, ripple * 0.25f + edge * 0.35f), 1};
         });
  for (int i = 0; i < 14; ++i) {
    float x = 6 + float(i) * 18 + 6 * Hash01(uint32_t(i), 1, 302), len = 26 + 70 * Hash01(uint32_t(i), 2, 302);
    if (x > 90 && x < 166) len *= 0.6f;
    Spike(c, x, -2, len, 6 + 6 * Hash01(uint32_t(i), 3, 302), rockLit, rockDark);
    c.Fill(x - 2, len - 2, x + 2, len + 6, [=](float px, float py) { return SdCircle(px, py, x, len + 3, 1.3f); },
           Rgba{cyan, 0.9f});  // a drop about to fall
  }
  for (int i = 0; i < 9; ++i) {
    float x = 10 + float(i) * 30 + 8 * Hash01(uint32_t(i), 4, 302), h = 30 + 50 * Hash01(uint32_t(i), 5, 302);
    if (x > 70 && x < 186) h *= 0.45f;
    Spike(c, x, 258, 256 - h, 9 + 5 * Hash01(uint32_t(i), 6, 302), rockLit, rockDark);
  }
  for (int i = 0; i < 12; ++i) {
    float x = Hash01(uint32_t(i), 7, 302) * kN, y = 220 + Hash01(uint32_t(i), 8, 302) * 36;
    c.Fill(x - 10, y - 6, x + 10, y + 6, [=](float px, float py) { return SdEllipse(px, py, x, y, 9, 4); },
           Rgba{moss, 0.85f});
  }
  return c.Image();
}

// World 4: a crypt chapel with an iron cross against a blood-red dusk, a fence in front.
platform::ImageRGBA Crypt() {
  const Rgb oak{78, 50, 30}, oakDark{40, 24, 14}, iron{34, 34, 38}, red{120, 20, 24}, stone{86, 78, 72};
  Canvas c(256, 256);
  Sky(c, {40, 8, 14}, {190, 70, 50}, 0, 200, 401);
  Disc(c, 62, 60, 24, {250, 214, 190}, 18);
  Field hill = Fbm(256, 256, 402, 6, 3);
  Ground(c, 196, 10, 0.02f, 1.2f, {18, 10, 10}, {50, 26, 22}, hill);
  // The chapel: stone walls, a steep oak roof, a red-lit door and the cross on top.
  c.Fill(92, 120, 180, 206, [](float x, float y) { return SdBox(x, y, 136, 163, 42, 42, 0); },
         [=](float x, float y) {
           bool joint = int(y) % 12 < 1 || (int(x + float(int(y) / 12 % 2) * 8) % 16) < 1;
           return Rgba{Scale(stone, joint ? 0.6f : 0.9f + 0.12f * Grain(int(x), int(y), 403)), 1};
         });
  Poly(c, {{84, 124}, {188, 124}, {136, 70}}, [=](float x, float y) {
    return Rgba{Scale(Mix(oak, oakDark, (x - 84) / 104), 0.85f + 0.15f * float(int(y) / 5 % 2)), 1};
  });
  c.Fill(120, 160, 152, 206, [](float x, float y) {
    return std::min(SdBox(x, y, 136, 186, 13, 20, 0), SdCircle(x, y, 136, 166, 13));
  }, Rgba{oakDark, 1});
  c.Fill(124, 166, 148, 206, [](float x, float y) {
    return std::min(SdBox(x, y, 136, 188, 8, 17, 0), SdCircle(x, y, 136, 170, 8));
  }, [=](float, float y) { return Gradient({255, 120, 60}, red, y, 164, 206); });
  c.Fill(126, 36, 146, 72, [](float x, float y) {
    return std::min(SdBox(x, y, 136, 54, 2.5f, 18, 0), SdBox(x, y, 136, 48, 10, 2.5f, 0));
  }, Rgba{iron, 1});
  // Bare branches on the left.
  const std::array<float, 4> branches[] = {{30, 210, 38, 120}, {38, 120, 20, 90}, {38, 140, 62, 104},
                                           {62, 104, 74, 96},  {26, 100, 14, 80}, {34, 160, 12, 140}};
  for (const auto& b : branches)
    c.Fill(0, 70, 90, 215, [b](float x, float y) { return SdSegment(x, y, b[0], b[1], b[2], b[3], 2.2f); },
           Rgba{{20, 10, 10}, 1});
  // The iron fence across the front.
  c.Fill(0, 222, 256, 232, [](float x, float y) { return SdBox(x, y, 128, 227, 130, 2, 0); }, Rgba{iron, 1});
  for (int i = 0; i < 17; ++i) {
    float x = 6 + float(i) * 15;
    c.Fill(x - 3, 196, x + 3, 256, [x](float px, float py) { return SdBox(px, py, x, 228, 1.6f, 30, 0); },
           Rgba{iron, 1});
    Poly(c, {{x - 4, 200}, {x + 4, 200}, {x, 190}}, Rgba{iron, 1});
  }
  return c.Image();
}

// World 5: the mouth of an ice cave, icicles over packed snow and a pale slate sky.
platform::ImageRGBA Ice() {
  const Rgb ice{150, 210, 240}, iceLight{226, 246, 255}, slate{54, 64, 80}, snow{236, 244, 250};
  Field f = Fbm(256, 256, 501, 6, 4);
  Canvas c(256, 256);
  Sky(c, {168, 200, 226}, {236, 242, 248}, 0, 170, 502);
  // Far mountains through the mouth.
  Poly(c, {{0, 170}, {40, 110}, {70, 140}, {110, 96}, {150, 150}, {190, 104}, {256, 160}, {256, 256}, {0, 256}},
       [=](float x, float y) { return Rgba{Mix({150, 170, 198}, {222, 232, 244}, f.Sample(x, y) * 0.7f), 1}; });
  // A snowfield out to the mountains' feet.
  c.Fill(0, 166, kN, kN, [](float, float y) { return 168 - y; },
         [](float, float y) { return Gradient({206, 220, 236}, {240, 246, 252}, y, 168, 220); });
  // The cave around the mouth: translucent ice thickening into slate at the edges.
  c.Fill(0, 0, kN, kN, [](float x, float y) { return -SdEllipse(x, y, 128, 150, 96, 104); }, [&](float x, float y) {
    float out = std::clamp(SdEllipse(x, y, 128, 150, 96, 104) / 70, 0.0f, 1.0f);
    Rgb col = Mix(Mix(ice, iceLight, f.At(int(x), int(y))), slate, out * out);
    return Rgba{col, 1};
  });
  for (int i = 0; i < 16; ++i) {
    float x = 36 + float(i) * 12 + 5 * Hash01(uint32_t(i), 1, 503);
    float root = 150 - std::sqrt(std::max(0.0f, 1 - std::pow((x - 128) / 96, 2.0f))) * 104;
    Spike(c, x, root - 4, root + 14 + 26 * Hash01(uint32_t(i), 2, 503), 3 + 3 * Hash01(uint32_t(i), 3, 503), iceLight,
          ice);
  }
  Field drift = Fbm(256, 256, 504, 4, 3);
  Ground(c, 214, 7, 0.04f, 2.0f, {176, 200, 222}, snow, drift);
  // Ice crystals standing in the snow.
  for (auto [x, h] : {std::pair{40.0f, 40.0f}, std::pair{56.0f, 26.0f}, std::pair{206.0f, 46.0f}, std::pair{222.0f, 24.0f}})
    Spike(c, x, 232, 232 - h, h * 0.22f, iceLight, {90, 160, 210});
  return c.Image();
}

// World 6: a pointed tracery window glowing in a cold stone wall, a skull niche below.
platform::ImageRGBA Gothic() {
  const Rgb stone{112, 114, 118}, stoneDark{52, 54, 58}, moss{72, 104, 58}, bone{222, 212, 184}, glass{150, 190, 210};
  Field f = Fbm(256, 256, 601, 10, 4);
  Canvas c(256, 256);
  c.Fill(0, 0, kN, kN, [](float, float) { return -1.0f; }, [&](float x, float y) {
    bool joint = int(y) % 22 < 2 || (int(x + float(int(y) / 22 % 2) * 20) % 40) < 2;
    float m = std::clamp((y - 170) / 80, 0.0f, 1.0f) * f.At(int(x), int(y));
    Rgb col = Mix(Mix(stoneDark, stone, 0.4f + 0.6f * f.At(int(x), int(y))), moss, m * 0.9f);
    return Rgba{Scale(col, joint ? 0.55f : 1.0f), 1};
  });
  // A lancet: two arcs meeting in a point over straight jambs.
  auto lancet = [](float x, float y, float cx, float top, float hw, float bottom) {
    float spring = top + hw * 1.7f;  // where the arcs start
    if (y > spring) return std::max(std::fabs(x - cx) - hw, y - bottom);
    float r = hw * 2;
    float left = std::hypot(x - (cx + hw), y - spring) - r, right = std::hypot(x - (cx - hw), y - spring) - r;
    return std::max({left, right, top - y});
  };
  c.Fill(62, 18, 194, 184, [&](float x, float y) { return lancet(x, y, 128, 20, 62, 182); }, Rgba{stoneDark, 1});
  c.Fill(70, 30, 186, 176, [&](float x, float y) { return lancet(x, y, 128, 32, 54, 174); }, [&](float x, float y) {
    float light = std::clamp(1.2f - std::hypot(x - 128, y - 80) / 110, 0.3f, 1.0f);
    return Rgba{Scale(Mix(glass, {240, 236, 210}, f.At(int(x) * 3, int(y) * 3) * 0.5f), light), 1};
  });
  // Tracery: a rose in the head, two mullions and leading.
  c.Fill(98, 50, 158, 110, [](float x, float y) { return std::fabs(SdCircle(x, y, 128, 80, 24)) - 3; }, Rgba{stoneDark, 1});
  for (int k = 0; k < 6; ++k) {
    float a = float(k) * kPi / 3;
    c.Fill(98, 50, 158, 110, [a](float x, float y) {
      return SdSegment(x, y, 128, 80, 128 + std::cos(a) * 24, 80 + std::sin(a) * 24, 1.6f);
    }, Rgba{stoneDark, 1});
  }
  for (float mx : {110.0f, 146.0f})
    c.Fill(mx - 3, 104, mx + 3, 176, [mx](float x, float y) { return SdBox(x, y, mx, 140, 2.5f, 36, 0); },
           Rgba{stoneDark, 1});
  c.Fill(70, 104, 186, 176, [&](float x, float y) {
    return std::max(8.2f - std::fabs(std::fmod(y - 104, 18.0f) - 9), lancet(x, y, 128, 32, 54, 174));
  }, Rgba{stoneDark, 0.7f});
  // The niche with a skull.
  c.Fill(100, 196, 156, 246, [&](float x, float y) { return lancet(x, y, 128, 198, 24, 244); }, Rgba{{20, 20, 24}, 1});
  c.Fill(112, 208, 144, 240, [](float x, float y) { return SdEllipse(x, y, 128, 222, 13, 12); }, Rgba{bone, 1});
  c.Fill(116, 226, 140, 242, [](float x, float y) { return SdBox(x, y, 128, 234, 8, 6, 2); }, Rgba{bone, 1});
  for (float side : {-1.0f, 1.0f})
    c.Fill(112, 214, 144, 230, [side](float x, float y) { return SdCircle(x, y, 128 + side * 5.5f, 222, 3.6f); },
           Rgba{{20, 20, 24}, 1});
  c.Fill(120, 226, 136, 234, [](float x, float y) { return SdPolygon(x, y, {{128, 226}, {130.5f, 231}, {125.5f, 231}}); },
         Rgba{{20, 20, 24}, 1});
  return c.Image();
}

// World 7: a volcano under an ash sky, lava running down into a lake of cracked basalt.
platform::ImageRGBA Volcano() {
  const Rgb basalt{26, 22, 22}, basaltLit{64, 52, 48}, lava{255, 130, 30}, ember{200, 40, 20}, yellow{255, 220, 110};
  Field ash = Fbm(256, 256, 701, 4, 4);
  Canvas c(256, 256);
  c.Fill(0, 0, kN, kN, [](float, float) { return -1.0f; }, [&](float x, float y) {
    Rgba g = Gradient({30, 16, 16}, {150, 50, 24}, y, 0, 170);
    g.c = Mix(g.c, {70, 60, 60}, ash.At(int(x), int(y)) * 0.5f);
    return g;
  });
  // The crater's glow and the cone.
  c.Glow(108, 42, 148, 82, [](float x, float y) { return SdCircle(x, y, 128, 62, 20); }, Rgba{lava, 0.7f}, 36);
  Poly(c, {{-10, 200}, {100, 60}, {156, 60}, {266, 200}}, [&](float x, float y) {
    float lit = std::clamp((128 - x) / 140 + 0.5f, 0.0f, 1.0f);
    return Rgba{Mix(basalt, basaltLit, lit * (0.6f + 0.4f * ash.At(int(x) * 2, int(y) * 2))), 1};
  });
  c.Fill(100, 54, 156, 70, [](float x, float y) { return SdEllipse(x, y, 128, 62, 26, 5); }, Rgba{yellow, 1});
  // Lava rivers: wandering lines from the rim down the flanks, each one shape so the glow
  // and the core stay smooth along it.
  for (int r = 0; r < 4; ++r) {
    Pts path = Wander(110 + float(r) * 12, 64, kPi / 2 + (float(r) - 1.5f) * 0.35f, 14, 10, 0.35f, 702 + uint32_t(r));
    float x0 = kN, y0 = kN, x1 = 0, y1 = 0;
    for (const auto& p : path)
      x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
    auto river = [&path](float x, float y) {
      float d = 1e9f;
      for (size_t i = 1; i < path.size(); ++i) {
        float w = 3.2f - float(i) * 0.14f;
        d = std::min(d, SdSegment(x, y, path[i - 1][0], path[i - 1][1], path[i][0], path[i][1], w));
      }
      return d;
    };
    c.Glow(x0 - 4, y0 - 4, x1 + 4, y1 + 4, river, Rgba{ember, 0.6f}, 6);
    c.Fill(x0 - 4, y0 - 4, x1 + 4, y1 + 4, river,
           [=](float, float y) { return Rgba{Mix(yellow, lava, std::clamp((y - 60) / 120, 0.0f, 1.0f)), 1}; });
  }
  // The lake: plates of cooling basalt drifting on the lava.
  Field cells = Cellular(256, 64, 703, 8);
  c.Fill(0, 196, kN, kN, [](float, float y) { return 198 - y; }, [&](float x, float y) {
    float plate = std::clamp((0.45f - cells.Sample(x, y - 196)) * 9, 0.0f, 1.0f);
    Rgb molten = Mix(yellow, lava, std::clamp(cells.Sample(x, y - 196) * 1.4f, 0.0f, 1.0f));
    return Rgba{Mix(molten, Mix(basalt, basaltLit, 0.4f), plate), 1};
  });
  for (int i = 0; i < 40; ++i) {
    float x = Hash01(uint32_t(i), 1, 704) * kN, y = 20 + Hash01(uint32_t(i), 2, 704) * 170;
    c.Fill(x - 2, y - 2, x + 2, y + 2, [=](float px, float py) { return SdCircle(px, py, x, y, 1.1f); },
           Rgba{Mix(lava, yellow, Hash01(uint32_t(i), 3, 704)), 0.9f});
  }
  return c.Image();
}

// World 8: a temple gate with a lacquered, upturned roof among misty jade mountains.
platform::ImageRGBA Temple() {
  const Rgb cinnabar{196, 40, 30}, lacquer{30, 14, 12}, jade{70, 150, 110}, gold{236, 186, 70}, mist{214, 226, 212};
  Canvas c(256, 256);
  Sky(c, {236, 222, 190}, mist, 0, 200, 801);
  Disc(c, 200, 56, 22, {246, 120, 70}, 10);
  for (int layer = 0; layer < 3; ++layer) {  // mountains fading into the mist
    Pts m = {{0, 256}};
    for (int i = 0; i <= 16; ++i) {
      float x = float(i) * 16, peak = Hash01(uint32_t(i), uint32_t(layer), 802);
      m.push_back({x, 150 + float(layer) * 22 - peak * (60 - float(layer) * 12)});
    }
    m.push_back({256, 256});
    Poly(c, m, Rgba{Mix(jade, mist, 0.7f - 0.25f * float(layer)), 1});
  }
  // Pillars, beams and the roof: a curve rising at both ends, gold along its edge.
  for (float x : {72.0f, 184.0f})
    c.Fill(x - 9, 110, x + 9, 236, [x](float px, float py) { return SdBox(px, py, x, 174, 7, 62, 1); },
           [=](float px, float) { return Rgba{Scale(cinnabar, 0.75f + 0.35f * std::clamp((x + 7 - px) / 14, 0.0f, 1.0f)), 1}; });
  c.Fill(50, 118, 206, 140, [](float x, float y) { return SdBox(x, y, 128, 128, 76, 6, 1); }, Rgba{cinnabar, 1});
  c.Fill(60, 130, 196, 140, [](float x, float y) { return SdBox(x, y, 128, 135, 56, 2, 0); }, Rgba{gold, 1});
  c.Fill(104, 104, 152, 126, [](float x, float y) { return SdBox(x, y, 128, 115, 18, 9, 1); }, Rgba{lacquer, 1});
  c.Fill(106, 106, 150, 124, [](float x, float y) { return std::fabs(SdBox(x, y, 128, 115, 15, 6, 1)) - 0.8f; },
         Rgba{gold, 1});
  // The roof: a short ridge, slopes sweeping down and the eaves flicking up at the tips.
  const Pts roof = {{74, 62},   {182, 62},  {196, 72},  {210, 80}, {224, 80}, {236, 72}, {230, 84},
                    {216, 92},  {196, 97},  {60, 97},   {40, 92},  {26, 84},  {20, 72},  {32, 80},
                    {46, 80},   {60, 72}};
  // A gold rim: the roof grown by two pixels under the lacquered tiles.
  c.Fill(16, 58, 240, 102, [&roof](float x, float y) { return SdPolygon(x, y, roof) - 2; }, Rgba{gold, 1});
  Poly(c, roof, [=](float x, float) { return Rgba{Scale(lacquer, 1.3f + 0.6f * float(int(x) / 6 % 2)), 1}; });
  c.Fill(70, 52, 186, 66, [](float x, float y) { return SdBox(x, y, 128, 60, 58, 3, 1.5f); }, Rgba{cinnabar, 1});
  for (float side : {-1.0f, 1.0f})  // ridge ends curling up
    c.Fill(60, 44, 196, 66, [side](float x, float y) { return SdCircle(x, y, 128 + side * 58, 54, 5); }, Rgba{gold, 1});
  // Steps up to the gate.
  for (int s = 0; s < 3; ++s)
    c.Fill(40, 236 + float(s) * 7, 216, 244 + float(s) * 7,
           [s](float x, float y) { return SdBox(x, y, 128, 239.5f + float(s) * 7, 70 + float(s) * 12, 3.5f, 0); },
           Rgba{Scale({170, 160, 146}, 1 - 0.1f * float(s)), 1});
  return c.Image();
}

}  // namespace

platform::ImageRGBA LoadingScene(int world) {
  platform::ImageRGBA (*const scenes[8])() = {nullptr, Egypt, Caves, Crypt, Ice, Gothic, Volcano, Temple};
  return world >= 2 && world <= 8 ? scenes[world - 1]() : platform::ImageRGBA{};
}

void WriteLoadingPictures(ContentTree& tree) {
  for (int w = 2; w <= 8; ++w) {
    const auto& sets = Worlds();
    if (std::any_of(sets.begin(), sets.end(), [w](const WorldStyle& s) { return s.number == w; })) continue;
    tree.WritePNG("Data\\Welt" + std::to_string(w) + "\\backbig.png", LoadingScene(w));
  }
}

}  // namespace content::screen
