#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// From start-up through the main and game menus to the click on "NewGame".
const char* kToNewGame =
    "menu\n"
    "wait 60\n"
    "click 500 250\n"  // StartGame
    "wait 30\n"
    "expect state == StateGameMenu\n"
    "click 500 250\n";  // NewGame: its briefing, then the name prompt over world 1's run

struct GameRun {
  int code = -1;
  std::string out, stdout_, stderr_;
};

GameRun Play(const std::string& name, const std::string& script) {
  GameRun r;
  r.out = std::string(PELMORA_TEST_OUTPUT) + "/challenge/" + name + "/";
  fs::remove_all(r.out);
  fs::create_directories(r.out);
  const std::string path = r.out + "script.txt";
  std::ofstream(path) << script;
  const std::string game = e2e::OwnGameFolder(r.out + "game");
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + std::string(PELMORA_BIN_DIR) +
                          "/pelmora-autoplay' --data '" + game + "' --seed 1 --size 640x480 --draw-every 4 '" + path + "' > '" + r.out +
                          "stdout.txt' 2> '" + r.out + "stderr.txt'";
  const int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.stdout_ = Read(r.out + "stdout.txt");
  r.stderr_ = Read(r.out + "stderr.txt");
  return r;
}

// A new game's run played from the prompt to world 1's first tomb: the name typed (upper
// case, whatever the keys), the start prompt waiting for fire, a treasure taken on the
// way, a stone rolling at the runner, and the round of level 1 after it.
TEST(ChallengeE2E, NewGameRunsIntoTheFirstTomb) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/challenge/newgame/";
  const std::string script = std::string(kToNewGame) +
                             "until StateNameEntry within 2000\n"
                             "wait 60\n"
                             "tap 14\ntap 14\ntap 14\ntap 14\ntap 14\ntap 14\ntap 14\ntap 14\n"
                             "tap z\ntap 7\ntap 12\ntap q\n"  // Z, 7, "-", Q
                             "wait 10\n"
                             "shot " + out + "prompt.png\n"
                             "tap return\n"
                             "expect state == StateChallenge\n"
                             "wait 40\n"
                             "expect z > 40\n"  // the prompt holds the runner at the start
                             "shot " + out + "start.png\n"
                             "challenge until stones >= 1 within 600\n"
                             "challenge until z <= 30 within 600\n"
                             "shot " + out + "run.png\n"
                             "challenge until stones >= 1 within 600\n"
                             "challenge within 90\n"  // it drops in at the far end and rolls closer
                             "shot " + out + "stone.png\n"
                             "challenge within 3000\n"
                             "until StateAction within 2000\n"
                             "expect level == 1\n"
                             "expect score >= 50\n"
                             "wait 150\n"
                             "expect state == StateAction\n"
                             "expect level == 1\n";
  const GameRun r = Play("newgame", script);
  EXPECT_EQ(r.code, 0) << r.stderr_ << r.stdout_;
  for (const char* shot : {"prompt", "start", "run", "stone"}) EXPECT_TRUE(fs::exists(out + shot + ".png")) << shot;
}

// The snippet other tests use after their click on "NewGame" reaches level 1.
TEST(ChallengeE2E, SnippetTakesNewGameToLevel1) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string snippet = Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/challenge/newgame_to_level1.txt");
  ASSERT_FALSE(snippet.empty());
  const GameRun r = Play("snippet", std::string(kToNewGame) + snippet + "wait 100\nexpect state == StateAction\n");
  EXPECT_EQ(r.code, 0) << r.stderr_ << r.stdout_;
}

// A runner who loses his last heart on the track ends in game over, not in the tomb.
TEST(ChallengeE2E, LosingTheHeartsEndsTheGame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string script = std::string(kToNewGame) +
                             "until StateNameEntry within 2000\n"
                             "wait 60\n"
                             "tap return\n"
                             "set hearts 1\n"
                             "challenge seek within 3000\n"
                             "until StateGameOver within 1000\n"
                             "expect hearts <= 0\n";
  const GameRun r = Play("gameover", script);
  EXPECT_EQ(r.code, 0) << r.stderr_ << r.stdout_;
}

}  // namespace
