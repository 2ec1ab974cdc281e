#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/ini_file.h"
#include "game/core/language.h"
#include "game/core/sound_effects.h"
#include "game/cutscene/xscene_files.h"
#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs the driver with cutscenes on; returns its exit code and its output.
int RunDriver(const std::string& script, const std::string& name, std::string& out, const char* size = "512x384") {
  const std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/cutscenes/";
  fs::create_directories(dir);
  const std::string scriptPath = dir + name + ".txt", outPath = dir + name + ".out";
  std::ofstream(scriptPath) << script;
  const std::string cmd = std::string("ALSOFT_DRIVERS=null ") + PELMORA_BIN_DIR +
                          "/pelmora-autoplay --cutscenes --draw-every 10 --size " + size + " " + scriptPath + " > " +
                          outPath + " 2>&1";
  const int rc = std::system(cmd.c_str());
  out = Read(outPath);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Three frames of the scene playing now, `gap` steps apart, then Escape.
std::string Shots(const std::string& scene, int first, int gap) {
  const std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/cutscenes/";
  std::string s = "wait " + std::to_string(first) + "\n";
  for (int i = 1; i <= 3; ++i) {
    s += "expect state == StateCutscene\nshot " + dir + scene + "-" + std::to_string(i) + ".png\n";
    if (i < 3) s += "wait " + std::to_string(gap) + "\n";
  }
  return s;
}

class CutsceneE2E : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  }
};

// Start-up plays the logo to its end, then the intro (skipped with Escape after three
// frames of it), then the main menu.
TEST_F(CutsceneE2E, StartupPlaysLogoThenIntroThenMenu) {
  std::string out;
  const std::string script = Shots("logo", 40, 80) +
                             "wait 100\n" +  // the logo (5 s) ran out by itself

                             Shots("intro", 300, 600) +
                             "hold escape\nwait 12\nrelease escape\n"
                             "until StateMainMenu within 400\n";
  ASSERT_EQ(RunDriver(script, "startup", out), 0) << out;
}

// "NewGame" plays the first briefing, and the game goes on past it when it is skipped.
TEST_F(CutsceneE2E, NewGamePlaysTheBriefingAndGoesOn) {
  std::string out;
  const std::string script =
      // Escape is held over a drawn frame (the driver draws every tenth step); the logo
      // lets it through only after its first second.
      "wait 60\nhold escape\nwait 12\nrelease escape\n"
      "wait 60\nhold escape\nwait 12\nrelease escape\n"
      "until StateMainMenu within 600\n"
      "wait 30\nclick 500 250\nwait 30\nexpect state == StateGameMenu\n"
      "click 500 250\n"
      "until StateCutscene within 400\n" +
      Shots("vx2-briefing", 200, 400) +
      "hold escape\nwait 12\nrelease escape\n"
      "wait 20\n"
      "expect state != StateCutscene\n"
      "expect state != StateMainMenu\n";
  ASSERT_EQ(RunDriver(script, "newgame", out), 0) << out;
}

// The generated scenes as the player reads them: every model, texture and sound they name
// is in the data tree (the voices in both languages), every text has its German line, and
// each runs 20 to 60 seconds (the logo a few).
TEST(CutsceneFilesE2E, GeneratedScenesNameOnlyWhatTheDataTreeHolds) {
  platform::FileSystem files(PELMORA_BIN_DIR);
  IniFile de;
  ASSERT_TRUE(de.Load(files, "Ini\\Language_De.ini"));
  for (const char* scene : {"logo.scn", "intro.scn", "vx2-briefing.scn", "vx2-briefing2.scn", "vx2-briefing3.scn",
                            "VX-abspann.scn"}) {
    const std::string base = std::string("Data\\Cutscenes\\") + scene;
    std::string text;
    ASSERT_TRUE(files.ReadText(base, text)) << scene;
    XSceneScript script;
    ASSERT_TRUE(parse_scene_script(text, script)) << scene;
    if (std::string(scene) == "logo.scn") {
      EXPECT_LE(script.length, 8);
    } else {
      EXPECT_GE(script.length, 20) << scene;
      EXPECT_LE(script.length, 60) << scene;
    }
    for (const XSceneMeshLine& m : script.meshes) {
      EXPECT_TRUE(files.Exists("Data\\" + m.mesh)) << scene << ": " << m.mesh;
      EXPECT_TRUE(files.Exists("Data\\" + m.texture)) << scene << ": " << m.texture;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.ReadFile(base + ".pos", bytes));
    std::vector<TTimelist> lists;
    EXPECT_TRUE(read_timelists(bytes, script.meshes.size(), lists)) << scene;
    ASSERT_TRUE(files.ReadFile(base + ".sfx", bytes));
    std::array<TXSfxRec, kSfxRecords> sfx{};
    ASSERT_TRUE(read_sfx(bytes, sfx));
    int voices = 0;
    for (const TXSfxRec& r : sfx) {
      if (r.name.empty()) continue;
      EXPECT_TRUE(files.Exists("SoundFX\\" + r.name)) << scene << ": " << r.name;
      EXPECT_TRUE(files.Exists("SoundFX\\" + GameSound::language_file(r.name, 1))) << scene << ": " << r.name;
      voices += r.name.find("_en") != std::string::npos;
    }
    if (std::string(scene) != "logo.scn") {
      EXPECT_GE(voices, 2) << scene;
    }
    ASSERT_TRUE(files.ReadFile(base + ".txt", bytes));
    std::array<TXTextRec, kTextRecords> texts{};
    ASSERT_TRUE(read_texts(bytes, texts));
    for (const TXTextRec& r : texts) {
      if (!r.text.empty() && r.text != "Pelmora II") {
        EXPECT_TRUE(de.KeyExists("De", Language::key_for(r.text))) << scene << ": " << r.text;
      }
    }
  }
}

}  // namespace
