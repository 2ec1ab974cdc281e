#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(CutsceneFilesE2E, EveryGeneratedSceneIsThereWithItsCompanions) {
  for (const char* scene : {"logo.scn", "intro.scn", "vx2-briefing.scn", "vx2-briefing2.scn", "vx2-briefing3.scn",
                            "VX-abspann.scn"})
    for (const char* ext : {"", ".pos", ".cam", ".sfx", ".txt", ".par"})
      EXPECT_TRUE(fs::exists(std::string(PELMORA_BIN_DIR) + "/Data/Cutscenes/" + scene + ext)) << scene << ext;
}

}  // namespace
