/*
 * Runs pelmora-autoplay as a separate process on short scripts and checks its exit code, its
 * output and the files it leaves. SetUp prepares an emptied folder with its own game data and
 * saves a small level there through the game's own code; the scripts load that level by name. Play
 * writes the script, runs the driver and returns what it printed, so one test can run it several
 * times and compare.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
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

struct PlayResult {
  int code = -1;
  std::string out, err;
};

// Runs pelmora-autoplay on a script written to the test's folder.
class Autoplay : public ::testing::Test {
protected:
  // Without a display the tests are skipped, but a missing program fails them. The folder is named
  // after the test and emptied first, so a picture or recording found later comes from this run.
  // The level is written last because it needs the game folder.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = std::string(PELMORA_BIN_DIR);
    ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    out = std::string(PELMORA_TEST_OUTPUT) + "/autoplay/" + info->name() + "/";
    fs::remove_all(out);
    fs::create_directories(out);
    game = e2e::OwnGameFolder(out + "game");
    WriteFixtureLevel();
  }

  // One floor: the start at (2, 5), the exit door at (8, 5), a wall behind it.
  void WriteFixtureLevel() {
    Game g(game);
    for (int x = 0; x <= 10; ++x) g.level.levelmitte.set(x, 4, 200);
    for (int y = 5; y <= 6; ++y) {
      g.level.levelmitte.set(0, y, 200);
      g.level.levelmitte.set(9, y, 200);
    }
    g.level.levelmitte.set(2, 5, 255);
    g.level.levelmitte.set(5, 5, 151);
    g.level.levelvorne.set(8, 5, 221);
    for (int x = 0; x <= 10; ++x)
      for (int y = 4; y <= 6; ++y) g.level.levelhinten.set(x, y, 200);
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_walk").loaded);
  }

  // `extra` goes into the shell command as it stands, so callers quote the paths in it themselves.
  // Each call overwrites the script and both output files, which is why their text is copied into
  // the result.
  PlayResult Play(const std::string& script, const std::string& extra = "") {
    const std::string path = out + "script.txt";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the driver starts.
    std::ofstream(path) << script;
    // A small window: what these runs check does not depend on its size, and under the
    // sanitizers every pixel a step draws costs time (the lit level is most of a step).
    const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --data '" + game + "' --size 320x240 " +
                            extra + " '" +
                            path + "' > '" + out + "stdout.txt' 2> '" + out + "stderr.txt'";
    const int status = std::system(cmd.c_str());
    PlayResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out + "stdout.txt");
    r.err = Read(out + "stderr.txt");
    return r;
  }

  // A file that can't be opened gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  std::string bin, out, game;
};

TEST_F(Autoplay, EntersALevelAndReportsItsFields) {
  const PlayResult r = Play("# enter the fixture and look\n"
                     "userlevel e2e_walk\n"
                     "wait 10\n"
                     "shot " + out + "level.png\n"
                     "expect state == StateAction\n"
                     "expect cell == 2 5\n"
                     "expect level == 0\n"
                     "expect hearts == 4\n"
                     "expect steps >= 10\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"state\":\"StateAction\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"cell\":[2,5]"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(out + "level.png"));
}

TEST_F(Autoplay, ExitCodesNameTheFailingLine) {
  // An `expect` or `until` that isn't met must give code 1, an unknown command or field code 2.
  PlayResult r = Play("userlevel e2e_walk\nexpect hearts == 99\nexpect state == StateAction\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  r = Play("userlevel e2e_walk\njump around\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  r = Play("expect colour == 3\n");
  EXPECT_EQ(r.code, 2) << r.err;
  r = Play("userlevel e2e_walk\nuntil StateBonusTally within 20\n");
  EXPECT_EQ(r.code, 1);
}

// Input recorded with its seed plays back to the same final line, step for step.
TEST_F(Autoplay, ARecordingReplaysToTheSameLine) {
  const std::string script = "userlevel e2e_walk\nhold right\nwait 40\ntap space\nrelease right\nwait 30\n";
  const PlayResult first = Play(script, "--seed 11 --record '" + out + "run.rec'");
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_NE(Read(out + "run.rec").find("seed 11"), std::string::npos);
  // No seed is passed this time; it has to come from the recording.
  const PlayResult again = Play(script, "--replay '" + out + "run.rec' --trace '" + out + "trace.txt'");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  // Two empty outputs would also compare equal, so this makes sure a result was printed.
  EXPECT_NE(again.out.find("\"steps\":"), std::string::npos);
  const std::string trace = Read(out + "trace.txt");
  // The waits alone make 40 + 30 = 70 steps, and the trace must have at least that many lines.
  EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 70);
}

// The hero walks to the exit, goes through it and the tally follows; the same run played
// back from its recording ends on the same line.
TEST_F(Autoplay, WalksToTheExitAndARecordingReplaysIt) {
  // The walk from x = 2 to x = 8 needs no exact timing: the wall at x = 9 stops the hero, so
  // surplus steps of the 300 do no harm. Down is then held at the door until the tally state
  // comes.
  const std::string script = "userlevel e2e_walk\n"
                             "wait 5\n"
                             "shot " + out + "start.png\n"
                             "hold right\n"
                             "wait 300\n"
                             "release right\n"
                             "shot " + out + "at_exit.png\n"
                             "expect cell == 8 5\n"
                             "hold down\n"
                             "until StateBonusTally within 600\n"
                             "release down\n";
  const PlayResult first = Play(script, "--seed 7 --record '" + out + "run.rec'");
  ASSERT_EQ(first.code, 0) << first.err << first.out;
  EXPECT_NE(first.out.find("\"state\":\"StateBonusTally\""), std::string::npos);
  const PlayResult again = Play(script, "--replay '" + out + "run.rec'");
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
}

}  // namespace
