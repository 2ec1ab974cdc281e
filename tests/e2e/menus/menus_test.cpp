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

struct MenuRun {
  const char* size;
  bool intoLevel;  // also a level, the pause in both forms and the game's end
  friend void PrintTo(const MenuRun& r, std::ostream* os) { *os << r.size; }
};

// The real game through the autoplay driver, from start-up to quitting by the menu, with
// a picture of each screen. The menus run at two window sizes; the level and its pauses
// at one, as every step of a level under the sanitizers is slow.
class MenusE2E : public ::testing::TestWithParam<MenuRun> {};

TEST_P(MenusE2E, ThroughTheMenusAndQuit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  const MenuRun run = GetParam();
  const std::string size = run.size;
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/menus/" + size + "/";
  fs::remove_all(out);
  fs::create_directories(out);
  // Clicks are in the virtual 1024 x 768 layout. Buttons fly in from the top-left corner
  // at 1000 units a second, and where they overlap the first wins, so each click waits
  // until its button is under it and sits where only that button reaches.
  std::string script =
      "menu\n"
      "expect state == StateMainMenu\n"
      "wait 30\n"
      "shot " + out + "main_menu.png\n"
      "click 500 560\n"   // Extras
      "wait 30\n"
      "expect state == StateExtras\n"
      "shot " + out + "extras.png\n"
      "click 500 250\n"   // Options
      "wait 2\n"
      "expect state == StateOptions\n"
      "click 640 265\n"   // the ambient light slider to 75
      "wait 28\n"
      "shot " + out + "options.png\n"
      "click 110 660\n"   // MainMenu
      "wait 15\n"
      "expect state == StateMainMenu\n"
      "click 500 250\n"   // StartGame
      "wait 30\n"
      "expect state == StateGameMenu\n"
      "shot " + out + "game_menu.png\n";
  if (run.intoLevel)
    script +=
        "click 500 250\n" +  // NewGame: the briefing, the name prompt and world 1's run
        Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/challenge/newgame_to_level1.txt") +
        "until StateAction within 2000\n"
        "wait 150\n"        // the hero steps in before he listens to keys
        "tap p\n"
        "expect state == StatePause\n"
        "shot " + out + "pause.png\n"
        "tap p\n"
        "expect state == StateAction\n"
        "wait 60\n"         // the quit key counts from the round's third second
        "tap escape\n"      // asks first
        "expect state == StatePauseQuit\n"
        "shot " + out + "pause_quit.png\n"
        "tap escape\n"      // and ends the game: its results, then a new demo level
        "until StateResults within 300\n"
        "wait 60\n"
        "tap escape\n"
        "until StateMainMenu within 300\n";
  else
    script += "click 500 650\n"  // MainMenu
              "wait 15\n"
              "expect state == StateMainMenu\n";
  script +=
      "wait 30\n"
      "click 500 650\n"   // QuitGame
      "wait 10\n"
      // Never reached when the game closed: the driver stops when the window does.
      "expect steps < 0\n";
  const std::string path = out + "script.txt";
  std::ofstream(path) << script;
  // The menus take their clicks in the update steps, so a frame every fourth step shows
  // them all; the pause screen of the level run reads its keys while drawing.
  const std::string every = run.intoLevel ? "" : "--draw-every 4 ";
  const std::string game = e2e::OwnGameFolder(out + "game");
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --data '" + game + "' " + every +
                          "--size " + size + " '" + path + "' > '" + out + "stdout.txt' 2> '" + out + "stderr.txt'";
  const int status = std::system(cmd.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_EQ(code, 0) << Read(out + "stderr.txt") << Read(out + "stdout.txt");
  EXPECT_NE(Read(out + "stdout.txt").find("\"state\":\"StateMainMenu\""), std::string::npos);
  for (const char* shot : {"main_menu", "extras", "options", "game_menu"})
    EXPECT_TRUE(fs::exists(out + shot + ".png")) << shot;
  if (run.intoLevel) {
    for (const char* shot : {"pause", "pause_quit"}) EXPECT_TRUE(fs::exists(out + shot + ".png")) << shot;
  }
}

// A square-ish and a wide window, both small: the menus lay out in a virtual 1024 x 768
// whatever the size, and every pixel of the demo level behind them is lit per pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, MenusE2E, ::testing::Values(MenuRun{"640x480", true}, MenuRun{"854x480", false}),
                         [](const auto& info) { return std::string("w") + info.param.size; });

}  // namespace
