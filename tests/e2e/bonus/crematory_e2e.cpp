#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

// Both kinds of crematory in the real game through pelmora-autoplay, each entered from its
// door in a world 1 tomb and left through the corridor behind its gate: the sarcophagus hall
// of level 2 (one sarcophagus opened by walking its buttons, which gives the key) and the
// crumbling floor of level 4 (the key fetched before the floor breaks). The scripts beside
// this file; their frames land in test-output/bonus/.
namespace {

namespace fs = std::filesystem;

constexpr const char* kDriverOptions = "--size 640x480 --seed 1 --draw-every 20";

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Crematory : public testing::TestWithParam<const char*> {};

TEST_P(Crematory, EnteredFromTheTombAndLeftThroughTheCorridor) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string name = std::string("crematory-") + GetParam();
  const std::string bin = PELMORA_BIN_DIR;
  const std::string script = std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/bonus/" + name + ".txt";
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/bonus/";
  fs::create_directories(out);
  const std::string log = out + name + ".out", trace = out + name + ".jsonl";
  const std::string game = e2e::OwnGameFolder(out + name + "-game");
  const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                          "/pelmora-autoplay' --data '" + game + "' " + kDriverOptions + " --trace '" + trace + "' '" + script + "' > '" +
                          log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(log);

  // The way out was the corridor: the last step in the crematory stood in it (behind the
  // gate at depth 40), with the hearts the hero came in with; a monster's touch or the
  // floor would have thrown him out from inside, two hearts poorer or dying.
  std::istringstream lines(Read(trace));
  std::string last, entered, line;
  while (std::getline(lines, line)) {
    if (line.find("\"state\":\"StateBonusLevel\"") == std::string::npos) continue;
    if (entered.empty()) entered = line;
    last = line;
  }
  ASSERT_FALSE(last.empty());
  EXPECT_TRUE(last.find("\"cell\":[42,39]") != std::string::npos || last.find("\"cell\":[42,38]") != std::string::npos)
      << last;
  auto hearts = [](const std::string& l) {
    const size_t at = l.find("\"hearts\":");
    return at == std::string::npos ? -1 : std::atoi(l.c_str() + at + 9);
  };
  EXPECT_EQ(hearts(last), hearts(entered));
  for (const char* shot : {"_enter.png", std::string(GetParam()) == "hall" ? "_open.png" : "_key.png"}) {
    const std::string png = out + GetParam() + shot;
    EXPECT_TRUE(fs::exists(png)) << png;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Crematory, testing::Values("hall", "crumble"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
