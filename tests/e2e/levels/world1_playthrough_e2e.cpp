#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

// World 1's levels played from the entrance to the tally through pelmora-autoplay, one
// script per level beside this file. Each level is built from its files with its monsters
// and the hero steps out on its start cell; the script ends at the tally with the hero
// alive and holding what the level's gate asked for, and takes a frame on the way.
namespace {

namespace fs = std::filesystem;

// The options the scripts were timed with: the hero's animations end on drawn frames, so
// another frame spacing (or seed) plays a different game.
constexpr const char* kDriverOptions = "--size 320x240 --seed 1 --draw-every 20";

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Width and height from a PNG's header (0 when it is none).
std::pair<int, int> PngSize(const std::string& path) {
  const std::string b = Read(path);
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    return int((uint8_t(b[at]) << 24) | (uint8_t(b[at + 1]) << 16) | (uint8_t(b[at + 2]) << 8) | uint8_t(b[at + 3]));
  };
  return {be32(16), be32(20)};
}

// The line the driver traced after `steps` update steps.
std::string TraceAt(const std::string& trace, int steps) {
  const std::string mark = "\"steps\":" + std::to_string(steps) + ",";
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    if (line.find(mark) != std::string::npos) return line;
  return {};
}

class World1Playthrough : public testing::TestWithParam<int> {};

TEST_P(World1Playthrough, ReachesTheTallyAlive) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string name = "tomb01-" + std::to_string(GetParam());
  const std::string bin = PELMORA_BIN_DIR;
  const std::string script = std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/" + name + ".txt";
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  ASSERT_TRUE(fs::exists(script)) << script;
  // The script's shot lands in the folder it runs in.
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/levels/play/";
  fs::create_directories(out);
  const std::string shot = out + name + ".png", log = out + name + ".out", trace = out + name + ".jsonl";
  fs::remove(shot);
  const std::string game = e2e::OwnGameFolder(out + name + "-game");
  const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                          "/pelmora-autoplay' --data '" + game + "' " + kDriverOptions + " --trace '" + trace + "' '" + script + "' > '" +
                          log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(log);
  EXPECT_EQ(PngSize(shot), std::make_pair(320, 240)) << shot;

  // The start cell, from the middle layer as generated (byte x * 100 + y). Every script
  // waits there before its first move.
  const std::string mid = Read(bin + "/Level/" + name + ".lev");
  ASSERT_EQ(mid.size(), 10000u) << name;
  const size_t at = mid.find(char(255));
  ASSERT_NE(at, std::string::npos) << name;
  const std::string start = TraceAt(Read(trace), 40);
  ASSERT_FALSE(start.empty()) << trace;
  EXPECT_NE(start.find("\"state\":\"StateAction\",\"world\":1,\"level\":" + std::to_string(GetParam()) + ","),
            std::string::npos)
      << start;
  EXPECT_NE(start.find("\"cell\":[" + std::to_string(at / 100) + "," + std::to_string(at % 100) + "]"),
            std::string::npos)
      << start;
  EXPECT_EQ(start.find("\"monsters\":0,"), std::string::npos) << start;
}

INSTANTIATE_TEST_SUITE_P(Places, World1Playthrough, testing::Values(1, 2, 3, 4, 5),
                         [](const testing::TestParamInfo<int>& i) { return "tomb01_" + std::to_string(i.param); });

}  // namespace
