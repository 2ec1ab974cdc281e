#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_folder.h"

// The options' graphics page, played through the menus with pelmora-autoplay in a game
// folder of its own: the values clicked are written to "Game.ini" (every other line as it
// was) and the next start runs with them.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string b = Read(path);
  if (b.size() < 24) return {0, 0};
  auto be = [&](size_t at) {
    return int((uint8_t(b[at]) << 24) | (uint8_t(b[at + 1]) << 16) | (uint8_t(b[at + 2]) << 8) | uint8_t(b[at + 3]));
  };
  return {be(16), be(20)};
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

class GraphicsOptions : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    out = std::string(PELMORA_TEST_OUTPUT) + "/desktop/";
    data = e2e::OwnGameFolder(out + "graphics");
  }

  void Run(const std::string& name, const std::string& script, const std::string& options) {
    const std::string path = data + name + ".txt", log = data + name + ".out";
    std::ofstream(path) << script;
    const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + data + "' " + options + " '" + path + "' > '" + log +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ":\n" << Read(log);
  }

  std::string bin, out, data;
};

constexpr const char* kToGraphics =
    "menu\n"
    "wait 30\n"
    "click 500 560\n"  // Extras
    "wait 30\n"
    "click 500 250\n"  // Options
    "wait 60\n"        // the buttons fly in from the corner
    "expect state == StateOptions\n"
    "click 860 190\n"  // Graphics
    "wait 2\n";

}  // namespace

TEST_F(GraphicsOptions, ChosenValuesAreSavedAndTheNextStartUsesThem) {
  const std::string before = Read(data + "Ini/Game.ini");
  std::string script = kToGraphics;
  script += "shot " + out + "graphics_page.png\n";
  for (int i = 0; i < 7; ++i) script += "click 610 260\n";  // Resolution: round the list to 800x600
  script +=
      "click 610 356\n"  // Render scale: auto, 50
      "click 610 356\n"  // 60
      "expect renderscale == 60\n"
      "click 610 452\n"  // Particles off
      "click 610 500\n"  // Show frame rate on
      "click 512 540\n"  // Brightness 50
      "wait 2\n";
  script += "shot " + out + "graphics_changed.png\n";
  script +=
      "click 710 660\n"  // Save settings
      "wait 2\n";
  Run("change", script, "--size 1024x768");

  std::string expected = before;
  Replace(expected, "Resolution=1024x768\r\n", "Resolution=800x600\r\n");
  Replace(expected, "FPS=0\r\n", "FPS=1\r\n");
  Replace(expected, "Particles=1\r\n", "Particles=0\r\n");
  Replace(expected, "Brightness=90\r\n", "Brightness=50\r\nRenderScale=60\r\n");
  EXPECT_EQ(Read(data + "Ini/Game.ini"), expected) << "only the changed options may change";

  // The next start: the window at the saved resolution, the scene at the saved scale.
  std::string again = kToGraphics;
  again += "expect renderscale == 60\nshot " + out + "graphics_restarted.png\n";
  Run("restart", again, "--size game");
  EXPECT_EQ(PngSize(out + "graphics_restarted.png"), std::make_pair(800, 600));
}
