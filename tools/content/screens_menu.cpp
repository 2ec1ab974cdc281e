// Menu pictures: button faces and their glows, the info box, slider and bars, the mouse
// pointer, the pause and game-over banners, the logo and the editor's info picture.
#include <algorithm>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/screens_parts.h"

namespace content::screen {

namespace {

// A stepped-pyramid glyph (the tomb's emblem) in a circle, for the logo and the info picture.
void PyramidEmblem(Canvas& c, float cx, float cy, float r, const Rgb& fill, const Rgb& line) {
  c.Fill(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, Rgba{line, 1});
  c.Fill(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return SdCircle(x, y, cx, cy, r * 0.86f); },
         Rgba{fill, 1});
  for (int step = 0; step < 4; ++step) {
    float w = r * (0.62f - 0.13f * float(step)), top = cy + r * (0.42f - 0.2f * float(step));
    c.Fill(cx - w, top, cx + w, top + r * 0.2f,
           [=](float x, float y) { return SdBox(x, y, cx, top + r * 0.09f, w, r * 0.085f, 1); }, Rgba{line, 1});
  }
  c.Fill(cx - r * 0.08f, cy - r * 0.62f, cx + r * 0.08f, cy - r * 0.2f,
         [=](float x, float y) { return SdBox(x, y, cx, cy - r * 0.48f, r * 0.07f, r * 0.09f, 1); }, Rgba{line, 1});
}

// A banner: a dark stone tablet with a bronze rim and the word in the title font.
platform::ImageRGBA Banner(const Fonts& f, const std::string& text, const Rgb& tint) {
  Canvas c(563, 256);
  Plaque(c, 281.5f, 128, 262, 92, 20, 9, {70, 60, 50}, {36, 31, 27}, 41);
  // Carved corner glyphs.
  for (float side : {-1.0f, 1.0f}) {
    float gx = 281.5f + side * 226;
    c.Fill(gx - 18, 110, gx + 18, 146,
           [=](float x, float y) {
             return std::max(SdBox(x, y, gx, 128, 14, 14, 3), -SdBox(x, y, gx, 128, 8, 8, 2));
           },
           Rgba{kBronze, 0.85f});
    c.Fill(gx - 4, 124, gx + 4, 132, [=](float x, float y) { return SdCircle(x, y, gx, 128, 3); },
           Rgba{kBronzeLight, 1});
  }
  float scale = std::min(2.0f, 390.0f / f.big.Width(text, 1));
  f.big.DrawCentred(c, text, 281.5f, 128, scale, tint);
  return c.Image();
}

}  // namespace

void WriteMenuPictures(ContentTree& tree, const Fonts& f) {
  // Text buttons: the game prints the label over the face and draws the glow (tinted
  // orange, 1.1 times larger) behind the selected one.
  {
    Canvas face(256, 128);
    Plaque(face, 128, 64, 118, 36, 14, 6, kParchment, kParchmentDark, 11);
    tree.WritePNG("Data\\button.png", face.Image());
    Canvas glow(256, 128);
    PlaqueGlow(glow, 128, 64, 112, 30, 12, 16);
    tree.WritePNG("Data\\button_shadow.png", glow.Image());
  }
  // Icon buttons: the icon goes into the slot at (39, 33), 36 x 36; the text starts at 102.
  {
    Canvas face(256, 128);
    Plaque(face, 128, 51, 122, 30, 12, 6, kParchment, kParchmentDark, 12);
    face.Fill(35, 29, 79, 73, [](float x, float y) { return SdBox(x, y, 57, 51, 21, 21, 4); }, Rgba{kBronzeDark, 1});
    face.Fill(35, 29, 79, 73, [](float x, float y) { return SdBox(x, y, 57, 51, 18.5f, 18.5f, 3); },
              [](float, float y) { return Gradient(kStone, kStoneDark, y, 33, 69); });
    face.Fill(88, 30, 92, 72, [](float x, float y) { return SdBox(x, y, 90, 51, 1, 18, 1); }, Rgba{kBronze, 0.8f});
    tree.WritePNG("Data\\upgradebutton.png", face.Image());
    Canvas glow(256, 128);
    PlaqueGlow(glow, 128, 51, 118, 26, 10, 14);
    tree.WritePNG("Data\\upgradebutton_shadow.png", glow.Image());
  }
  // The info box, drawn 256 x 51.2 from the top 51 rows.
  {
    Canvas face(256, 64);
    Plaque(face, 128, 25.5f, 125, 23.5f, 9, 4, {92, 80, 66}, {50, 44, 38}, 13);
    tree.WritePNG("Data\\infofeld.png", face.Image());
    Canvas glow(256, 64);
    PlaqueGlow(glow, 128, 25.5f, 118, 17, 8, 7);
    tree.WritePNG("Data\\infofeld_shadow.png", glow.Image());
  }
  // Slider trough and progress bar; the full bar is stretched, so it has no end caps that
  // would smear.
  {
    Canvas empty(256, 32);
    empty.Fill(0, 0, 256, 32, [](float x, float y) { return SdBox(x, y, 128, 16, 126, 13, 8); }, Rgba{kBronzeDark, 1});
    empty.Fill(0, 0, 256, 32, [](float x, float y) { return SdBox(x, y, 128, 16, 122, 9, 6); },
               [](float x, float y) {
                 Rgba g = Gradient({16, 14, 12}, {58, 50, 42}, y, 7, 25);
                 g.c = Scale(g.c, 0.9f + 0.2f * Grain(int(x), int(y), 21));
                 return g;
               });
    tree.WritePNG("Data\\bar_empty.png", empty.Image());
    Canvas full(256, 32);
    full.Fill(0, 0, 256, 32, [](float x, float y) { return SdBox(x, y, 128, 16, 128, 10, 0); },
              [](float x, float y) {
                float t = (y - 6) / 20;
                Rgb col = t < 0.35f ? Mix({250, 226, 150}, kOchre, t / 0.35f) : Mix(kOchre, {120, 70, 20}, (t - 0.35f) / 0.65f);
                // Faint carved chevrons, so a moving bar reads as moving.
                float chevron = std::fmod(x + std::fabs(y - 16) * 0.8f, 24.0f) < 3 ? 0.85f : 1.0f;
                return Rgba{Scale(col, chevron), 1};
              });
    tree.WritePNG("Data\\bar1_full.png", full.Image());
  }
  // The mouse pointer: its tip is the hot spot, the top-left pixel.
  {
    Canvas cur(32, 32);
    std::vector<std::array<float, 2>> arrow = {{1, 1}, {1, 24}, {7, 18.5f}, {11.5f, 28}, {15.5f, 26}, {11, 17}, {19, 17}};
    cur.Fill(0, 0, 32, 32, [&](float x, float y) { return SdPolygon(x, y, arrow) - 1.2f; }, Rgba{kInk, 1});
    cur.Fill(0, 0, 32, 32, [&](float x, float y) { return SdPolygon(x, y, arrow) + 0.6f; },
             [](float, float y) { return Gradient(kBronzeLight, kBronze, y, 1, 28); });
    tree.WritePNG("Data\\mauszeiger.png", cur.Image());
  }
  tree.WritePNG("Data\\pause.png", Banner(f, "PAUSE", kParchment));
  tree.WritePNG("Data\\gameover.png", Banner(f, "GAME OVER", {236, 120, 80}));
  // The title logo (tinted by the game): the name on a bronze bar between two emblems.
  {
    Canvas logo(512, 128);
    Plaque(logo, 256, 66, 200, 40, 18, 7, {88, 72, 52}, {44, 36, 28}, 14);
    PyramidEmblem(logo, 46, 64, 40, kJade, kBronzeDark);
    PyramidEmblem(logo, 466, 64, 40, kJade, kBronzeDark);
    float scale = std::min(1.6f, 300.0f / f.big.Width("PELMORA II", 1));
    f.big.DrawCentred(logo, "PELMORA II", 256, 64, scale, kBronzeLight);
    tree.WritePNG("Data\\pelmora2.png", logo.Image());
  }
  // The editor's lower-right picture.
  {
    Canvas info(128, 128);
    Plaque(info, 64, 64, 60, 60, 10, 5, kParchment, kParchmentDark, 15);
    PyramidEmblem(info, 64, 56, 36, kJade, kBronzeDark);
    f.small.DrawCentred(info, "Editor", 64, 106, 0.9f, kInk);
    tree.WritePNG("Data\\" + AsPng("info.jpg"), info.Image());
  }
}

}  // namespace content::screen
