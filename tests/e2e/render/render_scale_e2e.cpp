#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_io.h"

// The render scale in the real game: a tomb drawn with "RenderScale=50" against the same
// view at full size. The HUD is drawn at the window's size either way, so its pixels agree;
// the scene is the same picture, only softer. Frames in test-output/render/scale/.
namespace {

namespace fs = std::filesystem;

bool Load(const fs::path& png, platform::ImageRGBA& img) {
  std::ifstream f(png, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return !bytes.empty() && platform::DecodeImage(bytes.data(), bytes.size(), img) && img.width > 0;
}

struct Box {
  int x0, y0, x1, y1;
};

double MeanDifference(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Box r) {
  double sum = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
  return sum / (3.0 * (r.x1 - r.x0) * (r.y1 - r.y0));
}

// Mean step between horizontal neighbours: fine detail, which a stretched picture loses.
double Detail(const platform::ImageRGBA& a, Box r) {
  double sum = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x + 1 < r.x1; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x + 1, y)[c]) - int(a.at(x, y)[c]));
  return sum / (3.0 * (r.x1 - r.x0 - 1) * (r.y1 - r.y0));
}

class RenderScale : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    out = fs::path(PELMORA_TEST_OUTPUT) / "render" / "scale";
    fs::create_directories(out);
  }

  // One shot of tomb01-1 with "RenderScale" set to `scale` in a game folder of its own.
  fs::path Shot(const std::string& scale, const std::string& expect) {
    const fs::path data = out / ("game" + scale);
    fs::remove_all(data);
    fs::create_directories(data / "userlevel");
    for (const char* d : {"Data", "Level", "SoundFX", "Musix"}) fs::create_symlink(fs::path(bin) / d, data / d);
    fs::copy(fs::path(bin) / "Ini", data / "Ini", fs::copy_options::recursive);
    {
      std::ifstream in(data / "Ini" / "Game.ini", std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const size_t at = text.find("Brightness=");
      text.insert(text.find('\n', at) + 1, "RenderScale=" + scale + "\r\n");
      std::ofstream(data / "Ini" / "Game.ini", std::ios::binary) << text;
    }
    const fs::path shot = out / ("tomb01-1_" + scale + ".png");
    const fs::path script = out / ("scale" + scale + ".txt");
    fs::remove(shot);
    std::ofstream(script) << "level 1 1\nwait 60\n" << expect << "\nshot " << shot.string() << "\n";
    const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --data '" +
                            data.string() + "/' --size 1024x768 --seed 1 --draw-every 10 '" + script.string() +
                            "' > '" + (out / ("driver" + scale + ".out")).string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return shot;
  }

  std::string bin;
  fs::path out;
};

TEST_F(RenderScale, HalfScaleKeepsTheHudSharpAndTheSceneAlike) {
  platform::ImageRGBA full, half;
  ASSERT_TRUE(Load(Shot("100", "expect renderscale == 100"), full));
  ASSERT_TRUE(Load(Shot("50", "expect renderscale == 50"), half));
  ASSERT_EQ(full.width, 1024);
  ASSERT_EQ(half.width, 1024);
  ASSERT_EQ(half.height, 768);
  // The level map of the HUD, opaque parchment at the top left.
  const Box hud{95, 40, 290, 170};
  const Box scene{130, 240, 1000, 680};
  EXPECT_LT(MeanDifference(full, half, hud), 1.0) << "the HUD must not go through the scaled scene";
  EXPECT_LT(MeanDifference(full, half, scene), 14.0) << "the same view, only softer";
  EXPECT_LT(Detail(half, scene), 0.85 * Detail(full, scene)) << "the scene was not drawn smaller";
  EXPECT_NEAR(Detail(half, hud), Detail(full, hud), 0.05 * Detail(full, hud) + 0.1);
}

}  // namespace
