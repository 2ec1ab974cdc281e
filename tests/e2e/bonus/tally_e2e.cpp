#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

// The level tally in the real game through pelmora-autoplay: world 1's first level played
// to its exit by the play-through's own script, the tally counted out, and level 2 begun;
// once from `level 1 1` and once from a new game chosen in the menus.
namespace {

namespace fs = std::filesystem;

// The play-through script was timed with these options.
constexpr const char* kDriverOptions = "--seed 1 --draw-every 20";

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs `script` (written to out/<name>.txt); the driver's trace goes to out/<name>.jsonl.
int RunDriver(const std::string& name, const std::string& size, const std::string& script, std::string& log,
        std::string& trace) {
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bonus/";
  fs::create_directories(out);
  const std::string path = out + name + ".txt", logPath = out + name + ".out", tracePath = out + name + ".jsonl";
  std::ofstream(path) << script;
  const std::string game = e2e::OwnGameFolder(out + name + "-game");
  const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" +
                          std::string(PELMORA_BIN_DIR) + "/pelmora-autoplay' --data '" + game + "' " + kDriverOptions + " --size " + size +
                          " --trace '" + tracePath + "' '" + path + "' > '" + logPath + "' 2>&1";
  const int status = std::system(cmd.c_str());
  log = Read(logPath);
  trace = Read(tracePath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// tests/e2e/levels/tomb01-1.txt from its first move on: it ends holding down at the exit
// door until the tally shows.
std::string TombOneMoves() {
  const std::string s = Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/tomb01-1.txt");
  const size_t at = s.find("\nwait 60\n");
  return at == std::string::npos ? std::string() : s.substr(at + 1);
}

// A field of the first traced line holding `mark` ("" when none).
std::string FirstIn(const std::string& trace, const std::string& mark, const std::string& field) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(mark) == std::string::npos) continue;
    const size_t at = line.find("\"" + field + "\":");
    if (at == std::string::npos) return {};
    const size_t from = at + field.size() + 3;
    return line.substr(from, line.find_first_of(",}", from) - from);
  }
  return {};
}

constexpr const char* kAfterTheExit =
    "release down\n"
    "wait 150\n"           // three seconds of tally: the backpack is open, treasures fly
    "shot tally.png\n"
    "expect state == StateBonusTally\n"
    "until StateAction within 600\n"
    "expect level == 2\n"
    "expect hearts > 0\n"
    "wait 60\n"
    "expect state == StateAction\n"
    "expect level == 2\n";

class TallyE2E : public testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    ASSERT_TRUE(fs::exists(std::string(PELMORA_BIN_DIR) + "/pelmora-autoplay"));
    ASSERT_FALSE(TombOneMoves().empty());
  }
};

// Level 1 to its exit, the tally counting out what was found there (50 points each), then
// level 2 with the hero stepping in. The shot lands in test-output/bonus/tally.png.
TEST_F(TallyE2E, TombOneGoesThroughTheTallyIntoLevelTwo) {
  std::string log, trace;
  const int code = RunDriver("tomb01-1-tally", "640x480", "level 1 1\n" + TombOneMoves() + kAfterTheExit, log, trace);
  EXPECT_EQ(code, 0) << log;
  const std::string atExit = FirstIn(trace, "\"state\":\"StateBonusTally\"", "score");
  const std::string inLevel2 = FirstIn(trace, "\"state\":\"StateAction\",\"world\":1,\"level\":2,", "score");
  ASSERT_FALSE(atExit.empty()) << trace.substr(0, 400);
  ASSERT_FALSE(inLevel2.empty());
  const int gained = std::stoi(inLevel2) - std::stoi(atExit);
  EXPECT_GT(gained, 0);
  EXPECT_EQ(gained % 50, 0) << gained;
  EXPECT_EQ(log.find("Error in bonus scene"), std::string::npos);
}

// A new game as a player starts one: StartGame and NewGame in the menus, the name prompt and
// world 1's run, the way to the exit, the tally, level 2.
TEST_F(TallyE2E, ANewGameFromTheMenusReachesLevelTwo) {
  std::string log, trace;
  const std::string script =
      "menu\n"
      "wait 30\n"
      "click 500 250\n"  // StartGame
      "wait 30\n"
      "expect state == StateGameMenu\n"
      "click 500 250\n" +  // NewGame: the briefing, the name prompt and world 1's run
      Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/challenge/newgame_to_level1.txt") +
      "until StateAction within 2000\n"
      "expect level == 1\n" +
      // The run before the tomb leaves the game's dice elsewhere than `level 1 1` does, so the
      // hand-timed play-through would meet the monsters at other places: the route by goals.
      Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/bonus/tomb01-1_route.txt") + kAfterTheExit;
  const int code = RunDriver("newgame-tally", "320x240", script, log, trace);
  EXPECT_EQ(code, 0) << log;
  EXPECT_FALSE(FirstIn(trace, "\"state\":\"StateBonusTally\"", "score").empty());
}

}  // namespace
