#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "game/level/editor_rules.h"

// The level editor played through pelmora-autoplay in a game folder of its own (the
// generated data linked in): a level built from nothing, saved and loaded through the file
// chooser, play-tested and then played as a user level; an autosave that outlives a killed
// game. Frames land in test-output/editor/.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Main menu -> EditLevel -> "Create a new level", size 31: the cursor stands at (1, 31).
// Then down to the lowest row (3, on the floor of row 2) and a start (2, 3), a treasure
// (4, 3), the exit (6, 3), a rope (8, 3) and a monster (14, 3), each by its scene and tile
// keys; saved with P as MYLEVEL, loaded with L, play-tested with F5 to the exit and back,
// then left and played through StartGame -> OwnLevel.
constexpr const char* kBuild =
    "menu\n"
    "wait 30\n"
    "click 500 370\n"
    "wait 20\n"
    "expect state == StateEditor\n"
    "shot editor/choice.png\n"
    "tap 1\n"
    "wait 3\n"
    "tap 2\n"
    "wait 3\n"
    "shot editor/size.png\n"
    "tap space\n"
    "wait 5\n"
    "expect editx == 1\n"
    "expect edity == 31\n"
    "hold down\n"
    "wait 248\n"
    "release down\n"
    "wait 20\n"
    "expect edity == 3\n"
    "hold right\n"
    "wait 4\n"
    "release right\n"
    "wait 10\n"
    "expect editx == 2\n"
    "# the start\n"
    "tap 3\n"
    "tap space\n"
    "wait 2\n"
    "hold right\n"
    "wait 12\n"
    "release right\n"
    "wait 12\n"
    "expect editx == 4\n"
    "# a treasure\n"
    "tap 3\n"
    "tap 1\n"
    "tap space\n"
    "wait 2\n"
    "hold right\n"
    "wait 12\n"
    "release right\n"
    "wait 12\n"
    "# the exit\n"
    "tap 3\n"
    "tap 3\n"
    "tap 3\n"
    "tap 3\n"
    "tap 1\n"
    "tap space\n"
    "wait 2\n"
    "hold right\n"
    "wait 12\n"
    "release right\n"
    "wait 12\n"
    "# a rope\n"
    "tap 3\n"
    "tap 1\n"
    "tap space\n"
    "wait 2\n"
    "hold right\n"
    "wait 50\n"
    "release right\n"
    "wait 12\n"
    "# a monster\n"
    "tap 3\n"
    "tap 1\n"
    "tap space\n"
    "wait 5\n"
    "expect editx == 14\n"
    "shot editor/editing.png\n"
    "expect editcheck == 1\n"
    "tap p\n"
    "wait 5\n"
    "expect state == StateFileChooser\n"
    "tap m\n"
    "tap y\n"
    "tap l\n"
    "tap e\n"
    "tap v\n"
    "tap e\n"
    "tap l\n"
    "tap return\n"
    "wait 5\n"
    "expect state == StateEditor\n"
    "tap l\n"
    "wait 5\n"
    "expect state == StateFileChooser\n"
    "tap m\n"
    "tap y\n"
    "tap l\n"
    "tap e\n"
    "tap v\n"
    "tap e\n"
    "tap l\n"
    "tap return\n"
    "wait 5\n"
    "expect state == StateEditor\n"
    "wait 30\n"
    "shot editor/reloaded.png\n"
    "expect editcheck == 1\n"
    "hold right\n"
    "wait 12\n"
    "release right\n"
    "wait 12\n"
    "expect editx == 3\n"
    "tap 63\n"
    "until StateAction within 200\n"
    "wait 60\n"
    "shot editor/playtest.png\n"
    "hold right\n"
    "wait 70\n"
    "release right\n"
    "wait 20\n"
    "hold right\n"
    "wait 45\n"
    "release right\n"
    "wait 20\n"
    "expect cell == 6 3\n"
    "hold down\n"
    "until StateEditor within 600\n"
    "release down\n"
    "wait 30\n"
    "expect editx == 3\n"
    "expect edity == 1\n"
    "expect editcheck == 1\n"
    "shot editor/back.png\n"
    "hold escape\n"
    "wait 5\n"
    "release escape\n"
    "wait 30\n"
    "expect state == StateMainMenu\n"
    "wait 30\n"
    "click 500 250\n"
    "wait 30\n"
    "expect state == StateGameMenu\n"
    "click 500 580\n"
    "wait 10\n"
    "expect state == StateFileChooser\n"
    "tap m\n"
    "tap y\n"
    "tap l\n"
    "tap e\n"
    "tap v\n"
    "tap e\n"
    "tap l\n"
    "tap return\n"
    "until StateAction within 300\n"
    "wait 60\n"
    "hold right\n"
    "wait 70\n"
    "release right\n"
    "wait 20\n"
    "hold right\n"
    "wait 45\n"
    "release right\n"
    "wait 20\n"
    "expect cell == 6 3\n"
    "hold down\n"
    "until StateBonusTally within 600\n"
    "shot editor/ownlevel.png\n"
    "expect state == StateBonusTally\n"
;

class Editor : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
    out = std::string(PELMORA_TEST_OUTPUT) + "/";
    fs::create_directories(out + "editor");
    data = out + "editor/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::remove_all(data);
    fs::create_directories(data + "userlevel");
    for (const char* d : {"Data", "Level", "SoundFX", "Musix", "viruzav.png"})
      fs::create_symlink(bin + "/" + d, data + d);
    fs::copy(bin + "/Ini", data + "Ini", fs::copy_options::recursive);
  }

  std::string Command(const std::string& name, const std::string& script, const std::string& options) {
    const std::string path = data + name + ".txt";
    std::ofstream(path) << script;
    return "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 exec '" + bin + "/pelmora-autoplay' --data '" +
           data + "' " + options + " '" + path + "' > '" + data + name + ".out' 2>&1";
  }

  // Runs a script to its end; its last JSON line.
  std::string Run(const std::string& name, const std::string& script, const std::string& options = "") {
    const int status = std::system(Command(name, script, options).c_str());
    const std::string text = Read(data + name + ".out");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ":\n" << text;
    const size_t at = text.rfind("{\"state\"");
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  std::string bin, out, data;
};

TEST_F(Editor, BuildSaveReloadPlaytestAndPlay) {
  // A smaller window: the clicks are in the layout's coordinates, and every pixel of a frame
  // costs time under the sanitizers.
  Run("build", kBuild, "--size 640x480");
  for (const char* ext : {"lev", "le1", "le3", "doo", "cfg"})
    EXPECT_TRUE(fs::exists(data + "userlevel/MYLEVEL." + ext)) << ext;
  // The play-test leaves no level of its own behind, and a saved level needs no autosave.
  EXPECT_FALSE(fs::exists(data + "userlevel/EDITOR-PLAYTEST.lev"));
  EXPECT_FALSE(fs::exists(data + editor::kAutosaveFile));
  // Saved through the chooser: marked as edited.
  const std::string le1 = Read(data + "userlevel/MYLEVEL.le1");
  ASSERT_EQ(le1.size(), 10000u);
  EXPECT_EQ(uint8_t(le1[99 * 100 + 99]), 99);
  const std::string lev = Read(data + "userlevel/MYLEVEL.lev");
  EXPECT_EQ(uint8_t(lev[2 * 100 + 3]), 255);   // the start
  EXPECT_EQ(uint8_t(lev[4 * 100 + 3]), 151);   // the treasure
  EXPECT_EQ(uint8_t(le1[6 * 100 + 3]), 221);   // the exit
  EXPECT_EQ(uint8_t(lev[8 * 100 + 3]), 1);     // the rope
  EXPECT_EQ(uint8_t(lev[14 * 100 + 3]), 50);   // the monster
}

// A level being edited, the game killed after the autosave minute; the next start offers
// it back on the editor's choice screen and "5" restores it, cursor and all.
TEST_F(Editor, AutosaveSurvivesAKilledGame) {
  const std::string edit =
      "menu\nwait 30\nclick 500 370\nwait 20\nexpect state == StateEditor\nexpect editoffer == 0\n"
      "tap 1\nwait 3\ntap 1\nwait 3\ntap space\nwait 5\n"
      "hold right\nwait 30\nrelease right\nwait 20\ntap 3\ntap space\nwait 5\n"
      "wait 3200\nwait 100000\n";
  const std::string cmd = Command("edit", edit, "--draw-every 50");
  const std::string side = data + editor::kAutosaveFile;
  // The driver replaces its subshell (exec), so $! is the game itself, killed by its id.
  const std::string shell = "(" + cmd + ") & pid=$!; for i in $(seq 1 900); do [ -f '" + side +
                            "' ] && break; sleep 0.2; done; sleep 0.5; kill -9 $pid; wait $pid; true";
  const std::string script = data + "kill.sh";
  std::ofstream(script) << shell << "\n";
  std::system(("bash '" + script + "'").c_str());
  ASSERT_TRUE(fs::exists(side)) << Read(data + "edit.out");

  const std::string back = Run("restore",
                               "menu\nwait 30\nclick 500 370\nwait 20\nexpect state == StateEditor\n"
                               "expect editoffer == 1\nshot editor/autosave-offer.png\ntap 5\nwait 10\n"
                               "expect state == StateEditor\nexpect editx == 5\nexpect edity == 21\n"
                               "wait 20\nshot editor/autosave-restored.png\n"
                               // The fill menu, its torches run, and back to the tiles.
                               "tap x\nwait 5\nshot editor/fillmenu.png\ntap 3\nwait 5\n"
                               "hold escape\nwait 5\nrelease escape\nwait 5\nexpect state == StateEditor\n"
                               "shot editor/torches.png\n");
  EXPECT_NE(back.find("\"editoffer\":0"), std::string::npos) << back;
}

}  // namespace
