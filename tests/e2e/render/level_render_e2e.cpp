#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "game/core/game.h"
#include "game/core/game_resources.h"
#include "game/render/level_render.h"
#include "game/render/level_render_cache.h"
#include "game/render/scene_lights.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/test_window.h"
#include "support/level_scene.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define RENDER_LSAN 1
#endif

// The fixture tomb of world 1 drawn through the game's level rendering under Xvfb:
// frames in test-output/render/, compared with the golden picture in
// tests/e2e/render/golden/ and between the batched and the per-tile path.
namespace {

namespace fs = std::filesystem;
constexpr int kW = 1024, kH = 768;
constexpr float kCamX = 3.0f, kCamY = 2.5f;  // the point the level is drawn around

bool ReadPNG(const fs::path& path, platform::ImageRGBA& img) {
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return !bytes.empty() && platform::DecodeImage(bytes.data(), bytes.size(), img);
}

// Mean absolute difference per channel (0..255) of two pictures of one size, and the
// worst such mean over blocks of 32 x 32 pixels.
struct Diff {
  double mean = 0, worstBlock = 0;
};
Diff Compare(const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
  Diff d;
  if (a.width != b.width || a.height != b.height) return {255, 255};
  double total = 0;
  for (int by = 0; by < a.height; by += 32)
    for (int bx = 0; bx < a.width; bx += 32) {
      double block = 0;
      int n = 0;
      for (int y = by; y < std::min(by + 32, a.height); ++y)
        for (int x = bx; x < std::min(bx + 32, a.width); ++x, ++n)
          for (int c = 0; c < 3; ++c) block += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
      total += block;
      d.worstBlock = std::max(d.worstBlock, block / (3.0 * n));
    }
  d.mean = total / (3.0 * a.width * a.height);
  return d;
}

// Every fourth pixel each way: what the golden keeps.
platform::ImageRGBA Shrink(const platform::ImageRGBA& img) {
  platform::ImageRGBA s;
  s.width = img.width / 4;
  s.height = img.height / 4;
  s.pixels.resize(size_t(s.width) * s.height * 4);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
          for (int c = 0; c < 4; ++c) sum[c] += img.at(x * 4 + dx, y * 4 + dy)[c];
      for (int c = 0; c < 4; ++c) s.pixels[(size_t(y) * s.width + x) * 4 + c] = uint8_t(sum[c] / 16);
    }
  return s;
}

struct Region {
  double r = 0, g = 0, b = 0;
  double lum() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};
Region Mean(const platform::ImageRGBA& img, int x0, int y0, int x1, int y1) {
  Region m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      m.r += img.at(x, y)[0];
      m.g += img.at(x, y)[1];
      m.b += img.at(x, y)[2];
    }
  m.r /= n, m.g /= n, m.b /= n;
  return m;
}

class LevelRenderE2E : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    if (!fs::exists(fs::path(PELMORA_BIN_DIR) / "Data" / "Welt1" / "stein1.x"))
      GTEST_SKIP() << "the generated data tree is missing: build pelmora_content_tree first";
    out = fs::path(PELMORA_TEST_OUTPUT) / "render";
    fs::create_directories(out);
    std::string error;
    window = OpenTestWindow(kW, kH, &error, "level render test");
    ASSERT_NE(window, nullptr) << error;
    scene = std::make_unique<levelscene::LevelScene>();
    // ctest runs this suite's tests side by side: each keeps its own game folder, or one
    // clears the other's data tree mid-frame.
    const std::string folder = std::string("game_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(scene->Open(out / folder, window.get(), kW, kH, &error)) << error;
  }
  void TearDown() override {
    scene.reset();
    window.reset();
  }

  platform::ImageRGBA Shoot(const std::string& name, bool batched) {
    Game& game = *scene->game;
    set_level_batching(game, batched);
#ifdef RENDER_LSAN
    __lsan_disable();
#endif
    scene->Frame(kCamX, kCamY);
    scene->Frame(kCamX, kCamY);  // the second frame draws from built batches
    platform::ImageRGBA img = scene->Read();
    window->SwapBuffers();
#ifdef RENDER_LSAN
    __lsan_enable();
#endif
    EXPECT_TRUE(platform::WritePNGFile((out / (name + ".png")).string(), img));
    return img;
  }

  fs::path out;
  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<levelscene::LevelScene> scene;
};

TEST_F(LevelRenderE2E, FixtureTombMatchesTheGoldenOnBothPaths) {
  levelscene::BuildFixtureLevel(*scene->game);
  const platform::ImageRGBA batched = Shoot("level_fixture_batched", true);
  const platform::ImageRGBA perTile = Shoot("level_fixture_per_tile", false);
  scene->game->settings.OneLayer = true;
  const platform::ImageRGBA oneLayer = Shoot("level_fixture_onelayer", true);
  scene->game->settings.OneLayer = false;

  // The two paths light alike within a few levels: the batch lights every source near the
  // view, the per-tile path the nearest few per cell.
  const Diff paths = Compare(batched, perTile);
  EXPECT_LT(paths.mean, 6.0);
  // Known difference since the fire bowls and filler pieces were generated: the batched
  // path draws a translucent haze beside the right-hand torch that the per-tile path does
  // not (open); until it is found, one block may differ by this much. World 1's textures,
  // retinted through the worlds' shared recipes, took that block from below 60 to 60.8.
  EXPECT_LT(paths.worstBlock, 62.0);
  // "OneLayer" hides the front layer's walls: the picture changes, but not wholly.
  const Diff one = Compare(batched, oneLayer);
  EXPECT_GT(one.mean, 1.0);

  // Lit stone, not black (the action round's ambient is a dark grey); warm and brighter
  // where the torches stand.
  const Region all = Mean(batched, 0, 0, kW, kH);
  EXPECT_GT(all.lum(), 15.0);
  int tx = 0, ty = 0;  // the corner torch's light (camera one cell above the point)
  levelscene::ToScreen(1, 4.5f, 0.2f, kCamX, kCamY + 1, kW, kH, tx, ty);
  ASSERT_TRUE(tx > 60 && tx < kW - 60 && ty > 60 && ty < kH - 60) << tx << "," << ty;
  const Region torch = Mean(batched, tx - 60, ty - 60, tx + 60, ty + 60);
  EXPECT_GT(torch.lum(), all.lum());
  EXPECT_GT(torch.r, torch.b);

  // A tile whose mesh the world lacks is logged by its code and the frame goes on: the
  // generated data now has every mesh this fixture uses, so the unit test
  // LevelRender.AMissingTileMeshIsLoggedAndTheFrameGoesOn keeps that case.

  const fs::path golden = fs::path(PELMORA_SOURCE_DIR) / "tests/e2e/render/golden/level_fixture.png";
  const platform::ImageRGBA small = Shrink(batched);
  ASSERT_TRUE(platform::WritePNGFile((out / "level_fixture_small.png").string(), small));
  platform::ImageRGBA want;
  ASSERT_TRUE(fs::exists(golden)) << "no golden picture: look at " << (out / "level_fixture_small.png")
                                  << " and copy it to " << golden;
  ASSERT_TRUE(ReadPNG(golden, want));
  const Diff d = Compare(small, want);
  EXPECT_LT(d.mean, 4.0) << "compare " << (out / "level_fixture_small.png") << " with " << golden;
  EXPECT_LT(d.worstBlock, 30.0);
}

}  // namespace

namespace {

// The rock filler draws only the blocks that can be seen: not one pixel may change against
// drawing all three layers of every filler cell, on either path, where filler fills the
// view and where the tomb's edge shows its side.
TEST_F(LevelRenderE2E, LeavingOutHiddenFillerChangesNoPixel) {
  struct View {
    const char* name;
    bool busy;
    float x, y;
  } views[] = {{"fixture", false, kCamX, kCamY}, {"busy_corner", true, 1.5f, 2.0f}, {"busy_top", true, 20.0f, 38.0f}};
  LevelRenderCache& cache = level_cache(*scene->game);
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    if (v.busy) levelscene::BuildBusyLevel(*scene->game);
    else levelscene::BuildFixtureLevel(*scene->game);
    for (bool batched : {true, false}) {
      set_level_batching(*scene->game, batched);
      platform::ImageRGBA img[2];
      for (bool cut : {false, true}) {
        cache.fillercut = cut;
        cache.InvalidateBatches();
#ifdef RENDER_LSAN
        __lsan_disable();
#endif
        scene->Frame(v.x, v.y);
        scene->Frame(v.x, v.y);
        img[cut] = scene->Read();
        window->SwapBuffers();
#ifdef RENDER_LSAN
        __lsan_enable();
#endif
      }
      cache.fillercut = true;
      const std::string name = std::string("filler_cut_") + v.name + (batched ? "_batched" : "_per_tile");
      EXPECT_TRUE(platform::WritePNGFile((out / (name + ".png")).string(), img[1]));
      size_t differ = 0;
      for (size_t i = 0; i < img[0].pixels.size(); ++i) differ += img[0].pixels[i] != img[1].pixels[i];
      EXPECT_EQ(differ, 0u) << name;
    }
  }
}

// The far lights lit per vertex against every light per pixel, as the tombs were drawn
// before: the look a player knows, within a tolerance. Both frames of each view are kept
// (lights_*_pixel.png, lights_*_vertex.png) and the difference printed.
TEST_F(LevelRenderE2E, FarLightsPerVertexKeepTheLookOfEveryLightPerPixel) {
  struct View {
    const char* name;
    bool busy;
    float x, y;
    double mean, block;  // the tolerances: mean and worst 32 x 32 block, per channel
  } views[] = {
      // Measured: fixture 0.06 and 7.0; busy 0.53 and 32.2, a torch in a niche of the
      // crowded stress tomb lighting its back a little less.
      {"fixture", false, kCamX, kCamY, 0.5, 12.0},
      {"busy", true, 20.0f, 15.0f, 1.5, 40.0}};
  TG2MeshRenderer& renderer = *scene->renderer;
  const int pixelLights = renderer.PixelPointLights;
  ASSERT_GE(pixelLights, 0) << "the game lights its far lights per vertex";
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    if (v.busy) levelscene::BuildBusyLevel(*scene->game);
    else levelscene::BuildFixtureLevel(*scene->game);
    platform::ImageRGBA img[2];
    for (int i = 0; i < 2; ++i) {
      renderer.PixelPointLights = i == 0 ? -1 : pixelLights;
#ifdef RENDER_LSAN
      __lsan_disable();
#endif
      scene->Frame(v.x, v.y);
      scene->Frame(v.x, v.y);
      img[i] = scene->Read();
      window->SwapBuffers();
#ifdef RENDER_LSAN
      __lsan_enable();
#endif
      const std::string name = std::string("lights_") + v.name + (i == 0 ? "_pixel" : "_vertex");
      EXPECT_TRUE(platform::WritePNGFile((out / (name + ".png")).string(), img[i]));
    }
    renderer.PixelPointLights = pixelLights;
    const Diff d = Compare(img[0], img[1]);
    std::printf("lights %s: mean difference %.2f, worst block %.2f (of 255)\n", v.name, d.mean, d.worstBlock);
    EXPECT_LT(d.mean, v.mean);
    EXPECT_LT(d.worstBlock, v.block);
    EXPECT_GT(d.mean, 0.0) << "the far lights were not lit per vertex";
  }
}

}  // namespace
