#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/game.h"
#include "game/level/level_loading.h"
#include "platform/image_io.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A small room in each of worlds 2-8, drawn by the game at 1024 x 768: walls, facades,
// corners, stairs, a rope, a footbridge, a torch, fire bowls, front and decoration objects
// over the back wall. It plays from a data folder of its own (the generated tree linked
// in, its own "userlevel" and settings), so the error log it reads is this run's alone.
class WorldLevels : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = fs::path(PELMORA_BIN_DIR);
    ASSERT_TRUE(fs::exists(bin / "pelmora-autoplay"));
    out = fs::path(PELMORA_TEST_OUTPUT) / "content-sheets";
    fs::create_directories(out);
    data = fs::path(PELMORA_TEST_OUTPUT) / ("world-level-" + std::to_string(GetParam()));
    fs::remove_all(data);
    fs::create_directories(data / "userlevel");
    for (const char* dir : {"Data", "Level", "SoundFX", "Musix"}) fs::create_directory_symlink(bin / dir, data / dir);
    fs::copy(bin / "Ini", data / "Ini", fs::copy_options::recursive);  // the game may write its settings
  }

  void BuildRoom(int world) {
    Game g(data.string() + "/");
    g.progress.nwelt = world;
    auto& mid = g.level.levelmitte;
    auto& front = g.level.levelvorne;
    auto& back = g.level.levelhinten;
    for (int x = 0; x <= 24; ++x) {
      mid.set(x, 4, 200 + x % 3);
      mid.set(x, 11, 200 + (x + 1) % 3);
      front.set(x, 3, 203 + x % 3);
      for (int y = 4; y <= 11; ++y) back.set(x, y, 200);
    }
    for (int y = 5; y <= 10; ++y) {
      mid.set(0, y, 206);
      mid.set(24, y, 207);
    }
    mid.set(9, 5, 214);  // stairs up to a ledge
    mid.set(8, 5, 215);
    for (int x = 5; x <= 7; ++x) mid.set(x, 5, 200 + x % 3);
    mid.set(13, 5, 255);  // the hero's start
    mid.set(12, 10, 1);  // a rope
    mid.set(12, 9, 2);
    mid.set(12, 8, 3);
    for (int x = 14; x <= 17; ++x) mid.set(x, 7, 210);  // a footbridge
    mid.set(10, 5, 212);
    mid.set(19, 5, 218);
    mid.set(21, 5, 219);
    for (int i = 0; i < 5; ++i) front.set(4 + i * 4, 5, 230 + i);
    for (int i = 0; i < 8; ++i) back.set(2 + i * 3, 5, 235 + i);
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_world").loaded);
  }

  fs::path bin, out, data;
};

TEST_P(WorldLevels, DrawsTheWorldsOwnSetWithNothingMissing) {
  const int world = GetParam();
  BuildRoom(world);
  ASSERT_NE(Read(data / "userlevel" / "e2e_world.cfg").find("Environment:=" + std::to_string(world)), std::string::npos);
  const fs::path shot = out / ("level-world" + std::to_string(world) + ".png");
  fs::remove(shot);
  std::ofstream(data / "script.txt") << "userlevel e2e_world\nwait 120\nexpect world == " << world
                                     << "\nshot " << shot.string() << "\n";
  const std::string cmd = "ALSOFT_DRIVERS=null '" + (bin / "pelmora-autoplay").string() + "' --data '" + data.string() +
                          "' --seed 3 --size 1024x768 --draw-every 10 '" + (data / "script.txt").string() + "' > '" +
                          (data / "stdout.txt").string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Read(data / "stdout.txt");
  platform::ImageRGBA img;
  const std::string png = Read(shot);
  ASSERT_TRUE(platform::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), img)) << shot;
  EXPECT_EQ(img.width, 1024);
  EXPECT_EQ(img.height, 768);
  // Every file the world asked for was found and every model got its maps.
  std::istringstream log(Read(data / "Errorlog.txt"));
  for (std::string line; std::getline(log, line);) {
    EXPECT_EQ(line.find("NIL"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldLevels, ::testing::Range(2, 9));

}  // namespace
