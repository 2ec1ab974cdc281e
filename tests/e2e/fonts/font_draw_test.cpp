/*
 * Builds a font file, draws text, textured rectangles, a colour-blended quad and a plain box in
 * one frame, then checks the pixels against positions worked out from the font metrics and the
 * draw arguments. The fixture owns the window and core and borrows the font manager, 2D renderer,
 * primitives and texture manager from the core. Drawing goes to the back buffer; ReadFrame copies
 * it into frame, and the pixel helpers look only at that copy. The objects are placed apart from
 * each other, so an area that should be empty can be tested for any ink at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_font.h"
#include "engine/g2_font_builder.h"
#include "engine/g2_font_file.h"
#include "engine/g2_font_mgr.h"
#include "engine/g2_graphics.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_texture_2d.h"
#include "engine/g2_texture_mgr.h"
#include "platform/file_system.h"
#include "platform/font_rasterizer.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/test_window.h"

namespace {

// The back buffer, the viewport and the area read back all use this size.
constexpr int kW = 640, kH = 480;
// Alpha, red, green, blue from the top byte down. IsBackground repeats the three colour bytes and
// has to change with it.
constexpr uint32_t kBackground = 0xFF102040u;

// Plain ints, so that differences between channels can go below zero before abs is taken.
struct Rgb {
  int r, g, b;
};

// A real window and core with a font manager, 2D renderer and primitives.
class FontDrawTest : public ::testing::Test {
protected:
  // The second skip is needed because the font file is built from an installed typeface; without
  // it the checks on ink would have nothing to measure.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    if (platform::FontRasterizer::FindFontFile("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans not installed";
    std::string error;
    window = OpenTestWindow(kW, kH, &error);
    ASSERT_TRUE(window) << error;
    TG2CoreSetup s;
    s.logPath = std::string(PELMORA_TEST_OUTPUT) + "/e2e_fonts_G2Log.txt";
    core = std::make_unique<TG2Core>(s);
    core->SetHandle(window.get());
    core->Graphics()->InitParams.m_Width = kW;
    core->Graphics()->InitParams.m_Height = kH;
    ASSERT_TRUE(G2ResOk(core->Initialize()));
    ASSERT_NE(core->Graphics()->Device(), nullptr);
    ASSERT_EQ(core->RequestMod(fonts), grOk);
    ASSERT_EQ(core->RequestMod(r2d), grOk);
    ASSERT_EQ(core->RequestMod(prim), grOk);
    ASSERT_EQ(core->RequestMod(textures), grOk);
    gpu = core->Graphics()->Device();
  }

  // Also runs after a skip, when core is still null. The modules are handed back in the reverse
  // order of their request, before the core is finalized, and the window goes last because the
  // core was given a bare pointer to it.
  void TearDown() override {
    if (core) {
      core->ReleaseMod(textures);
      core->ReleaseMod(prim);
      core->ReleaseMod(r2d);
      core->ReleaseMod(fonts);
      core->Finalize();
    }
    core.reset();
    window.reset();
  }

  // The font file the content generator would write, made the same way.
  std::string WriteFontFile() {
    TG2FontBuildOptions o;
    // This face is only the source of the glyph pictures. The file is labelled KRFont below, and
    // that label is what FontFace reports after loading.
    o.face = "DejaVu Sans Bold";
    o.size = 24;
    o.outline = 2;
    o.shadowX = o.shadowY = 1;
    o.condense = 0.9f;
    TG2FontBuildResult built;
    EXPECT_EQ(G2BuildFontImage(o, built), grOk);
    TG2FontFileData f;
    f.face = "KRFont";
    f.size = 24;
    // The glyph sizes have to come from the same build as the image, since the metrics used for
    // layout are read from the file and must match the pictures.
    f.glyphSizes = built.glyphSizes;
    EXPECT_TRUE(platform::EncodePNG(built.image, f.image));
    std::vector<uint8_t> bytes;
    EXPECT_EQ(G2WriteFontFile(f, bytes), grOk);
    std::string path = std::string(PELMORA_TEST_OUTPUT) + "/e2e_KRfont.g2f";
    EXPECT_TRUE(platform::WriteFileAtomicNative(path, bytes.data(), bytes.size()));
    return path;
  }

  // Paints a picture pixel by pixel from a function and loads it by way of PNG bytes in memory. A
  // plain function pointer is taken, so a lambda passed here cannot capture anything.
  TG2Texture2D* Texture(const std::string& name, int w, int h, Rgb (*colour)(int x, int y)) {
    platform::ImageRGBA img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgb c = colour(x, y);
        uint8_t* p = img.at(x, y);
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
      }
    std::vector<uint8_t> png;
    platform::EncodePNG(img, png);
    return textures->CreateTexture2DFromBuffer(name, png.data(), png.size(), 1);
  }

  // Has to be called after the last draw and before SwapBuffers, since the back buffer is
  // undefined after a swap. Later drawing does not show in frame until it is called again.
  void ReadFrame() {
    gpu->Finish();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(gpu->ReadPixels({0, 0, kW, kH}, rgba));
    frame.width = kW;
    frame.height = kH;
    frame.pixels = std::move(rgba);
  }

  // Does no clipping of its own: x must lie in 0 to 639 and y in 0 to 479, and ReadFrame must have
  // run.
  Rgb At(int x, int y) const {
    const uint8_t* p = frame.at(x, y);
    return {p[0], p[1], p[2]};
  }
  bool IsBackground(int x, int y) const {
    Rgb c = At(x, y);
    // Allows a difference of 2 per channel. The black glyph outline is 16 away in red alone, so it
    // counts as ink.
    return std::abs(c.r - 0x10) < 3 && std::abs(c.g - 0x20) < 3 && std::abs(c.b - 0x40) < 3;
  }
  // Pixels in [x0, x1) x [y0, y1) that differ from the background.
  int Ink(int x0, int y0, int x1, int y1) const {
    int n = 0;
    // The rectangle is cut to the frame, so callers may pass areas that reach past its edges.
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) n += !IsBackground(x, y);
    return n;
  }
  // Each channel must differ by less than tolerance, so the default accepts a difference of up to
  // 3.
  void ExpectColour(int x, int y, Rgb want, const char* what, int tolerance = 4) const {
    Rgb c = At(x, y);
    EXPECT_TRUE(std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
                std::abs(c.b - want.b) < tolerance)
        << what << " at (" << x << ", " << y << "): got " << c.r << "," << c.g << "," << c.b << " want " << want.r
        << "," << want.g << "," << want.b;
  }

  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<TG2Core> core;
  TG2FontMgr* fonts = nullptr;
  TG2Render2D* r2d = nullptr;
  TG2Primitives2D* prim = nullptr;
  TG2TextureMgr* textures = nullptr;
  platform::GpuDevice* gpu = nullptr;
  platform::ImageRGBA frame;
};

}  // namespace

TEST_F(FontDrawTest, TextParagraphAndRectanglesLandWhereTheLayoutSays) {
  TG2Font* font = fonts->CreateFontFromFile("KRFont", WriteFontFile());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->FontFace(), "KRFont");
  // The glyph texture holds 16 cells per row, so the cell width times 16 must give its full width.
  EXPECT_EQ(font->CharWidth() * 16, font->Texture()->Width());
  TG2Font* fallback = fonts->CreateFont("SharedFont1", "Latin", 18);
  ASSERT_NE(fallback, nullptr);
  // The lookup ignores case: the font was created as KRFont.
  EXPECT_EQ(fonts->FindFont("krfont"), font);

  // A red | green texture, and a 2 x 2 sprite sheet of red, green, blue, yellow cells.
  TG2Texture2D* halves = Texture("Halves", 64, 32, [](int x, int) { return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 255, 0}; });
  TG2Texture2D* sheet = Texture("Sheet", 64, 64, [](int x, int y) {
    const Rgb cells[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // Cells are numbered row by row: x 40, y 40 gives 1 * 2 + 1 = 3, yellow. The sprite frame
    // numbers used further down count the same way.
    return cells[(y / 32) * 2 + x / 32];
  });
  ASSERT_TRUE(halves && sheet);

  gpu->SetViewport({0, 0, kW, kH});
  gpu->Clear(true, kBackground, true, 1.0f, true, 0);

  const std::string title = "Pelmora II";
  const TG2Color yellow(255, 220, 80);
  // The counter runs on from earlier drawing, so only the difference from this point is checked.
  const uint64_t before = gpu->Stats().drawCalls;
  ASSERT_EQ(font->Print(20, 20, yellow, title), grOk);
  EXPECT_EQ(gpu->Stats().drawCalls - before, 1u) << "one draw call per Print";
  ASSERT_EQ(font->Print(20, 60, 1, 1, yellow, title, 5, 2), grOk);  // PosStart > PosEnd: nothing
  EXPECT_EQ(gpu->Stats().drawCalls - before, 1u);
  ASSERT_EQ(fallback->Print(400, 300, 1.5f, 1.5f, TG2Color(255, 255, 255), "Latin"), grOk);

  const std::string para = "The tomb doors open at dawn. Bring rope, a lamp and patience.";
  // The box ends at x 220 and y 195, well short of the rectangles that start at x 300, so ink
  // beyond its edges can only be text that was not clipped.
  const float px = 20, py = 100, pw = 200, ph = 95;
  ASSERT_EQ(font->Paragraph(px, py, pw, ph, TG2Color(255, 255, 255), para), grOk);
  EXPECT_FALSE(core->Graphics()->RenderStates.ScissorTestEnable()) << "Paragraph restores the scissor test";

  ASSERT_EQ(r2d->DrawRect(300, 40, 64, 32, TG2Color(0xFFFFFFFFu), halves), grOk);
  ASSERT_EQ(r2d->DrawRect(300, 100, 64, 32, TG2Color(0xFFFFFFFFu), halves, 0, 1, 1, true, false), grOk);
  ASSERT_EQ(r2d->DrawRect(300, 150, 64, 32, TG2Color(0xFFFFFFFFu), halves, 1.5707964f, 1, 1, false, false), grOk);
  ASSERT_EQ(r2d->DrawRect(420, 40, 32, 32, TG2Color(0xFFFFFFFFu), sheet, 0, 1, 1, false, false, 32, 32, 3), grOk);
  ASSERT_EQ(r2d->DrawRect(470, 40, 32, 32, TG2Color(0xFFFFFFFFu), sheet, 0, 2, 2, false, false, 32, 32, 1), grOk);
  ASSERT_EQ(r2d->DrawRect(420, 100, sheet), grOk);
  ASSERT_EQ(r2d->DrawQuad({420, 200}, {520, 200}, {420, 240}, {520, 240}, TG2Color(255, 0, 0), TG2Color(255, 0, 0),
                          TG2Color(0, 0, 255), TG2Color(0, 0, 255), nullptr),
            grOk);
  ASSERT_EQ(prim->DrawRect(10, 400, 50, 20, TG2Color(255, 0, 255)), grOk);

  // All drawing is done by now; everything below only reads the copied frame.
  ReadFrame();
  platform::WritePNGFile(std::string(PELMORA_TEST_OUTPUT) + "/e2e_fonts.png", frame);
  window->SwapBuffers();

  // The title: ink in every glyph's advance box, none past the text's end.
  const TG2FontMetrics& m = font->Metrics();
  const int lineH = m.GetTextHeight("A");
  float pen = 20;
  for (char ch : title) {
    // The cast keeps a character code above 127 from becoming a negative index where char is
    // signed.
    int w = m.Props(uint8_t(ch)).Width;
    if (ch != ' ') {
      EXPECT_GT(Ink(int(pen), 20, int(pen) + w, 20 + lineH), 10) << "glyph '" << ch << "'";
    }
    // A space has no ink to check but still moves the pen, otherwise every glyph after it would be
    // looked for too far left.
    pen += float(w);
  }
  // One cell width is left free after the text for outline and shadow that reach past the last
  // advance. The area stops at x 290 to stay clear of the rectangles.
  EXPECT_EQ(Ink(int(pen) + m.CharWidth(), 10, 290, 20 + lineH), 0) << "nothing right of the title";
  EXPECT_EQ(Ink(0, 0, kW, 12), 0) << "nothing above the title";
  // The glyph colour is the tint (the font's face is white); the outline is dark.
  bool tinted = false, dark = false;
  for (int y = 20; y < 20 + lineH; ++y)
    for (int x = 20; x < int(pen); ++x) {
      Rgb c = At(x, y);
      // Brackets the requested tint of 255, 220, 80. One matching pixel is enough, as edges are
      // blended with the outline.
      tinted |= c.r > 240 && c.g > 205 && c.g < 235 && c.b > 65 && c.b < 95;
      // The limit of 12 is below the background's red of 16, so plain background cannot pass as
      // outline.
      dark |= c.r < 12 && c.g < 12 && c.b < 12;
    }
  EXPECT_TRUE(tinted);
  EXPECT_TRUE(dark);

  // The paragraph: lines where the walk puts them, all inside the box.
  std::vector<TG2ParagraphLine> lines;
  // Called with the same box and text as Paragraph, so it gives the lines that the drawing should
  // have followed. At least three are needed to show that the text really wraps.
  m.LayoutParagraph(px, py, pw, ph, para, lines);
  ASSERT_GE(lines.size(), 3u);
  for (const auto& l : lines) {
    // Last is inclusive, hence the + 1: a line from 0 to 4 has five characters.
    std::string text = para.substr(l.First, l.Last - l.First + 1);
    int w = m.GetTextWidth(text);
    EXPECT_GT(Ink(int(px), int(l.Y), int(px) + w, int(l.Y) + lineH), 50) << text;
  }
  EXPECT_EQ(Ink(int(px + pw), int(py), 290, int(py + ph)), 0) << "clipped on the right";
  EXPECT_EQ(Ink(0, int(py + ph), 290, 300), 0) << "clipped below";

  // Plain rectangle: exactly 300..363 x 40..71, red left, green right.
  ExpectColour(300, 40, {255, 0, 0}, "top-left pixel");
  ExpectColour(363, 71, {0, 255, 0}, "bottom-right pixel");
  ExpectColour(331, 55, {255, 0, 0}, "last red column");
  ExpectColour(332, 55, {0, 255, 0}, "first green column");
  // One pixel beyond each edge must be untouched: 300 + 64 = 364 and 40 + 32 = 72 are the first
  // free column and row.
  EXPECT_TRUE(IsBackground(299, 55) && IsBackground(364, 55) && IsBackground(330, 39) && IsBackground(330, 72));
  // Mirrored left to right.
  ExpectColour(302, 115, {0, 255, 0}, "mirrored left");
  ExpectColour(361, 115, {255, 0, 0}, "mirrored right");
  // Turned a quarter clockwise about (332, 166): the red end points up, 32 wide, 64 high.
  ExpectColour(332, 140, {255, 0, 0}, "rotated top");
  ExpectColour(332, 192, {0, 255, 0}, "rotated bottom");
  // Upright, the rectangle covers about x 316 to 347 and y 134 to 197. The first two points lie
  // inside the unturned shape but outside this one.
  EXPECT_TRUE(IsBackground(310, 166) && IsBackground(354, 166));
  // (344, 136) lies above the unturned rectangle, which began at y 150, so only a real turn can
  // colour it.
  EXPECT_FALSE(IsBackground(320, 166) || IsBackground(344, 136));
  // Sprite cells: frame 3 is the yellow one; frame 1 (green) doubled about its centre.
  ExpectColour(436, 56, {255, 255, 0}, "sprite frame 3");
  ExpectColour(470, 40, {0, 255, 0}, "scaled sprite inside");
  ExpectColour(455, 25, {0, 255, 0}, "scaled sprite grown up and left");
  // The 32-pixel sprite at (470, 40) has its centre at (486, 56). Doubled, it starts at (454, 24),
  // so (455, 25) is inside and (453, 22) is not.
  EXPECT_TRUE(IsBackground(453, 22));
  // The whole sheet at its own size.
  ExpectColour(420, 100, {255, 0, 0}, "sheet top-left");
  ExpectColour(483, 163, {255, 255, 0}, "sheet bottom-right");
  // The quad blends its corner colours; the primitive box covers 10..59 x 400..419.
  ExpectColour(470, 200, {255, 0, 0}, "quad top");
  ExpectColour(470, 239, {0, 0, 255}, "quad bottom");
  // The wider tolerance allows for where the pixel is sampled: half a pixel below the middle, at
  // 220.5, red is about 124, which is 4 away from 128 and would fail the default.
  ExpectColour(470, 220, {128, 0, 128}, "quad middle", 8);
  ExpectColour(10, 400, {255, 0, 255}, "box corner");
  ExpectColour(59, 419, {255, 0, 255}, "box far corner");
  EXPECT_TRUE(IsBackground(60, 410) && IsBackground(30, 420));
  // The fallback font drew too.
  EXPECT_GT(Ink(400, 300, 520, 340), 100);
}
