#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// World 1's levels in the real game: each is built from its files, the hero walks out of
// the entrance on the start cell, and a frame of it lands in test-output/levels/.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// One run of the game visits the five levels in turn: starting the game under the
// sanitizers costs far more than building a level, and a failing line names its level.
TEST(World1Levels, EachBuildsAndStartsTheHeroOnItsStartCell) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/levels/";
  fs::create_directories(out);
  std::ostringstream script;
  std::vector<std::string> shots;
  for (int place = 1; place <= 5; ++place) {
    const std::string name = "tomb01-" + std::to_string(place);
    // The start cell, from the middle layer as generated (byte x * 100 + y).
    const std::string mid = Read(bin + "/Level/" + name + ".lev");
    ASSERT_EQ(mid.size(), 10000u) << name;
    const size_t at = mid.find(char(255));
    ASSERT_NE(at, std::string::npos) << name;
    const int sx = int(at / 100), sy = int(at % 100);
    shots.push_back(out + name + ".png");
    fs::remove(shots.back());
    script << "level 1 " << place << "\n"
           << "wait 40\n"
           << "expect state == StateAction\n"
           << "expect level == " << place << "\n"
           << "expect cell == " << sx << " " << sy << "\n"
           << "expect monsters > 0\n"
           << "shot " << shots.back() << "\n";
  }
  std::ofstream(out + "world1.txt") << script.str();
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --size 640x480 '" +
                          out + "world1.txt' > '" + out + "world1.out' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(out + "world1.out");
  for (const auto& shot : shots) EXPECT_TRUE(fs::exists(shot)) << shot;
}

}  // namespace
