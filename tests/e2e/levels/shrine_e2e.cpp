#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

// World 1's shrines are set into floors: the hero walks onto one and the level-up shop
// opens. Tomb01-3's lies beside the start; tomb01-5's past the exit, so its run follows
// the level's play-through to the exit and walks on instead of leaving.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The play-through script of `name` up to the hero's last move before he leaves by the
// exit (its final "hold down").
std::string UpToTheExit(const std::string& name) {
  const std::string s = Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/" + name + ".txt");
  const size_t at = s.rfind("\nhold down");
  return at == std::string::npos ? std::string() : s.substr(0, at + 1);
}

struct ShrineRun {
  const char* level;
  std::string script;  // ends with the hero on the shrine's floor
  int x, y;            // the cell above the shrine
};

class Shrine : public testing::TestWithParam<int> {};

TEST_P(Shrine, WalkingOntoItOpensTheShop) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const ShrineRun runs[] = {
      {"tomb01-3", "level 1 3\nwait 60\nhold right\n", 6, 6},
      {"tomb01-5", UpToTheExit("tomb01-5") + "hold right\n", 50, 18},
  };
  const ShrineRun& run = runs[GetParam()];
  ASSERT_FALSE(run.script.empty()) << run.level;
  const std::string bin = PELMORA_BIN_DIR;
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/levels/shrine/";
  fs::create_directories(out);
  const std::string script = out + run.level + ".txt", log = out + run.level + ".out";
  const std::string shot = out + run.level + "_shop.png";
  fs::remove(shot);
  std::ofstream(script) << run.script << "until StateLevelUp within 900\n"
                        << "expect cell == " << run.x << " " << run.y << "\n"
                        << "wait 40\nshot " << shot << "\n";
  const std::string game = e2e::OwnGameFolder(out + run.level + "-game");
  // The play-through's timing holds only under its own options.
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                          "/pelmora-autoplay' --data '" + game + "' --size 320x240 --seed 1 --draw-every 20 '" + script + "' > '" + log +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(log);
  EXPECT_NE(Read(log).find("\"state\":\"StateLevelUp\""), std::string::npos) << Read(log);
  EXPECT_TRUE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(World1, Shrine, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "tomb01_3" : "tomb01_5"; });

}  // namespace
