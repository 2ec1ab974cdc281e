// The world map with its five places and the blinking arrow, the credits pictures and
// portraits, and the splash picture beside the executable.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/content_tree.h"
#include "tools/content/screens_parts.h"

namespace content::screen {

namespace {

// The map is drawn at its own size from the screen's top-left corner; the game puts the
// 32 x 32 arrow at these points, so each place sits at the arrow's centre. A U: down the
// left, across the bottom, up the right.
constexpr float kPlaces[5][2] = {{110, 52}, {112, 136}, {208, 154}, {290, 132}, {292, 54}};

void Pyramid(Canvas& c, float cx, float base, float w, const Rgb& stone) {
  for (int step = 0; step < 4; ++step) {
    float hw = w * (1 - 0.2f * float(step)) / 2, top = base - 6 * float(step + 1);
    c.Fill(cx - hw - 1, top - 1, cx + hw + 1, top + 7,
           [=](float x, float y) { return SdBox(x, y, cx, top + 3, hw, 3, 0.5f); },
           Rgba{Scale(stone, 1.0f - 0.08f * float(step)), 1});
    c.Fill(cx - hw, top + 5, cx + hw, top + 7, [=](float x, float y) { return SdBox(x, y, cx, top + 5.5f, hw, 0.7f, 0); },
           Rgba{kInk, 0.5f});
  }
  c.Fill(cx - 5, base - 32, cx + 5, base - 22, [=](float x, float y) { return SdBox(x, y, cx, base - 27, 4, 4, 0.5f); },
         Rgba{Scale(stone, 0.8f), 1});
}

platform::ImageRGBA LevelMap(const Fonts& f) {
  Canvas c(512, 256);
  Field mottle = Fbm(128, 64, 901, 6, 4);
  // Parchment with torn, darkened edges over the part the places use.
  auto sheet = [&](float x, float y) {
    float wobble = 3 * std::sin(x * 0.11f) + 2 * std::sin(y * 0.17f + 1) + 2 * std::sin(x * 0.37f + y * 0.05f);
    return SdBox(x, y, 205, 118, 190 + wobble * 0.5f, 108 + wobble * 0.4f, 6) + wobble * 0.3f;
  };
  c.Fill(0, 0, 512, 256, [&](float x, float y) { return sheet(x - 3, y - 4); }, Rgba{{0, 0, 0}, 0.45f});
  c.Fill(0, 0, 512, 256, sheet, [&](float x, float y) {
    float m = mottle.Sample(x / 4, y / 4);
    float edge = std::clamp(-sheet(x, y) / 16, 0.0f, 1.0f);
    Rgb col = Scale(Mix(kParchmentDark, kParchment, 0.4f + 0.6f * m), 0.6f + 0.4f * edge);
    return Rgba{Scale(col, 0.95f + 0.08f * Grain(int(x), int(y), 71)), 1};
  });
  // Jungle: clumps of green dots, a river winding across, hills in ink.
  for (int i = 0; i < 90; ++i) {
    float x = 30 + Hash01(uint32_t(i), 1, 3) * 350, y = 20 + Hash01(uint32_t(i), 2, 3) * 195;
    bool nearPlace = false;
    for (auto& p : kPlaces) nearPlace |= std::hypot(x - p[0] - 16, y - p[1] - 16) < 30;
    if (nearPlace || sheet(x, y) > -10) continue;
    float r = 4 + 4 * Hash01(uint32_t(i), 3, 3);
    c.Fill(x - r, y - r, x + r, y + r, [=](float px, float py) { return SdCircle(px, py, x, y, r); },
           Rgba{Scale(kJade, 0.7f + 0.3f * Hash01(uint32_t(i), 4, 3)), 0.75f});
  }
  c.Fill(0, 0, 512, 256,
         [&](float x, float y) {
           float ry = 200 - x * 0.28f + 10 * std::sin(x * 0.045f);
           return std::max(std::fabs(y - ry) - 3.5f, sheet(x, y) + 8);
         },
         Rgba{{72, 128, 168}, 0.8f});
  // The path: dots from place to place.
  for (int p = 0; p < 4; ++p) {
    float ax = kPlaces[p][0] + 16, ay = kPlaces[p][1] + 16, bx = kPlaces[p + 1][0] + 16, by = kPlaces[p + 1][1] + 16;
    float len = std::hypot(bx - ax, by - ay);
    for (float t = 18; t < len - 14; t += 9) {
      float x = ax + (bx - ax) * t / len, y = ay + (by - ay) * t / len;
      c.Fill(x - 3, y - 3, x + 3, y + 3, [=](float px, float py) { return SdCircle(px, py, x, y, 2); },
             Rgba{{140, 40, 30}, 0.9f});
    }
  }
  for (int p = 0; p < 5; ++p) {
    float cx = kPlaces[p][0] + 16, cy = kPlaces[p][1] + 16;
    Pyramid(c, cx, cy + 12, 34, p == 4 ? Rgb{200, 176, 120} : Rgb{182, 170, 140});
    f.small.DrawCentred(c, std::to_string(p + 1), cx + 22, cy + 8, 0.8f, kInk);
  }
  // A compass rose in the free corner.
  const float rx = 352, ry = 52;
  for (int k = 0; k < 4; ++k) {
    float a = float(k) * kPi / 2, ca = std::cos(a), sa = std::sin(a);
    std::vector<std::array<float, 2>> blade = {{rx + ca * 22, ry + sa * 22}, {rx - sa * 5, ry + ca * 5}, {rx + sa * 5, ry - ca * 5}};
    c.Fill(rx - 24, ry - 24, rx + 24, ry + 24, [blade](float x, float y) { return SdPolygon(x, y, blade); },
           Rgba{k % 2 ? kBronze : kInk, 0.85f});
  }
  f.small.DrawCentred(c, "N", rx, ry - 32, 0.8f, kInk);
  return c.Image();
}

platform::ImageRGBA Arrow() {
  // Points down at the place below it; the game turns it for the places on the sides.
  Canvas c(32, 32);
  std::vector<std::array<float, 2>> shape = {{11, 2}, {21, 2}, {21, 15}, {28, 15}, {16, 30}, {4, 15}, {11, 15}};
  c.Fill(0, 0, 32, 32, [&](float x, float y) { return SdPolygon(x, y, shape) - 1; }, Rgba{kInk, 1});
  c.Fill(0, 0, 32, 32, [&](float x, float y) { return SdPolygon(x, y, shape) + 0.5f; },
         [](float, float y) { return Gradient({255, 110, 70}, {180, 30, 20}, y, 2, 30); });
  return c.Image();
}

// Round carved medallions: the credits turn them while they show.
platform::ImageRGBA Medallion(int variant) {
  Canvas c(256, 256);
  c.Fill(0, 0, 256, 256, [](float x, float y) { return SdCircle(x, y, 128, 128, 124); }, Rgba{kBronzeDark, 1});
  c.Fill(0, 0, 256, 256, [](float x, float y) { return SdCircle(x, y, 128, 128, 118); }, [](float x, float y) {
    float lit = std::clamp((256 - x - y) / 256, -1.0f, 1.0f);
    return Rgba{Scale(Mix(kStone, kParchmentDark, 0.35f), (0.85f + 0.2f * lit) * (0.92f + 0.12f * Grain(int(x), int(y), 81))), 1};
  });
  c.Fill(0, 0, 256, 256, [](float x, float y) { return std::fabs(SdCircle(x, y, 128, 128, 100)) - 3; },
         Rgba{kBronze, 1});
  // Twelve glyph notches around the ring.
  for (int k = 0; k < 12; ++k) {
    float a = float(k) * kPi / 6, gx = 128 + std::cos(a) * 110, gy = 128 + std::sin(a) * 110;
    c.Fill(gx - 6, gy - 6, gx + 6, gy + 6, [=](float x, float y) { return SdBox(x, y, gx, gy, 4, 4, 1.5f); },
           Rgba{kInk, 0.7f});
  }
  if (variant == 0) {
    // A sun: rays around a disc with a face of three dots.
    for (int k = 0; k < 16; ++k) {
      float a = float(k) * kPi / 8, ca = std::cos(a), sa = std::sin(a);
      std::vector<std::array<float, 2>> ray = {{128 + ca * 88, 128 + sa * 88}, {128 - sa * 10 + ca * 46, 128 + ca * 10 + sa * 46},
                                               {128 + sa * 10 + ca * 46, 128 - ca * 10 + sa * 46}};
      c.Fill(30, 30, 226, 226, [ray](float x, float y) { return SdPolygon(x, y, ray); }, Rgba{kOchre, 1});
    }
    c.Fill(70, 70, 186, 186, [](float x, float y) { return SdCircle(x, y, 128, 128, 50); },
           [](float, float y) { return Gradient({255, 214, 120}, kOchre, y, 78, 178); });
    for (auto [dx, dy] : {std::pair{-18.0f, -10.0f}, std::pair{18.0f, -10.0f}, std::pair{0.0f, 18.0f}})
      c.Fill(100, 100, 156, 160, [=](float x, float y) { return SdCircle(x, y, 128 + dx, 128 + dy, 7); },
             Rgba{kBronzeDark, 1});
  } else {
    // A feathered serpent coiled in the ring.
    for (float t = 0; t < 5.6f; t += 0.04f) {
      float r = 80 - t * 11, x = 128 + std::cos(t * 2.2f) * r, y = 128 + std::sin(t * 2.2f) * r;
      float w = 14 - t * 1.6f;
      c.Fill(x - w, y - w, x + w, y + w, [=](float px, float py) { return SdCircle(px, py, x, y, w); },
             Rgba{Mix(kJade, kJadeLight, 0.5f + 0.5f * std::sin(t * 9)), 1});
    }
    c.Fill(190, 110, 226, 146, [](float x, float y) { return SdCircle(x, y, 208, 128, 15); }, Rgba{kJade, 1});
    c.Fill(200, 114, 216, 130, [](float x, float y) { return SdCircle(x, y, 212, 122, 3.5f); }, Rgba{kInk, 1});
  }
  return c.Image();
}

// The two developer portraits: busts on coloured grounds (hatless, the hero wears the hat).
platform::ImageRGBA Portrait(int who, const Fonts&) {
  Canvas c(128, 128);
  const Rgb ground = who == 0 ? Rgb{70, 110, 140} : Rgb{140, 90, 70};
  Plaque(c, 64, 64, 62, 62, 10, 5, Scale(ground, 1.2f), Scale(ground, 0.6f), 90 + uint32_t(who));
  const Rgb shirt = who == 0 ? Rgb{210, 200, 180} : Rgb{60, 70, 90};
  const Rgb hair = who == 0 ? Rgb{60, 40, 26} : Rgb{170, 120, 60};
  const Rgb skin = who == 0 ? Rgb{226, 182, 144} : Rgb{200, 150, 112};
  c.Fill(14, 80, 114, 124, [](float x, float y) { return SdBox(x, y, 64, 112, 42, 22, 18); }, Rgba{shirt, 1});
  c.Fill(54, 66, 74, 96, [](float x, float y) { return SdBox(x, y, 64, 82, 8, 12, 3); }, Rgba{Scale(skin, 0.85f), 1});
  c.Fill(40, 26, 88, 86, [](float x, float y) { return SdEllipse(x, y, 64, 56, 21, 26); }, Rgba{skin, 1});
  c.Fill(38, 22, 90, 60,
         [who](float x, float y) {
           float cap = SdEllipse(x, y, 64, 44, 24, 20);
           return std::max(cap, y - (who == 0 ? 44.0f : 48.0f) - 6 * std::sin(x * 0.3f));
         },
         Rgba{hair, 1});
  for (float side : {-1.0f, 1.0f})
    c.Fill(50, 50, 80, 64, [=](float x, float y) { return SdCircle(x, y, 64 + side * 9, 57, 2.4f); }, Rgba{kInk, 1});
  c.Fill(54, 68, 74, 76, [](float x, float y) { return SdSegment(x, y, 57, 71, 71, 71, 1.5f); }, Rgba{{130, 64, 50}, 1});
  if (who == 1)  // glasses
    for (float side : {-1.0f, 1.0f})
      c.Fill(44, 48, 84, 66, [=](float x, float y) { return std::fabs(SdCircle(x, y, 64 + side * 9, 57, 6)) - 1; },
             Rgba{kInk, 1});
  return c.Image();
}

platform::ImageRGBA Splash(const Fonts& f) {
  // The splash window is shaped by the picture: black is transparent, so the hero and the
  // title stand free on the desktop.
  Canvas c(150, 200, Rgba{{0, 0, 0}, 1});
  c.Fill(0, 0, 150, 200, [](float x, float y) { return SdCircle(x, y, 75, 80, 66); },
         [](float, float y) { return Gradient({214, 150, 60}, {120, 60, 24}, y, 14, 146); });
  HeroBust(c, 75, 88, 1.05f);
  // Clip everything to the disc and the title band so the outline is clean.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 150; ++x) {
      float disc = SdCircle(float(x) + 0.5f, float(y) + 0.5f, 75, 80, 66);
      if (disc > 0.5f && y < 150) c.Set(x, y, Rgba{{0, 0, 0}, 1});
    }
  c.Fill(4, 152, 146, 196, [](float x, float y) { return SdBox(x, y, 75, 174, 70, 20, 8); },
         [](float, float y) { return Gradient(kBronzeLight, kBronzeDark, y, 154, 194); });
  float scale = std::min(1.0f, 128.0f / f.big.Width("PELMORA II", 1));
  f.big.DrawCentred(c, "PELMORA II", 75, 174, scale, kParchment);
  // Nothing in the picture may be pure black but the background.
  platform::ImageRGBA img = c.Image();
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint8_t* p = img.at(x, y);
      bool inside = SdCircle(float(x) + 0.5f, float(y) + 0.5f, 75, 80, 66) < 0 || (y >= 154 && y < 194 && x >= 5 && x < 145);
      if (inside && p[0] < 2 && p[1] < 2 && p[2] < 2) p[0] = p[1] = p[2] = 2;
    }
  return img;
}

}  // namespace

void WriteMapPictures(ContentTree& tree, const Fonts& f) {
  tree.WritePNG("Data\\levelmap.png", LevelMap(f));
  tree.WritePNG("Data\\arrow.png", Arrow());
  tree.WritePNG("Data\\" + AsPng("credits1.jpg"), Medallion(0));
  tree.WritePNG("Data\\" + AsPng("credits2.jpg"), Medallion(1));
  tree.WritePNG("Data\\portrait1.png", Portrait(0, f));
  tree.WritePNG("Data\\portrait2.png", Portrait(1, f));
  tree.WritePNG("viruzav.png", Splash(f));
}

}  // namespace content::screen
