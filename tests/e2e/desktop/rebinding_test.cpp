#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A key rebound on the options screen's key page: written to "Game.ini" with every other
// byte as it was, and in force at the next start. Played through pelmora-autoplay in a
// game folder of its own.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

double Number(const std::string& json, const std::string& name) {
  const size_t at = json.rfind("\"" + name + "\":");
  return at == std::string::npos ? -9999 : std::atof(json.c_str() + at + name.size() + 3);
}

class Rebinding : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    out = std::string(PELMORA_TEST_OUTPUT) + "/desktop/";
    data = out + "rebinding/";
    fs::remove_all(data);
    fs::create_directories(data + "userlevel");
    for (const char* d : {"Data", "Level", "SoundFX", "Musix"}) fs::create_symlink(bin + "/" + d, data + d);
    fs::copy(bin + "/Ini", data + "Ini", fs::copy_options::recursive);
  }

  std::string Run(const std::string& name, const std::string& script, const std::string& options) {
    const std::string path = data + name + ".txt", log = data + name + ".out";
    std::ofstream(path) << script;
    const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + data + "' " + options + " '" + path + "' > '" + log +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string text = Read(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ":\n" << text;
    const size_t at = text.rfind("{\"state\"");
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  std::string bin, out, data;
};

// The walk used to see whether Q moves the hero right.
constexpr const char* kWalk =
    "level 1 1\n"
    "wait 200\n"
    "hold q\n"
    "wait 100\n"
    "release q\n"
    "wait 5\n";

}  // namespace

TEST_F(Rebinding, ARebindingSurvivesARestartAndLeavesTheRestOfGameIniAlone) {
  const std::string before = Read(data + "Ini/Game.ini");
  ASSERT_NE(before.find("RIGHT2=68\r\n"), std::string::npos);
  const std::string unbound = Run("unbound", kWalk, "--size 320x240 --seed 1 --draw-every 10");

  Run("rebind",
      "menu\n"
      "wait 30\n"
      "click 500 560\n"  // Extras
      "wait 30\n"
      "click 500 250\n"  // Options
      "wait 60\n"  // the buttons fly in from the corner
      "expect state == StateOptions\n"
      "click 140 200\n"  // Keys
      "wait 2\n"
      "click 780 404\n"  // Right, second binding
      "wait 2\n"
      "shot " + out + "keys_waiting.png\n"
      "tap q\n"
      "wait 2\n"
      "shot " + out + "keys.png\n"
      "click 710 660\n"  // Save settings
      "wait 2\n",
      "--size 1024x768");
  const std::string after = Read(data + "Ini/Game.ini");
  std::string expected = before;
  expected.replace(expected.find("RIGHT2=68\r\n"), 11, "RIGHT2=81\r\n");
  EXPECT_EQ(after, expected) << "only the rebound key may change";

  // The next start reads it: Q walks the hero right.
  const std::string bound = Run("bound", kWalk, "--size 320x240 --seed 1 --draw-every 10");
  EXPECT_GT(Number(bound, "x"), Number(unbound, "x") + 1.0) << unbound << "\n" << bound;
}
