/*
 * Draws small generated pictures and shapes through the engine into a real window, reads the
 * pixels back and compares them with colours worked out in advance. The fixture builds the window,
 * core, modules and quad for each test and takes them down in reverse. The texture tests encode a
 * picture in memory, load it through the manager, draw it, and call Grab while the wanted target
 * is still bound. The per-test folder is both the root for texture files and the place of the
 * engine log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_effect.h"
#include "engine/g2_graphics.h"
#include "engine/g2_render.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_texture_mgr.h"
#include "engine/g2_textured_quad.h"
#include "platform/file_system.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/test_window.h"

namespace {

constexpr int kW = 256, kH = 256;

struct Rgb {
  int r, g, b;
};

// A 60 x 30 picture in four quadrants: red, green / blue, white (top row first), so any
// flip or mirror shows.
platform::ImageRGBA Quadrants() {
  // Neither side is a power of two, so the texture has to be padded: 60 x 30 becomes 64 x 32.
  platform::ImageRGBA img;
  img.width = 60;
  img.height = 30;
  img.pixels.resize(size_t(60) * 30 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      uint8_t* p = img.at(x, y);
      bool right = x >= 30, bottom = y >= 15;
      Rgb c = !bottom ? (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0}) : (right ? Rgb{255, 255, 255} : Rgb{0, 0, 255});
      p[0] = uint8_t(c.r);
      p[1] = uint8_t(c.g);
      p[2] = uint8_t(c.b);
      p[3] = 255;
    }
  return img;
}

class TextureDrawTest : public ::testing::Test {
protected:
  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<TG2Core> core;
  std::unique_ptr<platform::FileSystem> fs;
  TG2TextureMgr* mgr = nullptr;
  TG2Render* render = nullptr;
  TG2RenderModes* modes = nullptr;
  TG2TexturedQuad quad;
  std::string logPath;
  std::string dir;

  void SetUp() override {
    // A skip or a failed ASSERT leaves SetUp at once. The test body is then not run but TearDown
    // still is, possibly with no core and null modules.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    std::string error;
    window = OpenTestWindow(kW, kH, &error);
    ASSERT_NE(window, nullptr) << error;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A folder per test: ctest runs the tests of this file side by side.
    dir = std::string(PELMORA_TEST_OUTPUT) + "/graphics_e2e/" + name + "/";
    logPath = dir + "G2Log.txt";
    std::filesystem::create_directories(dir);
    fs = std::make_unique<platform::FileSystem>(dir);
    TG2CoreSetup s;
    s.logPath = logPath;
    core = std::make_unique<TG2Core>(s);
    core->SetHandle(window.get());
    core->Graphics()->InitParams.m_Width = kW;
    core->Graphics()->InitParams.m_Height = kH;
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_TRUE(core->Graphics()->CanRender());
    ASSERT_EQ(core->RequestMod(mgr), grOk);
    ASSERT_EQ(core->RequestMod(render), grOk);
    ASSERT_EQ(core->RequestMod(modes), grOk);
    // The manager gets a bare pointer, so fs stays alive until after TearDown has reset the core.
    // Names such as Data\Quad.png are looked up below dir.
    mgr->SetFileSystem(fs.get());
    ASSERT_EQ(quad.Initialize(core.get()), grOk);
  }

  void TearDown() override {
    // Users go before what they use: the quad and the modules need the core, and the core was
    // given a bare pointer to the window.
    quad.Finalize();
    if (core) {
      if (modes) core->ReleaseMod(modes);
      if (render) core->ReleaseMod(render);
      if (mgr) core->ReleaseMod(mgr);
      core.reset();
    }
    window.reset();
  }

  platform::GpuDevice& Gpu() { return *core->Graphics()->Device(); }

  // The current target, top row first, saved for people to look at.
  platform::ImageRGBA Grab(const std::string& name, int w, int h) {
    platform::ImageRGBA img;
    img.width = w;
    img.height = h;
    // Reads whatever target is bound now, so call it before RenderStop or a switch of target. The
    // PNG goes to the common output folder, so names must differ between tests that run side by
    // side.
    EXPECT_TRUE(Gpu().ReadPixels({0, 0, w, h}, img.pixels));
    platform::WritePNGFile(std::string(PELMORA_TEST_OUTPUT) + "/" + name + ".png", img);
    return img;
  }

  static void ExpectColor(const platform::ImageRGBA& img, int x, int y, Rgb want, int tolerance,
                          const char* where) {
    const uint8_t* p = img.at(x, y);
    EXPECT_NEAR(p[0], want.r, tolerance) << where << " at " << x << "," << y;
    EXPECT_NEAR(p[1], want.g, tolerance) << where << " at " << x << "," << y;
    EXPECT_NEAR(p[2], want.b, tolerance) << where << " at " << x << "," << y;
  }

  // The picture drawn at (ox, oy) scaled by 2: quadrant centres.
  static void ExpectQuadrants(const platform::ImageRGBA& img, int ox, int oy, int tolerance, const char* where) {
    // Scaled by 2 the picture is 120 x 60 and each quadrant 60 x 30, which puts the centres at 30
    // and 90 across, 15 and 45 down. Samples this far from an edge are not mixed with a
    // neighbouring colour by filtering.
    ExpectColor(img, ox + 30, oy + 15, {255, 0, 0}, tolerance, where);
    ExpectColor(img, ox + 90, oy + 15, {0, 255, 0}, tolerance, where);
    ExpectColor(img, ox + 30, oy + 45, {0, 0, 255}, tolerance, where);
    ExpectColor(img, ox + 90, oy + 45, {255, 255, 255}, tolerance, where);
    ExpectColor(img, ox + 125, oy + 65, {0, 0, 0}, tolerance, where);  // beside and below: background
  }

  bool LogHas(const std::string& text) {
    // The file is read afresh on each call while the engine is still running. A log that cannot be
    // opened gives an empty text and so false.
    std::ifstream f(logPath);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str().find(text) != std::string::npos;
  }
};

}  // namespace

TEST_F(TextureDrawTest, PngAndJpegDrawUprightWithTheirColours) {
  platform::ImageRGBA img = Quadrants();
  std::vector<uint8_t> png, jpg;
  ASSERT_TRUE(platform::EncodePNG(img, png));
  ASSERT_TRUE(platform::EncodeJPEG(img, 95, jpg));
  ASSERT_TRUE(fs->WriteFileAtomic("Data\\Quad.png", png.data(), png.size()));
  ASSERT_TRUE(fs->WriteFileAtomic("Data\\Quad.jpg", jpg.data(), jpg.size()));
  // The case differs from the name written above, so this passes only if the lookup ignores case.
  TG2Texture2D* p = mgr->CreateTexture2DFromFile("QuadPng", "data\\quad.PNG", 8);
  TG2Texture2D* j = mgr->CreateTexture2DFromFile("QuadJpg", "Data\\Quad.jpg", 8);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(p->RealWidth(), 64);
  EXPECT_EQ(p->RealHeight(), 32);
  // 64 x 32 halves down to 1 x 1 in seven sizes: 64, 32, 16, 8, 4, 2 and 1 wide.
  EXPECT_EQ(p->Levels(), 7);

  ASSERT_FALSE(render->RenderStart());
  render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  quad.Draw(p, 0, 0, 120, 60);
  quad.Draw(j, 0, 128, 120, 60);
  platform::ImageRGBA frame = Grab("graphics_png_jpeg", kW, kH);
  EXPECT_FALSE(render->RenderStop());
  EXPECT_FALSE(render->Present());
  ExpectQuadrants(frame, 0, 0, 0, "png");
  ExpectQuadrants(frame, 0, 128, 12, "jpeg");
}

// Whether a loaded texture is wholly opaque decides whether its meshes skip the alpha test.
TEST_F(TextureDrawTest, OpacityIsKnownFromTheLoadedImage) {
  struct Case {
    const char* name;
    int w, h;
    int lowTexel;  // index of a texel with alpha 254, or -1
    bool opaque;
  };
  // Index 64 * 31 + 63 is 2047, the last of 2048 texels, so a scan that stops early would report
  // the image as opaque.
  const Case cases[] = {
      {"Opaque", 64, 32, -1, true},
      {"OneTexelBelow", 64, 32, 64 * 31 + 63, false},
      {"Padded", 60, 30, -1, false},  // the texture's unused margin is transparent
  };
  for (const Case& c : cases) {
    platform::ImageRGBA img;
    img.width = c.w;
    img.height = c.h;
    img.pixels.assign(size_t(c.w) * c.h * 4, 200);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    if (c.lowTexel >= 0) img.pixels[size_t(c.lowTexel) * 4 + 3] = 254;
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::EncodePNG(img, png));
    TG2Texture2D* t = mgr->CreateTexture2DFromBuffer(c.name, png.data(), png.size(), 1);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->Opaque(), c.opaque) << c.name;
  }
}

TEST_F(TextureDrawTest, RenderTargetTextureKeepsThePictureUpright) {
  platform::ImageRGBA img = Quadrants();
  std::vector<uint8_t> png;
  ASSERT_TRUE(platform::EncodePNG(img, png));
  TG2Texture2D* pic = mgr->CreateTexture2DFromBuffer("Pic", png.data(), png.size(), 1);
  TG2Texture2DRT* rt = mgr->CreateTexture2DRT("Back", 100, 100);
  ASSERT_NE(pic, nullptr);
  ASSERT_NE(rt, nullptr);
  // The requested 100 is rounded up to the next power of two, and it is the full 128 x 128 that is
  // read back and drawn below.
  EXPECT_EQ(rt->RealWidth(), 128);

  ASSERT_FALSE(render->RenderStart());
  core->Graphics()->SetRenderTargetTexture2D(rt);
  render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  quad.Draw(pic, 0, 0, 120, 60);
  // Read straight from the target: row 0 is the picture's top.
  platform::ImageRGBA inRt = Grab("graphics_rt_contents", 128, 128);
  ExpectQuadrants(inRt, 0, 0, 0, "inside the render target");

  core->Graphics()->SetRenderTargetDefault();
  // A grey different from the target's black tells the two backgrounds apart: (189, 97) lies
  // inside the drawn target and must be black, (10, 10) outside it and must be grey.
  render->Clear(true, TG2Color(0xFF202020u), true, 1.0f);
  quad.Draw(rt, 64, 32, 128, 128, TG2Rect(0, 0, 1, 1), TG2Color(0xFFFFFFFFu));
  platform::ImageRGBA frame = Grab("graphics_rt_drawn", kW, kH);
  EXPECT_FALSE(render->RenderStop());
  EXPECT_FALSE(render->Present());
  ExpectQuadrants(frame, 64, 32, 0, "render target drawn on screen");
  ExpectColor(frame, 10, 10, {0x20, 0x20, 0x20}, 0, "screen background");

  // A size change loses and rebuilds the target; it still works afterwards.
  ASSERT_EQ(core->Graphics()->SetSize(200, 200), grOk);
  ASSERT_TRUE(rt->Framebuffer());
  core->Graphics()->SetRenderTargetTexture2D(rt);
  // The packed colour is alpha, red, green, blue, so this is blue. The spot probed below was red
  // before, so old contents cannot pass.
  render->Clear(true, TG2Color(0xFF0000FFu), true, 1.0f);
  platform::ImageRGBA again = Grab("graphics_rt_after_reset", 128, 128);
  ExpectColor(again, 5, 5, {0, 0, 255}, 0, "rebuilt target");
  core->Graphics()->SetRenderTargetDefault();
}

TEST_F(TextureDrawTest, AlphaTestAndAdditiveBlendOnTheAlphaLessBackBuffer) {
  ASSERT_FALSE(render->RenderStart());
  render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  // Alpha 8 is below the default reference 16: discarded even with blending.
  quad.Draw(nullptr, 0, 0, 32, 32, TG2Color(255, 255, 255, 8));
  quad.Draw(nullptr, 32, 0, 32, 32, TG2Color(255, 255, 255, 128));
  // BlendModeAdd (source alpha, destination alpha) adds where the buffer has no alpha.
  modes->BlendModeAdd();
  // Both quads land on the same spot: red 100 + 100 = 200, green 0 + 50 = 50. If the second
  // replaced the first, red would stay at 100.
  quad.Draw(nullptr, 64, 0, 32, 32, TG2Color(100, 0, 0, 255));
  quad.Draw(nullptr, 64, 0, 32, 32, TG2Color(100, 50, 0, 255));
  modes->BlendModeNormal();
  // Scissor clips in top-left coordinates.
  modes->ScissorSet(100, 0, 110, 10);
  quad.Draw(nullptr, 96, 0, 32, 32, TG2Color(0, 255, 0, 255));
  modes->ScissorDisable();
  platform::ImageRGBA f = Grab("graphics_alpha_blend", kW, kH);
  EXPECT_FALSE(render->RenderStop());
  ExpectColor(f, 16, 16, {0, 0, 0}, 0, "alpha-tested away");
  ExpectColor(f, 48, 16, {128, 128, 128}, 2, "half blended");
  ExpectColor(f, 80, 16, {200, 50, 0}, 1, "added");
  ExpectColor(f, 105, 5, {0, 255, 0}, 0, "inside the scissor");
  ExpectColor(f, 105, 15, {0, 0, 0}, 0, "below the scissor");
  ExpectColor(f, 98, 5, {0, 0, 0}, 0, "left of the scissor");
}

TEST_F(TextureDrawTest, MissingAndCorruptImagesFailWithALogLine) {
  EXPECT_EQ(mgr->CreateTexture2DFromFile("Nope", "Data\\Nope.png", 8), nullptr);
  EXPECT_TRUE(LogHas("[==Textures==] - (W) Texture file missing: Data\\Nope.png"));
  // Begins with the true eight-byte PNG signature, so only what follows is broken.
  const std::string junk = "\x89PNG\r\n\x1a\n this is not the rest of a PNG";
  ASSERT_TRUE(fs->WriteFileAtomic("Data\\Broken.png", junk.data(), junk.size()));
  EXPECT_EQ(mgr->CreateTexture2DFromFile("Broken", "Data\\Broken.png", 8), nullptr);
  EXPECT_TRUE(LogHas("[==Textures==] - (E) Texture Load Failed (Broken): "));
  // Neither failed load may leave an entry behind in the manager.
  EXPECT_EQ(mgr->Count(), 0u);
}

TEST_F(TextureDrawTest, CullingKeepsClockwiseFacesOnScreenAndInRenderTargets) {
  // Positions straight in clip space; the default state culls counter-clockwise faces.
  TG2Effect fx;
  // The fragment shader writes plain yellow, so a covered pixel is exactly (255, 255, 0). Slot 0
  // for a_Pos has to match the attribute number in the vertex array.
  ASSERT_EQ(fx.Create(core.get(), "Flat",
                      {"in vec2 a_Pos;\nvoid main() { gl_Position = g2_ToGL(vec4(a_Pos, 0.5, 1.0)); }\n",
                       "out vec4 o;\nvoid main() { o = vec4(1.0, 1.0, 0.0, 1.0); }\n",
                       {{"a_Pos", 0}}}),
            grOk);
  // Left half: clockwise as seen (bottom-left, top, bottom-right). Right half: the same
  // triangle wound the other way.
  const float tris[] = {-0.9f, -0.5f, -0.5f, 0.5f, -0.1f, -0.5f,   //
                        0.1f,  -0.5f, 0.9f,  -0.5f, 0.5f, 0.5f};
  platform::GpuBuffer vb =
      Gpu().CreateBuffer(platform::GpuBufferKind::Vertex, sizeof tris, tris, platform::GpuBufferUsage::Static);
  platform::GpuVertexArray va =
      Gpu().CreateVertexArray({{vb, 8, {{0, 2, platform::GpuAttribType::Float, false, false, 0}}}}, {});
  TG2Texture2DRT* rt = mgr->CreateTexture2DRT("Map", 128, 128);
  ASSERT_NE(rt, nullptr);
  // Draws into whichever target is bound, so the target is switched before the call, and size must
  // be that target's width and height.
  auto drawAndGrab = [&](const std::string& name, int size) {
    render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
    fx.Use();
    Gpu().Draw(va, platform::GpuPrimitive::Triangles, 0, 6);
    return Grab(name, size, size);
  };
  core->Graphics()->SetViewPort(0, 0, kW, kH);
  platform::ImageRGBA screen = drawAndGrab("graphics_cull_screen", kW);
  core->Graphics()->SetRenderTargetTexture2D(rt);
  platform::ImageRGBA target = drawAndGrab("graphics_cull_target", 128);
  core->Graphics()->SetRenderTargetDefault();
  for (auto [img, s, where] : {std::tuple{&screen, kW, "screen"}, std::tuple{&target, 128, "render target"}}) {
    // At size 256 this is pixel (76, 128), about (-0.4, 0) in clip space, where the left triangle
    // spans -0.7 to -0.3. The next probe mirrors it into the right triangle.
    ExpectColor(*img, s * 3 / 10, s / 2, {255, 255, 0}, 0, where);   // clockwise: drawn
    ExpectColor(*img, s * 7 / 10, s / 2, {0, 0, 0}, 0, where);       // counter-clockwise: culled
    // And upright: the apex is at the top, the base near the bottom.
    ExpectColor(*img, s * 3 / 10, s * 27 / 100, {0, 0, 0}, 0, where);
    // Row 179 is a height of about -0.4, where the triangle is wide; row 69 above is about 0.46,
    // where only a sliver near x -0.5 is left. Upside down, the two results would swap.
    ExpectColor(*img, s * 3 / 10, s * 70 / 100, {255, 255, 0}, 0, where);
  }
  Gpu().DestroyVertexArray(va);
  Gpu().DestroyBuffer(vb);
}
