#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/game.h"
#include "game/level/level_loading.h"
#include "support/game_folder.h"

namespace {

namespace fs = std::filesystem;

// A tomb with every kind of fixture in view of the start: items to walk over, traps,
// a breakable wall, a locked gate and the exit.
class Fixtures : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = std::string(PELMORA_BIN_DIR);
    ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
    out = std::string(PELMORA_TEST_OUTPUT) + "/autoplay/Fixtures/";
    fs::remove_all(out);
    fs::create_directories(out);
    game = e2e::OwnGameFolder(out + "game");
    Game g(game);
    auto& mid = g.level.levelmitte;
    for (int x = 0; x <= 20; ++x) {
      mid.set(x, 4, 200);
      mid.set(x, 9, 200);
    }
    for (int y = 5; y <= 8; ++y) {
      mid.set(0, y, 200);
      mid.set(20, y, 200);
    }
    // Left of the start: the exit, a locked gate and a breakable wall that drops as the
    // hero arrives.
    g.level.levelvorne.set(1, 5, 221);
    g.level.levelvorne.set(2, 5, 225);
    mid.set(3, 6, 192);
    mid.set(4, 5, 255);
    // Chest, heart (full health: it stays), diamond, key.
    mid.set(5, 5, 151);
    mid.set(6, 5, 155);
    mid.set(7, 5, 161);
    mid.set(8, 5, 162);
    mid.set(9, 5, 183);   // cobra facing right, away from the hero; blocks the way
    mid.set(10, 5, 180);  // spikes
    mid.set(11, 5, 184);  // saw
    mid.set(12, 5, 189);  // twin snake facing right
    mid.set(13, 5, 191);  // monster base
    mid.set(11, 8, 181);  // spikes hanging from the ceiling
    mid.set(10, 7, 157);  // coins out of reach
    for (int x = 0; x <= 20; ++x)
      for (int y = 4; y <= 9; ++y) g.level.levelhinten.set(x, y, 200);
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_fixtures").loaded);
  }

  int Play(const std::string& script, std::string& stdoutText, std::string& stderrText) {
    const std::string path = out + "script.txt";
    std::ofstream(path) << script;
    const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --data '" + game + "' --seed 5 --size 640x480 '" + path +
                            "' > '" + out + "stdout.txt' 2> '" + out + "stderr.txt'";
    const int status = std::system(cmd.c_str());
    stdoutText = Read(out + "stdout.txt");
    stderrText = Read(out + "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  std::string bin, out, game;
};

// The fixtures stand in the level and the hero collects what he walks over: the chest and
// the diamond score, the key is his, the heart stays at full health.
TEST_F(Fixtures, TrapsGatesAndItemsInATomb) {
  std::string so, se;
  const int code = Play("userlevel e2e_fixtures\n"
                        "wait 60\n"
                        "shot " + out + "fixtures.png\n"
                        "expect items == 5\n"
                        "expect cell == 4 5\n"
                        "hold right\n"
                        "wait 200\n"
                        "release right\n"
                        "wait 20\n"
                        "shot " + out + "collected.png\n"
                        "expect score == 150\n"
                        "expect key == true\n"
                        "expect items == 2\n",
                        so, se);
  EXPECT_EQ(code, 0) << se << so;
  EXPECT_TRUE(fs::exists(out + "fixtures.png"));
  EXPECT_TRUE(fs::exists(out + "collected.png"));
}

}  // namespace
