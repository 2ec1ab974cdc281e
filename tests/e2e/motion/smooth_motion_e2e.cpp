#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "game/level/level_loading.h"

// Frame rates that are not a multiple of the 50 update steps a second: the driver's fake
// clock holds the rate, so a tick runs one step, or two, or none, and then draws.
namespace {

namespace fs = std::filesystem;

struct TraceLine {
  std::string line;
  std::string anim;
  double x = 0, drawx = 0;
  long steps = 0;
};

class SmoothMotion : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = std::string(PELMORA_BIN_DIR);
    ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    out = std::string(PELMORA_TEST_OUTPUT) + "/motion/" + info->name() + "/";
    fs::remove_all(out);
    fs::create_directories(out);
  }

  // A long floor with nothing on it: the start at (2, 5), walls at both ends.
  void WriteFloor() {
    Game g(bin + "/");
    for (int x = 0; x <= 14; ++x) g.level.levelmitte.set(x, 4, 200);
    for (int y = 5; y <= 6; ++y) {
      g.level.levelmitte.set(0, y, 200);
      g.level.levelmitte.set(14, y, 200);
    }
    g.level.levelmitte.set(2, 5, 255);
    for (int x = 0; x <= 14; ++x)
      for (int y = 4; y <= 6; ++y) g.level.levelhinten.set(x, y, 200);
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_motion").loaded);
  }

  // Plays `script` and returns the trace, one line per tick (per drawn frame).
  std::vector<TraceLine> Play(const std::string& name, const std::string& script, const std::string& extra) {
    const std::string path = out + name + ".txt", trace = out + name + ".trace";
    std::ofstream(path) << script;
    const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin + "/pelmora-autoplay' --size 160x120 " +
                            extra + " --trace '" + trace + "' '" + path + "' > '" + out + name + ".out' 2> '" + out +
                            name + ".err'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "autoplay failed, see " << out << name << ".err";
    std::vector<TraceLine> lines;
    std::ifstream f(trace);
    const std::regex num(R"re("(x|drawx|steps)":(-?[0-9.]+))re"), anim(R"re("anim":"([^"]*)")re");
    for (std::string l; std::getline(f, l);) {
      TraceLine t;
      t.line = l;
      for (std::sregex_iterator it(l.begin(), l.end(), num), end; it != end; ++it) {
        const std::string k = (*it)[1];
        const double v = std::stod((*it)[2]);
        if (k == "x") t.x = v;
        else if (k == "drawx") t.drawx = v;
        else t.steps = long(v);
      }
      std::smatch m;
      if (std::regex_search(l, m, anim)) t.anim = m[1];
      lines.push_back(t);
    }
    return lines;
  }

  // How far the drawn hero moves per frame while he walks at his even pace (the first
  // frames of the walk, where he speeds up, left out): the smallest and the largest
  // step relative to the mean.
  struct Spread {
    double lo = 0, hi = 0, mean = 0;
    size_t frames = 0;
  };
  static Spread FrameSteps(const std::vector<TraceLine>& t) {
    std::vector<double> d;
    for (size_t i = 20; i < t.size(); ++i) {
      bool walking = true;
      for (size_t j = i - 20; j <= i; ++j) walking = walking && t[j].anim == "Gehen";
      if (walking) d.push_back(t[i].drawx - t[i - 1].drawx);
    }
    Spread s;
    s.frames = d.size();
    if (d.empty()) return s;
    for (double v : d) s.mean += v;
    s.mean /= double(d.size());
    s.lo = *std::min_element(d.begin(), d.end()) / s.mean;
    s.hi = *std::max_element(d.begin(), d.end()) / s.mean;
    return s;
  }

  std::string bin, out;
};

TEST_F(SmoothMotion, TheHeroMovesEvenlyFromFrameToFrameAt33And45FramesPerSecond) {
  WriteFloor();
  const std::string walk = "userlevel e2e_motion\nwait 30\nhold right\nwait 200\nrelease right\nwait 5\n";
  for (int fps : {33, 45}) {
    SCOPED_TRACE("at " + std::to_string(fps) + " frames per second");
    const std::string name = "walk" + std::to_string(fps);
    const Spread s = FrameSteps(Play(name, walk, "--fps " + std::to_string(fps)));
    ASSERT_GE(s.frames, size_t(fps * 2)) << "he did not walk for two seconds";
    // He walks about 1.4 cells a second.
    EXPECT_NEAR(s.mean * fps, 1.43, 0.1);
    EXPECT_GT(s.lo, 0.9);
    EXPECT_LT(s.hi, 1.1);
    // The measure sees the judder of drawing the latest step only: one frame moves him by
    // one step, the next by two, or not at all.
    const Spread raw = FrameSteps(Play(name + "-raw", walk, "--fps " + std::to_string(fps) + " --no-smooth"));
    EXPECT_TRUE(raw.lo < 0.9 || raw.hi > 1.1) << raw.lo << " .. " << raw.hi;
  }
}

TEST_F(SmoothMotion, TheRulesPlayTheSameGameWithAndWithoutIt) {
  // A tomb with its monsters: he walks, jumps and shoots; the monsters, shots and
  // particles run their rules meanwhile.
  const std::string play = "level 1 1\nwait 40\nhold right\nwait 60\ntap space\nwait 30\ntap fire\nwait 40\n"
                           "release right\nhold left\nwait 50\ntap fire\nwait 40\nrelease left\nwait 20\n";
  const auto smooth = Play("smooth", play, "--fps 45 --seed 3");
  const auto raw = Play("raw", play, "--fps 45 --seed 3 --no-smooth");
  ASSERT_EQ(smooth.size(), raw.size());
  ASSERT_GT(smooth.size(), size_t(200));
  const std::regex drawn(R"re(,"drawx":[-0-9.]+,"drawy":[-0-9.]+)re");
  size_t differ = 0;
  for (size_t i = 0; i < smooth.size(); ++i) {
    ASSERT_EQ(std::regex_replace(smooth[i].line, drawn, ""), std::regex_replace(raw[i].line, drawn, ""))
        << "tick " << i;
    if (smooth[i].drawx != raw[i].drawx) ++differ;
  }
  // The runs did draw differently: the hero between his steps in one, on them in the other.
  EXPECT_GT(differ, smooth.size() / 2);
}

// A whole tomb, through its traps, monsters, shots, doors and torches, as its play-through
// plays it: drawn a step behind (each tick one step, then the frame) and on the latest
// step, the game ends the same. What a frame draws around the hero (the tomb's effects
// throw the game's dice cell by cell) and what a drawn animation sets off (his shots)
// follow the rules' position, not the drawn one.
TEST_F(SmoothMotion, AWholeTombPlaysTheSameDrawnBehindOrOnTheLatestStep) {
  std::ifstream f(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/tomb01-5.txt");
  std::stringstream script;
  script << f.rdbuf();
  ASSERT_FALSE(script.str().empty());
  const auto behind = Play("behind", script.str(), "--seed 1 --draw-every 20");
  const auto latest = Play("latest", script.str(), "--seed 1 --draw-every 20 --no-smooth");
  ASSERT_FALSE(behind.empty());
  ASSERT_EQ(behind.size(), latest.size());
  const std::regex drawn(R"re(,"drawx":[-0-9.]+,"drawy":[-0-9.]+)re");
  EXPECT_EQ(std::regex_replace(behind.back().line, drawn, ""), std::regex_replace(latest.back().line, drawn, ""));
  EXPECT_NE(behind.back().line.find("StateBonusTally"), std::string::npos) << behind.back().line;
}

}  // namespace
