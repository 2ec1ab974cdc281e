/*
 * Runs fonts and the 2D renderer on a real core over an in-memory device and judges them by what
 * reaches that device: draw calls, index counts, textures and scissor state. The fixture starts
 * the core, requests the modules and points the font manager at a folder of the test's own. Tests
 * that load a font write it there with FontBytes and Put and then open it by game path; others
 * generate fonts from an installed face. Some also search the core's log for the message a load
 * should or should not leave.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/g2_core.h"
#include "engine/g2_font.h"
#include "engine/g2_font_file.h"
#include "engine/g2_font_mgr.h"
#include "engine/g2_graphics.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_shared_fonts.h"
#include "engine/g2_texture_2d.h"
#include "engine/g2_texture_mgr.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/font_rasterizer.h"
#include "platform/image_io.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"
#include "support/null_core.h"

namespace {

// A core drawing on the in-memory device, with a font manager and a 2D renderer.
class FontRenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Log and folder are named after the running test, so tests do not overwrite each other's
    // files.
    logPath = std::string(PELMORA_TEST_OUTPUT) + "/fonts_" + info->name() + ".log";
    core = MakeNullDeviceCore(logPath, clock, window, gpu);
    ASSERT_TRUE(G2ResOk(core->Initialize()));
    ASSERT_EQ(core->RequestMod(fonts), grOk);
    ASSERT_EQ(core->RequestMod(r2d), grOk);
    ASSERT_EQ(core->RequestMod(textures), grOk);
    dir = std::filesystem::path(PELMORA_TEST_OUTPUT) / ("fonts_" + std::string(info->name()));
    std::filesystem::create_directories(dir);
    fs = std::make_unique<platform::FileSystem>(dir.string() + "/");
    fonts->SetFileSystem(fs.get());
  }
  // Destroys the core while the objects lent to it still exist. Members die in reverse order, so
  // without the reset here fs would go before the core. Finalize may run a second time, as one
  // test has already called it.
  void TearDown() override {
    if (core) core->Finalize();
    core.reset();
  }

  // Reads the file from disk while the core is still running, so a message is found only once it
  // has been written out.
  std::string Log() const {
    std::ifstream f(logPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // A G2F file with a side x side image; glyph 'A' 20 x 30, every other glyph 10 x 16.
  std::vector<uint8_t> FontBytes(int side = 512) {
    platform::ImageRGBA img;
    img.width = img.height = side;
    img.pixels.assign(size_t(side) * side * 4, 255);
    TG2FontFileData f;
    f.face = "Test Face";
    f.size = 40;
    for (int c = 0; c < 256; ++c) f.glyphSizes[size_t(2 * c)] = 10, f.glyphSizes[size_t(2 * c + 1)] = 16;
    // Overrides the loop's values, so 'A' stands out from the other glyphs in offset, width and
    // height checks.
    f.glyphSizes[2 * 'A'] = 20;
    f.glyphSizes[2 * 'A' + 1] = 30;
    EXPECT_TRUE(platform::EncodePNG(img, f.image));
    std::vector<uint8_t> bytes;
    EXPECT_EQ(G2WriteFontFile(f, bytes), grOk);
    return bytes;
  }
  // A failed ASSERT returns from Put only; the test itself carries on and fails at its next step.
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomicNative((dir / name).string(), bytes.data(), bytes.size()));
  }

  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  std::string logPath;
  std::unique_ptr<TG2Core> core;
  // The three module pointers are filled by RequestMod in SetUp and must not be used once the core
  // is gone.
  TG2FontMgr* fonts = nullptr;
  TG2Render2D* r2d = nullptr;
  TG2TextureMgr* textures = nullptr;
  std::filesystem::path dir;
  // The font manager gets only a raw pointer to this, so it has to outlive the core.
  std::unique_ptr<platform::FileSystem> fs;
};

}  // namespace

TEST_F(FontRenderTest, LoadsAFontFileByGamePath) {
  std::filesystem::create_directories(dir / "Data");
  Put("Data/KRfont.g2f", FontBytes());
  // Folder case, file case and the backslash all differ from the path on disk, so the lookup must
  // normalise separators and ignore case. The font's name is matched without regard to case as
  // well.
  TG2Font* f = fonts->CreateFontFromFile("KRFont", "data\\krFONT.G2F");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fonts->FindFont("KRFONT"), f);
  EXPECT_EQ(f->FontFace(), "Test Face");
  EXPECT_EQ(f->Size(), 40);
  EXPECT_EQ(f->CharWidth(), 32);
  EXPECT_EQ(f->Metrics().Props('A').OffsetX, -6);
  // Widths add up to 20 + 10, while the height is the larger of 30 and 16; both happen to be 30.
  EXPECT_EQ(f->GetTextWidth("AB"), 30);
  EXPECT_EQ(f->GetTextHeight("AB"), 30);
  ASSERT_NE(f->Texture(), nullptr);
  EXPECT_EQ(f->Texture()->Name(), "Font_KRFont_Texture");
  EXPECT_EQ(f->Texture()->Levels(), 1);
  EXPECT_NE(Log().find("(>) Font Loaded (KRFont): Test Face 40 Texture512x512"), std::string::npos) << Log();
}

TEST_F(FontRenderTest, CorruptOrMissingFilesGiveNoFont) {
  std::vector<uint8_t> good = FontBytes(64);
  std::vector<uint8_t> magic = good, version = good, image = good, cut = good;
  magic[0] = 'X';
  // Byte 5 is the second byte of the little-endian version, which turns 0x10001 into 0x10701.
  version[5] = 7;
  // Skips magic and version (8), the face with its zero (10), size and image count (12) and the
  // glyph table (512); + 1 hits the P of the PNG signature. The file's own structure stays valid,
  // so the failure has to come from decoding the image.
  image[8 + 10 + 12 + 512 + 1] = 'X';  // the embedded image is no PNG any more
  // With one byte gone, the stored image count reaches past the end of the file.
  cut.resize(cut.size() - 1);
  Put("magic.g2f", magic);
  Put("version.g2f", version);
  Put("image.g2f", image);
  Put("cut.g2f", cut);
  for (const char* name : {"magic.g2f", "version.g2f", "image.g2f", "cut.g2f", "missing.g2f"})
    EXPECT_EQ(fonts->CreateFontFromFile(name, name), nullptr) << name;
  // A failed load must not leave a half-made font registered under its name.
  EXPECT_EQ(fonts->Count(), 0u);
  EXPECT_EQ(Log().find("Font Loaded"), std::string::npos);
}

TEST_F(FontRenderTest, EachPrintIsOneDrawWithTheFontTexture) {
  Put("f.g2f", FontBytes(256));
  TG2Font* f = fonts->CreateFontFromFile("F", "f.g2f");
  ASSERT_NE(f, nullptr);
  size_t draws = gpu.Draws().size();
  ASSERT_EQ(f->Print(10, 20, TG2Color(0xFFFFFFFFu), "Hello, tomb!"), grOk);
  ASSERT_EQ(gpu.Draws().size(), draws + 1);
  // Each of the 12 characters, the space included, is a quad of two triangles, so 6 indices.
  EXPECT_EQ(gpu.Draws().back().count, 12u * 6);
  EXPECT_EQ(gpu.Draws().back().texture0, f->Texture()->Texture());
  // The range 1..3 is inclusive and covers "ell", three quads.
  ASSERT_EQ(f->Print(10, 20, 2, 2, TG2Color(0xFFFFFFFFu), "Hello", 1, 3), grOk);
  EXPECT_EQ(gpu.Draws().back().count, 3u * 6);
  // A reversed range and an empty text both count as success, yet neither may reach the device.
  ASSERT_EQ(f->Print(10, 20, 1, 1, TG2Color(0xFFFFFFFFu), "Hello", 3, 1), grOk);
  ASSERT_EQ(f->Print(10, 20, TG2Color(0xFFFFFFFFu), ""), grOk);
  EXPECT_EQ(gpu.Draws().size(), draws + 2) << "empty ranges draw nothing";

  // A text longer than the buffers first held still goes in one call.
  std::string longText(5000, 'x');
  ASSERT_EQ(f->Print(0, 0, TG2Color(0xFFFFFFFFu), longText), grOk);
  EXPECT_EQ(gpu.Draws().size(), draws + 3);
  EXPECT_EQ(gpu.Draws().back().count, 5000u * 6);
}

TEST_F(FontRenderTest, ParagraphDrawsLinesInsideItsScissorAndRestoresIt) {
  Put("f.g2f", FontBytes(256));
  TG2Font* f = fonts->CreateFontFromFile("F", "f.g2f");
  ASSERT_NE(f, nullptr);
  // Four different values, so swapped fields or a reset to some default could not pass for a
  // proper restore.
  const platform::GpuRect before{1, 2, 3, 4};
  gpu.SetScissorRect(before);
  size_t draws = gpu.Draws().size();
  ASSERT_EQ(f->Paragraph(100, 50, 35, 200, TG2Color(0xFFFFFFFFu), "ab cd\ref"), grOk);
  // Glyphs are 10 wide, so 35 holds "ab " and then "cd" with its carriage return; "ef" follows.
  // Each of the three lines is a draw of its own.
  ASSERT_EQ(gpu.Draws().size(), draws + 3);
  for (size_t i = draws; i < gpu.Draws().size(); ++i) {
    EXPECT_TRUE(gpu.Draws()[i].state.scissorTest);
    EXPECT_EQ(gpu.Draws()[i].state.scissor, (platform::GpuRect{100, 50, 35, 200}));
  }
  EXPECT_FALSE(gpu.State().scissorTest);
  // The engine's render state must agree with the device, or a later change could be judged
  // against a stale value.
  EXPECT_FALSE(core->Graphics()->RenderStates.ScissorTestEnable());
  EXPECT_EQ(gpu.State().scissor, before);
}

TEST_F(FontRenderTest, BatchingJoinsQuadsOfOneTexture) {
  TG2Texture2D* a = textures->CreateTexture2D("A", 16, 16);
  TG2Texture2D* b = textures->CreateTexture2D("B", 16, 16);
  ASSERT_TRUE(a && b);
  size_t draws = gpu.Draws().size();
  r2d->DrawRect(0, 0, 8, 8, TG2Color(0xFFFFFFFFu), a);
  r2d->DrawRect(0, 0, 8, 8, TG2Color(0xFFFFFFFFu), a);
  EXPECT_EQ(gpu.Draws().size(), draws + 2) << "outside a batch every call draws";

  draws = gpu.Draws().size();
  ASSERT_EQ(r2d->BatchBegin(3), grOk);
  // Three of the five quads fill the batch and go out together; the other two stay pending.
  for (int i = 0; i < 5; ++i) r2d->DrawRect(float(i), 0, 8, 8, TG2Color(0xFFFFFFFFu), a);
  EXPECT_EQ(gpu.Draws().size(), draws + 1) << "full at three quads";
  r2d->DrawRect(0, 0, 8, 8, TG2Color(0xFFFFFFFFu), b);
  EXPECT_EQ(gpu.Draws().size(), draws + 2) << "a new texture flushes";
  // The flush sends the two pending quads of the first texture. The new quad waits until BatchEnd.
  EXPECT_EQ(gpu.Draws().back().count, 2u * 6);
  ASSERT_EQ(r2d->BatchEnd(), grOk);
  EXPECT_EQ(gpu.Draws().size(), draws + 3);
  EXPECT_EQ(gpu.Draws().back().texture0, b->Texture());
  // The batch is already closed, so a second end is reported as redundant and draws nothing.
  EXPECT_EQ(r2d->BatchEnd(), grRedundantCall);

  // Sprite cells that cannot be cut from the image are refused.
  EXPECT_EQ(r2d->DrawRect(0, 0, 8, 8, TG2Color(0xFFFFFFFFu), a, 0, 1, 1, false, false, 0, 8, 0), grInvalidCall);
  // A 32-pixel cell is larger than the 16-pixel texture.
  EXPECT_EQ(r2d->DrawRect(0, 0, 8, 8, TG2Color(0xFFFFFFFFu), a, 0, 1, 1, false, false, 32, 8, 0), grInvalidCall);
  // 8 x 8 cells divide the 16 x 16 texture into four, so index 3 is the last one, counted from 0.
  EXPECT_EQ(r2d->DrawRect(0, 0, 8, 8, TG2Color(0xFFFFFFFFu), a, 0, 1, 1, false, false, 8, 8, 3), grOk);
}

TEST_F(FontRenderTest, MakeFontFallsBackToDejaVu) {
  if (platform::FontRasterizer::FindFontFile("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans not installed";
  TG2Font* f = fonts->CreateFont("SharedFont1", "Latin", 24);
  ASSERT_NE(f, nullptr);
  // The font keeps the face name that was asked for, even when the glyphs come from the fallback
  // file.
  EXPECT_EQ(f->FontFace(), "Latin");
  EXPECT_EQ(f->Size(), 24);
  EXPECT_EQ(f->CharWidth() * 16, f->Texture()->Width());
  EXPECT_GT(f->GetTextWidth("Latin"), 0);
  EXPECT_GE(f->GetTextHeight("A"), 24);
  EXPECT_NE(Log().find("(>) Font Generated (SharedFont1): Latin 24"), std::string::npos);
}

TEST_F(FontRenderTest, SharedFontsAreMadeOncePerFaceAndSize) {
  if (platform::FontRasterizer::FindFontFile("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans not installed";
  TG2SharedFonts shared(core.get());
  TG2Font* big = shared.RequestFont("Latin", 40);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Name(), "SharedFont1");
  EXPECT_EQ(shared.RequestFont("Latin", 40), big);
  TG2Font* small = shared.RequestFont("Latin", 24);
  ASSERT_NE(small, nullptr);
  // The repeated request above used up no number, so the second font made is number 2.
  EXPECT_EQ(small->Name(), "SharedFont2");
  EXPECT_EQ(shared.Count(), 2);
  size_t draws = gpu.Draws().size();
  EXPECT_EQ(small->Print(0, 0, TG2Color(0xFFFFFFFFu), "Menu"), grOk);
  EXPECT_EQ(gpu.Draws().size(), draws + 1);
  // Releasing while the core is still running empties the list at once.
  shared.Release();
  EXPECT_EQ(shared.Count(), 0);

  // Held past the core's end: the core's cleanup frees the fonts, nothing is freed twice.
  TG2SharedFonts late(core.get());
  ASSERT_NE(late.RequestFont("Latin", 12), nullptr);
  // The core now frees the font that late still lists. Both shared lists go out of scope before
  // TearDown destroys the core object, so their destructors meet a core that is stopped but still
  // there.
  core->Finalize();
  // After the core has ended, a request must return null and not the stale pointer for the same
  // face and size, and the list must read as empty.
  EXPECT_EQ(late.RequestFont("Latin", 12), nullptr);
  EXPECT_EQ(late.Count(), 0);
}
