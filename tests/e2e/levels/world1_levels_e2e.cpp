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

class World1Level : public ::testing::TestWithParam<int> {};

TEST_P(World1Level, BuildsAndStartsTheHeroOnItsStartCell) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const int place = GetParam();
  const std::string bin = PELMORA_BIN_DIR;
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  const std::string name = "tomb01-" + std::to_string(place);
  // The start cell, from the middle layer as generated (byte x * 100 + y).
  const std::string mid = Read(bin + "/Level/" + name + ".lev");
  ASSERT_EQ(mid.size(), 10000u);
  const size_t at = mid.find(char(255));
  ASSERT_NE(at, std::string::npos);
  const int sx = int(at / 100), sy = int(at % 100);

  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/levels/";
  fs::create_directories(out);
  const std::string script = out + name + ".txt", shot = out + name + ".png";
  fs::remove(shot);
  std::ofstream(script) << "level 1 " << place << "\n"
                        << "wait 40\n"
                        << "expect state == StateAction\n"
                        << "expect level == " << place << "\n"
                        << "expect cell == " << sx << " " << sy << "\n"
                        << "expect monsters > 0\n"
                        << "shot " << shot << "\n";
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --size 640x480 '" +
                          script + "' > '" + out + name + ".out' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(out + name + ".out");
  EXPECT_TRUE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Places, World1Level, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
