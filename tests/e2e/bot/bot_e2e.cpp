#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/level_check.h"

// pelmora-bot plays a level from its files to the tally with no script, and gives up on a
// level whose exit is walled off, as the checker refuses it.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

int RunBot(const std::string& args, const std::string& log) {
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + std::string(PELMORA_BIN_DIR) +
                          "/pelmora-bot' " + args + " > '" + log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One JSON line of the bot's per level, in the order given.
std::vector<std::string> LevelLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("{\"level\":", 0) == 0) lines.push_back(line);
  return lines;
}

// The levels the bot finishes, a few to one bot process (the game starts once for them),
// each to the tally alive with what its gate asked for, and each run recorded.
struct LevelGroup {
  const char* name;
  std::vector<const char*> levels;
};

class BotFinishes : public testing::TestWithParam<LevelGroup> {};

TEST_P(BotFinishes, ToTheTallyAliveAndRecordsTheRun) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const LevelGroup& group = GetParam();
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bot/";
  fs::create_directories(out);
  const std::string log = out + group.name + ".out", rec = out + group.name + ".rec";
  // One level's run is recorded to the file named, several to FILE.1, FILE.2, ...
  auto recording = [&](size_t n) { return group.levels.size() == 1 ? rec : rec + "." + std::to_string(n + 1); };
  std::string args = "--seed 1 --record '" + rec + "'";
  for (size_t n = 0; n < group.levels.size(); ++n) {
    fs::remove(recording(n));
    args += std::string(" 'Level\\") + group.levels[n] + "'";
  }
  EXPECT_EQ(RunBot(args, log), 0) << Read(log);
  const std::vector<std::string> lines = LevelLines(Read(log));
  ASSERT_EQ(lines.size(), group.levels.size()) << Read(log);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string name = group.levels[n];
    const std::string& r = lines[n];
    const int world = name[5] - '0', place = name[7] - '0';
    SCOPED_TRACE(name);
    EXPECT_NE(r.find("\"finished\":true"), std::string::npos) << r;
    EXPECT_NE(r.find("\"state\":\"StateBonusTally\",\"world\":" + std::to_string(world) +
                     ",\"level\":" + std::to_string((world - 1) * 5 + place) + ","),
              std::string::npos)
        << r;
    EXPECT_NE(r.find(place == 3 ? "\"rune\":true" : "\"key\":true"), std::string::npos) << r;
    EXPECT_EQ(r.find("\"hearts\":0,"), std::string::npos) << r;
    EXPECT_TRUE(fs::exists(recording(n)));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BotFinishes,
                         testing::Values(LevelGroup{"World1", {"tomb01-1", "tomb01-2", "tomb01-3", "tomb01-4"}},
                                         LevelGroup{"World2a", {"tomb02-1", "tomb02-2", "tomb02-3"}},
                                         LevelGroup{"World2b", {"tomb02-4", "tomb02-5"}},
                                         LevelGroup{"Worlds3and4", {"tomb03-5", "tomb04-1", "tomb04-4"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tomb01-1 made unfair three ways: the checker refuses each, and the bot gives up on it,
// naming where it stood and where it could not get to.
struct Unfair {
  const char* name;
  // Middle-layer cells to change (byte x * 100 + y of the ".lev").
  std::vector<std::array<int, 3>> cells;
};

class BotGivesUp : public testing::TestWithParam<Unfair> {};

TEST_P(BotGivesUp, OnALevelTheCheckerRefuses) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const Unfair& u = GetParam();
  const std::string bin = PELMORA_BIN_DIR;
  const std::string base = std::string("bot_") + u.name;
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"})
    fs::copy_file(bin + "/Level/tomb01-1" + ext, bin + "/userlevel/" + base + ext, fs::copy_options::overwrite_existing);
  {
    std::fstream lev(bin + "/userlevel/" + base + ".lev", std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& c : u.cells) {
      lev.seekp(c[0] * 100 + c[1]);
      lev.put(char(c[2]));
    }
  }
  const levelcheck::Report check = levelcheck::CheckLevelFiles(bin, "userlevel\\" + base, 1, 1);
  EXPECT_FALSE(check.ok()) << check.Text();

  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bot/";
  fs::create_directories(out);
  const std::string log = out + base + ".out";
  EXPECT_EQ(RunBot("'userlevel\\" + base + "'", log), 1) << Read(log);
  const std::string r = Read(log);
  EXPECT_NE(r.find("\"finished\":false"), std::string::npos) << r;
  EXPECT_NE(r.find("no way from"), std::string::npos) << r;
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"}) fs::remove(bin + "/userlevel/" + base + ext);
}

INSTANTIATE_TEST_SUITE_P(
    Bot, BotGivesUp,
    testing::Values(
        // The exit at (3, 2) is reached only from its right: a wall at (4, 2).
        Unfair{"walled", {{4, 2, 200}}},
        // The key moved from (5, 8) to (30, 6), past the gate at (26, 6) it opens.
        Unfair{"keybehindgate", {{5, 8, 0}, {30, 6, 162}}},
        // A shrine in the floor under (30, 8), on the only way along that floor.
        Unfair{"shrineonway", {{30, 7, 229}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The bot's recording of tomb01-3, played back by the driver under the same script line:
// the keys come from the recording alone (the bot's own are not let in) and the run ends on
// the same final line, every field equal.
TEST(Bot, ItsRecordingReplaysToTheSameEnd) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bot/replay/";
  fs::create_directories(out);
  const std::string rec = out + "tomb01-3.rec", log = out + "bot.out", replay = out + "replay.out";
  ASSERT_EQ(RunBot("--record '" + rec + "' 'Level\\tomb01-3'", log), 0) << Read(log);
  const std::string r = Read(log);
  const size_t at = r.find(",\"end\":");
  ASSERT_NE(at, std::string::npos) << r;
  const std::string end = r.substr(at + 7, r.rfind('}') - at - 7);
  std::ofstream(out + "script.txt") << "level 1 3\nwait 60\nbot within 40000\n";
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --draw-every 50 --replay '" +
                          rec + "' '" + out + "script.txt' > '" + replay + "' 2>/dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string again = Read(replay);
  while (!again.empty() && (again.back() == '\n' || again.back() == '\r')) again.pop_back();
  EXPECT_NE(end.find("\"state\":\"StateBonusTally\""), std::string::npos) << end;
  EXPECT_EQ(again, end);
}

}  // namespace

namespace {

// The shop's running-speed upgrade makes the hero walk about 8% faster: the bot, which
// steers by what it sees each step and measures his pace, still finishes world 1's levels
// it finishes at the normal pace, each to the tally alive.
TEST(Bot, FinishesWorld1WhenTheHeroWalksFaster) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bot/speedup/";
  fs::create_directories(out);
  std::ofstream script(out + "script.txt");
  for (int place = 1; place <= 4; ++place)
    script << "level 1 " << place << "\nwait 60\nset speedup 1\nbot within 40000\n"
           << "expect state == StateBonusTally\nexpect level == " << place << "\nexpect hearts > 0\n";
  script.close();
  const std::string log = out + "run.out";
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                          "/pelmora-autoplay' --size 320x240 --draw-every 50 --seed 1 '" + out + "script.txt' > '" + log +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(log);
  EXPECT_NE(Read(log).find("\"state\":\"StateBonusTally\",\"world\":1,\"level\":4,"), std::string::npos) << Read(log);
}

}  // namespace
