#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/game.h"
#include "game/core/ini_file.h"
#include "game/scores/local_scores.h"
#include "game/scores/saved_game.h"

// Saved games, the file chooser, the end of a game and the high scores, played through
// pelmora-autoplay in a game folder of their own (the generated data linked in), so the
// files the game writes are this test's alone. Frames land in test-output/scores/.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The value of a number field in the driver's last JSON line.
int Field(const std::string& json, const std::string& name) {
  const size_t at = json.rfind("\"" + name + "\":");
  return at == std::string::npos ? -9999 : std::atoi(json.c_str() + at + name.size() + 3);
}

class Saves : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
    out = std::string(PELMORA_TEST_OUTPUT) + "/scores/";
    fs::create_directories(out);
    data = out + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::remove_all(data);
    fs::create_directories(data + "userlevel");
    for (const char* d : {"Data", "Level", "SoundFX", "Musix", "viruzav.png"})
      fs::create_symlink(bin + "/" + d, data + d);
    fs::copy(bin + "/Ini", data + "Ini", fs::copy_options::recursive);
    // A user level of our own (world 1's second tomb under another name), and a folder
    // whose name looks like a saved game.
    for (const char* ext : {"lev", "le1", "le3", "doo", "cfg"})
      fs::copy_file(bin + "/Level/tomb01-2." + ext, data + "userlevel/mine." + ext);
    fs::create_directories(data + "folder.sav");
  }

  // Runs a script; its last JSON line.
  std::string Run(const std::string& name, const std::string& script, const std::string& options,
                  bool mustPass = true) {
    const std::string path = data + name + ".txt", log = data + name + ".out";
    std::ofstream(path) << script;
    const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + data + "' " + options + " '" + path + "' > '" + log +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string text = Read(log);
    if (mustPass) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ":\n" << text;
    }
    const size_t at = text.rfind("{\"state\"");
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  std::string Lastgame() const {
    platform::FileSystem files(data);
    return ini::ReadString(files, "Stats.ini", "Pelmora2", "Lastgame", "<none>");
  }

  std::string bin, out, data;
};

// From the main menu to the game menu; buttons fly in from the corner, so each click
// waits until its button is there, and clicks where only that button reaches.
constexpr const char* kToGameMenu =
    "menu\n"
    "wait 30\n"
    "click 500 250\n"  // StartGame
    "wait 30\n"
    "expect state == StateGameMenu\n";
// Buttons of the game menu: Continue, LoadGame, OwnLevel.
constexpr const char* kContinue = "click 500 400\n";
constexpr const char* kLoadGame = "click 500 490\n";
constexpr const char* kOwnLevel = "click 500 580\n";
// Escape held for a few steps: screens drawn only every 20th step still see it, and the
// main menu it leads to quits on Escape only after a second.
constexpr const char* kEscape = "hold escape\nwait 25\nrelease escape\n";

// A new game's first level to the tally, and level 2 begins: the game is saved. A second
// run's Continue starts level 2 with the same score.
TEST_F(Saves, ANewGameSavedAtLevelTwoContinuesInTheNextRun) {
  const std::string level1 = Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/tomb01-1.txt");
  ASSERT_FALSE(level1.empty());
  const std::string first = Run("first", level1 + "until StateAction within 3000\nexpect level == 2\n",
                                "--size 320x240 --seed 1 --draw-every 20");
  const int score = Field(first, "score");
  EXPECT_GT(score, 100) << first;
  EXPECT_EQ(Read(data + "Player 1.sav").size(), 48u);
  EXPECT_EQ(Lastgame(), "Player 1");
  {
    const std::string b = Read(data + "Player 1.sav");
    const auto g = decode_savedgame(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->level, 2);
  }

  const std::string second =
      Run("second",
          std::string(kToGameMenu) + "shot " + out + "game_menu_continue.png\n" + kContinue +
              "until StateAction within 600\n"
              "expect level == 2\n"
              "expect world == 1\n"
              "expect score == " + std::to_string(score) + "\n",
          "--size 640x480 --draw-every 4");
  EXPECT_EQ(Field(second, "level"), 2) << second;
}

// A stored game: "LoadGame" lists it (and neither the folder nor anything else) and loads
// it; the game ended from the pause enters the table, shows the results, and the
// high-score screen lists it. Continued, the game is lost on level 2 (the moves of
// world 1's second play-through, with one heart) and its entry rises in place. "OwnLevel" plays a user level and leaves "Lastgame" alone;
// "Continue" with its saved game gone goes back to the main menu.
TEST_F(Saves, LoadGameEndOfGameHighScoresAndOwnLevel) {
  SavedGame g;
  g.score = 48611 + 2500;  // the score keeps its offset
  g.hearts = 1;
  g.level = 2;
  g.bullets = 4;
  g.rockets = 1;
  g.maxhearts = 1;  // one hit ends the game
  g.maxammo = 8;
  g.maxrockets = 2;
  g.rank = 1;
  const auto bytes = encode_savedgame(g);
  std::ofstream(data + "INDY.sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 48);

  const std::string loaded =
      Run("loadgame",
          std::string(kToGameMenu) + kLoadGame +
              "wait 30\n"
              "expect state == StateFileChooser\n"
              "click 25 112\n"  // the first name
              "wait 2\n"
              "shot " + out + "chooser_savegames.png\n"
              "click 450 660\n"  // Done
              "until StateAction within 600\n"
              "expect level == 2\n"
              "expect score == 2500\n"
              "expect hearts == 1\n"
              "wait 150\n"
              "tap escape\n"
              "expect state == StatePauseQuit\n"
              "tap escape\n"
              "until StateResults within 300\n"
              "wait 40\n"
              "shot " + out + "results.png\n" + kEscape +
              "until StateMainMenu within 300\n"
              "wait 40\n"
              "click 500 470\n"  // Highscores
              "wait 40\n"
              "expect state == StateHighscores\n"
              "shot " + out + "highscores.png\n" + kEscape +
              "wait 10\n"
              "expect state == StateMainMenu\n",
          // Every frame drawn (the pause screen reads its keys while drawing), so a small one.
          "--size 640x480");
  EXPECT_EQ(Field(loaded, "score"), 2500);
  {
    const std::string b = Read(data + "Pelmora.HSC");
    const auto t = decode_scoretable(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[0].name, "INDY");
    EXPECT_EQ((*t)[0].score, 2500);
    EXPECT_EQ((*t)[0].level, 2);
    EXPECT_EQ((*t)[9].score, 200) << "the last built-in entry dropped out";
  }
  EXPECT_EQ(Lastgame(), "INDY") << "leaving the results of level 2 records the game";

  std::string moves;
  {
    std::istringstream level2(Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/tomb01-2.txt"));
    // Its first 1500 steps and the keys pressed next take the hero into the hit that ends
    // this game (on the footbridge hall's floor, about 1540 steps in).
    int steps = 0;
    for (std::string line; std::getline(level2, line);) {
      const bool wait = line.rfind("wait", 0) == 0;
      if (wait && steps >= 1500) break;
      if (wait) steps += std::atoi(line.c_str() + 5);
      if (wait || line.rfind("hold", 0) == 0 || line.rfind("release", 0) == 0 || line.rfind("tap", 0) == 0)
        moves += line + "\n";
    }
    moves += "until StateGameOver within 1500\n";
  }
  ASSERT_FALSE(moves.empty());
  const std::string lost = Run("lost",
                               std::string(kToGameMenu) + kContinue +
                                   "until StateAction within 600\n"
                                   "expect hearts == 1\n" + moves +
                                   "expect state == StateGameOver\n"
                                   "until StateResults within 600\n"
                                   "wait 40\n"
                                   "shot " + out + "results_lost.png\n" + kEscape +
                                   "until StateMainMenu within 300\n"
                                   "wait 40\n"
                                   "click 500 470\n"
                                   "wait 40\n"
                                   "expect state == StateHighscores\n",
                               "--size 320x240 --seed 1 --draw-every 20");
  const int lostScore = Field(lost, "score");
  EXPECT_GE(lostScore, 2500) << lost;
  {
    const std::string b = Read(data + "Pelmora.HSC");
    const auto t = decode_scoretable(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[0].name, "INDY");
    EXPECT_EQ((*t)[0].score, lostScore);
    EXPECT_NE((*t)[1].name, "INDY") << "one entry per name";
  }

  const std::string own = Run("ownlevel",
                              std::string(kToGameMenu) + kOwnLevel +
                                  "wait 30\n"
                                  "expect state == StateFileChooser\n"
                                  "click 25 112\n"
                                  "wait 2\n"
                                  "shot " + out + "chooser_userlevels.png\n"
                                  "click 450 660\n"
                                  "until StateAction within 600\n"
                                  "expect level == 0\n"
                                  "wait 20\n"
                                  "shot " + out + "ownlevel.png\n",
                              "--size 640x480 --draw-every 4");
  EXPECT_GT(Field(own, "monsters"), 0) << own;
  EXPECT_EQ(Lastgame(), "INDY");

  fs::remove(data + "INDY.sav");
  Run("continue_missing",
      std::string(kToGameMenu) + kContinue +
          "wait 20\n"
          "expect state == StateMainMenu\n",
      "--size 640x480 --draw-every 4");
  EXPECT_NE(Read(data + "Errorlog.txt").find("Error loading saved game"), std::string::npos);
}

}  // namespace
