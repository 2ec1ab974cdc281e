#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_io.h"
#include "tests/unit/content/content_test_util.h"
#include "tests/unit/content/loaded_mesh.h"

namespace {

namespace fs = std::filesystem;
using namespace content_test;

fs::path World(int w) { return BinDir() / "Data" / ("Welt" + std::to_string(w)); }

std::array<double, 3> MeanColour(const fs::path& p) {
  std::vector<uint8_t> bytes = ReadBytes(p);
  platform::ImageRGBA img;
  EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img)) << p;
  std::array<double, 3> sum{0, 0, 0};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += img.at(x, y)[c];
  const double n = std::max(1.0, double(img.width) * img.height);
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

class LaterWorld : public ::testing::TestWithParam<int> {};

// Every file world 1's folder holds, the world's own folder holds too: the game looks there
// first and would otherwise show world 1's stone in another world.
TEST_P(LaterWorld, HoldsEveryFileOfWorldOne) {
  const int w = GetParam();
  int checked = 0;
  for (const auto& e : fs::directory_iterator(World(1))) {
    if (!e.is_regular_file()) continue;
    EXPECT_TRUE(fs::exists(World(w) / e.path().filename())) << "world " << w << " lacks " << e.path().filename();
    ++checked;
  }
  EXPECT_GT(checked, 150);
  // Its own colours of the kinds it loads from its folder, the flyer among them.
  const std::string flyer = w == 6 ? "Biene" : w == 3 ? "Skully" : "Flydemon";
  for (const std::string& n : std::vector<std::string>{"spike", "spinne", "ghost", "Mumie", "kroete", "kroetegross", "zauberer", flyer})
    for (const char* suffix : {".png", "-bump.png", "-mask.png"})
      EXPECT_TRUE(fs::exists(World(w) / (n + suffix))) << "world " << w << " lacks " << n << suffix;
  // Its crematory's buttons and sarcophagi, and the challenge's floor and stones.
  for (const std::string& n : std::vector<std::string>{"schaltertex", "sarko", "sarkodeckel", "marble", "rolling_stone"})
    for (const char* suffix : {".png", "-bump.png", "-mask.png"})
      EXPECT_TRUE(fs::exists(World(w) / (n + suffix))) << "world " << w << " lacks " << n << suffix;
}

// Every mesh of the world loads through the game's loader, textures decode and are sized
// as the art wants, and the pieces whose numbers the game relies on keep them.
TEST_P(LaterWorld, LoadsThroughTheGamesLoadersWithItsGeometry) {
  const int w = GetParam();
  for (const auto& f : FilesWithExtension(World(w), ".x")) {
    Loaded m = LoadX(f);
    EXPECT_TRUE(m.ok) << f << ": " << m.log;
  }
  for (const auto& f : FilesWithExtension(World(w), ".png")) {
    std::vector<uint8_t> bytes = ReadBytes(f);
    platform::ImageRGBA img;
    ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img)) << f;
    for (int side : {img.width, img.height}) EXPECT_TRUE(side >= 64 && side <= 512 && (side & (side - 1)) == 0) << f;
  }
  // The door tunnel reaches from the frame deep into the wall.
  Loaded tunnel = LoadX(World(w) / "tor-tunnel.x");
  ASSERT_TRUE(tunnel.ok);
  TG2AABox box;
  for (const auto& g : tunnel.data.Geoms)
    for (const auto& v : g.Vertices) box.Add(v.Position);
  EXPECT_NEAR(box.Min.z, -3.4f, 0.05f);
  EXPECT_GE(box.Max.z, 12.0f - 0.05f);
  EXPECT_LE(box.Max.y, 8.0f);
}

// A world reads as itself: its surfaces are far from world 1's in colour.
TEST_P(LaterWorld, LooksUnlikeWorldOne) {
  const int w = GetParam();
  for (const char* f : {"stein1.png", "stein2.png", "vorne1.jpg", "hwall01.png", "rand.jpg"}) {
    std::string png = f;
    png = png.substr(0, png.rfind('.')) + ".png";
    auto a = MeanColour(World(1) / png), b = MeanColour(World(w) / png);
    double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    EXPECT_GT(d, 25.0) << "world " << w << " " << png;
  }
  // Objects share world 1's swatch grid; the world's own stone and paint replace its cells.
  EXPECT_NE(ReadBytes(World(1) / "obj01.png"), ReadBytes(World(w) / "obj01.png"));
  // The crematory's buttons and sarcophagi are the world's too (worlds 2 and 6 are close to
  // world 1 in their mean, so the pictures themselves are compared).
  for (const char* f : {"sarko.png", "schaltertex.png"})
    EXPECT_NE(ReadBytes(BinDir() / "Data" / f), ReadBytes(World(w) / f)) << "world " << w << " " << f;
  // And its stone is a different shape, not only a different colour.
  EXPECT_NE(ReadString(World(1) / "vorne1.x"), ReadString(World(w) / "vorne1.x"));
}

INSTANTIATE_TEST_SUITE_P(Worlds, LaterWorld, ::testing::Range(2, 9));

}  // namespace
