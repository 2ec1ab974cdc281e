#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// The levels the bot finishes today, each to the tally alive with what its gate asked for.
class BotFinishes : public testing::TestWithParam<const char*> {};

TEST_P(BotFinishes, ToTheTallyAliveAndRecordsTheRun) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string name = GetParam();
  const int world = name[5] - '0', place = name[7] - '0';
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bot/";
  fs::create_directories(out);
  const std::string log = out + name + ".out", rec = out + name + ".rec";
  fs::remove(rec);
  EXPECT_EQ(RunBot("--seed 1 --record '" + rec + "' 'Level\\" + name + "'", log), 0) << Read(log);
  const std::string r = Read(log);
  EXPECT_NE(r.find("\"finished\":true"), std::string::npos) << r;
  EXPECT_NE(r.find("\"state\":\"StateBonusTally\",\"world\":" + std::to_string(world) +
                   ",\"level\":" + std::to_string((world - 1) * 5 + place) + ","),
            std::string::npos)
      << r;
  EXPECT_NE(r.find(place == 3 ? "\"rune\":true" : "\"key\":true"), std::string::npos) << r;
  EXPECT_EQ(r.find("\"hearts\":0,"), std::string::npos) << r;
  EXPECT_TRUE(fs::exists(rec));
}

INSTANTIATE_TEST_SUITE_P(Levels, BotFinishes,
                         testing::Values("tomb01-1", "tomb01-2", "tomb01-3", "tomb02-1", "tomb02-5"),
                         [](const auto& info) {
                           std::string n = info.param;
                           n[6] = '_';
                           return n;
                         });

// Tomb01-1 with a wall beside its exit: the checker refuses it and the bot stops, naming
// where it stood and where it could not get to.
TEST(Bot, GivesUpOnAWalledOffExit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"})
    fs::copy_file(bin + "/Level/tomb01-1" + ext, bin + "/userlevel/bot_walled" + ext, fs::copy_options::overwrite_existing);
  {
    // The exit is at (3, 2), reached only from its right: wall (4, 2) (byte x * 100 + y).
    std::fstream lev(bin + "/userlevel/bot_walled.lev", std::ios::in | std::ios::out | std::ios::binary);
    lev.seekp(4 * 100 + 2);
    lev.put(char(200));
  }
  const levelcheck::Report check = levelcheck::CheckLevelFiles(bin, "userlevel\\bot_walled", 1, 1);
  ASSERT_FALSE(check.ok());
  EXPECT_NE(check.Text().find("reach"), std::string::npos) << check.Text();

  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bot/";
  fs::create_directories(out);
  const std::string log = out + "walled.out";
  EXPECT_EQ(RunBot("'userlevel\\bot_walled'", log), 1) << Read(log);
  const std::string r = Read(log);
  EXPECT_NE(r.find("\"finished\":false"), std::string::npos) << r;
  EXPECT_NE(r.find("no way from"), std::string::npos) << r;
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"}) fs::remove(bin + "/userlevel/bot_walled" + ext);
}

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
