#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

// Worlds 2 to 8: each of a world's five levels is built from its files in the real game,
// the hero steps out on the level's start cell in the right world and level, and a frame
// of the entrance and one a few steps along the first corridor land in
// test-output/levels/worldN/.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class LaterWorld : public testing::TestWithParam<int> {};

TEST_P(LaterWorld, EveryLevelStartsOnItsStartCell) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const int world = GetParam();
  const std::string bin = PELMORA_BIN_DIR;
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/levels/world" + std::to_string(world) + "/";
  fs::create_directories(out);
  std::ostringstream script;
  for (int place = 1; place <= 5; ++place) {
    const std::string name = "tomb0" + std::to_string(world) + "-" + std::to_string(place);
    // The start cell, from the middle layer as generated (byte x * 100 + y).
    const std::string mid = Read(bin + "/Level/" + name + ".lev");
    ASSERT_EQ(mid.size(), 10000u) << name;
    const size_t at = mid.find(char(255));
    ASSERT_NE(at, std::string::npos) << name;
    fs::remove(out + name + ".png");
    script << "level " << world << " " << place << "\nwait 80\n"
           << "expect state == StateAction\nexpect world == " << world << "\nexpect level == "
           << (world - 1) * 5 + place << "\nexpect cell == " << at / 100 << " " << at % 100 << "\n"
           << "shot " << out << name << ".png\n"
           << "hold right\nwait 60\nrelease right\nwait 20\nshot " << out << name << "_walk.png\n";
  }
  const std::string scriptPath = out + "frames.txt", log = out + "frames.out";
  std::ofstream(scriptPath) << script.str();
  const std::string game = e2e::OwnGameFolder(out + "game");
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                          "/pelmora-autoplay' --data '" + game + "' --size 480x360 --seed 1 --draw-every 20 '" + scriptPath + "' > '" + log +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(log);
  for (int place = 1; place <= 5; ++place)
    EXPECT_TRUE(fs::exists(out + "tomb0" + std::to_string(world) + "-" + std::to_string(place) + ".png"))
        << "world " << world << ", place " << place;
}

INSTANTIATE_TEST_SUITE_P(Worlds, LaterWorld, testing::Range(2, 9),
                         [](const auto& info) { return "world" + std::to_string(info.param); });

}  // namespace
