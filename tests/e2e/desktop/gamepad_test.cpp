#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A gamepad in the real game (a virtual one, through pelmora-autoplay): plugged in on the
// main menu it drives the pointer and clicks, in a level its stick walks the hero, and
// pulled out it pauses the round.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Gamepad : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    out = std::string(PELMORA_TEST_OUTPUT) + "/desktop/";
    data = out + "gamepad/";
    fs::remove_all(data);
    fs::create_directories(data + "userlevel");
    for (const char* d : {"Data", "Level", "SoundFX", "Musix"}) fs::create_symlink(bin + "/" + d, data + d);
    fs::copy(bin + "/Ini", data + "Ini", fs::copy_options::recursive);
    // The player wants his pad.
    std::string ini = Read(data + "Ini/Game.ini");
    const size_t at = ini.find("Joystick=0");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, 10, "Joystick=1");
    std::ofstream(data + "Ini/Game.ini", std::ios::binary) << ini;
  }

  int Run(const std::string& name, const std::string& script, std::string& text) {
    const std::string path = data + name + ".txt", log = data + name + ".out";
    std::ofstream(path) << script;
    const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + data + "' --size 512x384 --draw-every 4 '" + path +
                            "' > '" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    text = Read(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string bin, out, data;
};

}  // namespace

TEST_F(Gamepad, DrivesTheMenuWalksTheHeroAndPausesWhenPulledOut) {
  std::string text;
  EXPECT_EQ(Run("menu",
                "menu\n"
                "pad attach\n"
                "wait 30\n"
                "click 10 10\n"        // the pointer to the top left, where nothing is
                "pad axis 1 32767\n"   // stick down: 12 layout units a tick
                "wait 45\n"
                "pad axis 1 0\n"
                "pad axis 0 32767\n"   // then right
                "wait 40\n"
                "pad axis 0 0\n"
                "pad button 0 1\n"     // A clicks: Extras
                "pad button 0 0\n"
                "wait 30\n"
                "expect state == StateExtras\n",
                text),
            0)
      << text;

  EXPECT_EQ(Run("level",
                "level 1 1\n"
                "pad attach\n"
                "wait 200\n"
                "expect x < 3\n"
                "pad axis 0 32767\n"   // walk right
                "wait 60\n"
                "pad axis 0 0\n"
                "wait 5\n"
                "expect x > 3.5\n"
                "expect state == StateAction\n"
                "pad detach\n"         // pulled out
                "wait 2\n"
                "expect state == StatePause\n",
                text),
            0)
      << text;
}
