#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include "support/game_folder.h"
#include <vector>

#include "game/core/game.h"
#include "game/level/level_loading.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKinds = 11;
constexpr int kFirstCode = 50;  // a monster cell holds 50 + its type

struct Pos {
  double x = 0, y = 0, z = 0;
};

// Every monster in one trace line, by type (the fixture holds one of each).
std::map<int, Pos> MonstersOf(const std::string& line) {
  std::map<int, Pos> out;
  const size_t at = line.find("\"mons\":[");
  if (at == std::string::npos) return out;
  static const std::regex one(R"(\[(\d+),(-?[\d.]+),(-?[\d.]+),(-?[\d.]+)\])");
  const std::string rest = line.substr(at + 8);
  for (std::sregex_iterator it(rest.begin(), rest.end(), one), end; it != end; ++it)
    out[std::stoi((*it)[1])] = {std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
  return out;
}

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A hall around the hero with one monster of every kind, all within a few cells of him so
// every one is in the frame and awake. The hero stands shut in his own cell.
//   row 5  on two ledges: the wizard left, the ghost right; above the hero: bat, flyer
//   row 3  spike, mouse, a spider under the left ledge, goblin | frog, mummy, big frog
TEST(MonstersOnScreen, EveryKindMovesInATomb) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  const std::string out = std::string(PELMORA_TEST_OUTPUT) + "/creatures/MonstersOnScreen/";
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string game = e2e::OwnGameFolder(out + "game");
  {
    Game g(game);
    auto& mid = g.level.levelmitte;
    for (int x = 0; x <= 12; ++x) {
      mid.set(x, 2, 200);
      mid.set(x, 6, 200);
    }
    for (int y = 2; y <= 6; ++y) {
      mid.set(0, y, 200);
      mid.set(12, y, 200);
    }
    for (int x : {1, 2, 3, 4, 8, 9, 10, 11}) mid.set(x, 4, 200);  // the two ledges
    for (int x = 5; x <= 7; ++x) mid.set(x, x == 6 ? 4 : 3, 200);  // the hero's cell
    mid.set(6, 3, 255);
    const struct {
      int x, y, typ;
    } placed[kKinds] = {{1, 3, 0}, {5, 5, 1}, {3, 3, 2}, {10, 5, 3}, {7, 5, 4}, {2, 3, 5},
                        {4, 3, 6}, {9, 3, 7}, {8, 3, 8}, {10, 3, 9}, {2, 5, 10}};
    for (const auto& p : placed) mid.set(p.x, p.y, uint8_t(kFirstCode + p.typ));
    for (int x = 0; x <= 12; ++x)
      for (int y = 2; y <= 6; ++y) g.level.levelhinten.set(x, y, 200);
    for (int x : {3, 6, 9}) g.level.levelhinten.set(x, 5, 212);  // torches
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_monsters").loaded);
  }

  // Walkers stand for their first 1.5 s (75 steps) and then go slowly, so the last frame
  // comes well after that.
  const std::string script = "userlevel e2e_monsters\n"
                             "wait 30\n"
                             "shot " + out + "start.png\n"
                             "wait 85\n"
                             "shot " + out + "middle.png\n"
                             "wait 85\n"
                             "shot " + out + "end.png\n"
                             "expect monsters == 11\n";
  std::ofstream(out + "script.txt") << script;
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                          "/pelmora-autoplay' --data '" + game + "' --seed 3 --size 640x320 --trace '" + out + "trace.txt' '" + out +
                          "script.txt' > '" + out + "stdout.txt' 2> '" + out + "stderr.txt'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(out + "stderr.txt") << Read(out + "stdout.txt");
  for (const char* shot : {"start.png", "middle.png", "end.png"}) EXPECT_TRUE(fs::exists(out + shot)) << shot;

  std::vector<std::string> lines;
  std::istringstream trace(Read(out + "trace.txt"));
  for (std::string l; std::getline(trace, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 200u);
  ASSERT_EQ(MonstersOf(lines[30]).size(), size_t(kKinds)) << lines[30];

  // The motion by the rules, not by one random stream: under three seeds, each kind on
  // the ground stays where it was put for its first 1.5 s (75 steps, the time a monster
  // settles before it picks a way), and every kind but the wizard has moved within 10 s. Small frames,
  // one drawn in ten: the pictures are the run above.
  const std::string motion = "userlevel e2e_monsters\nwait 500\nexpect monsters == 11\n";
  std::ofstream(out + "motion.txt") << motion;
  const int kGround[] = {0, 2, 5, 6, 8, 9, 10};  // spike, spider, mouse, goblin, frogs, wizard
  constexpr int kWizard = 10;
  int wizardWalked = 0;
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string tr = out + "motion" + std::to_string(seed) + ".txt";
    const std::string run = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + game + "' --seed " + std::to_string(seed) +
                            " --size 320x160 --draw-every 10 --trace '" + tr + "' '" + out + "motion.txt' > '" + out +
                            "stdout.txt' 2> '" + out + "stderr.txt'";
    const int st = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << Read(out + "stderr.txt") << Read(out + "stdout.txt");
    std::vector<std::string> steps;
    std::istringstream in(Read(tr));
    for (std::string l; std::getline(in, l);) steps.push_back(l);
    ASSERT_GE(steps.size(), 500u);
    const std::map<int, Pos> placed = MonstersOf(steps[0]);
    ASSERT_EQ(placed.size(), size_t(kKinds)) << steps[0];
    std::map<int, size_t> firstMove;
    for (size_t i = 0; i < steps.size(); ++i)
      for (const auto& [typ, p] : MonstersOf(steps[i])) {
        const Pos& a = placed.at(typ);
        const double d = std::abs(p.x - a.x) + std::abs(p.y - a.y) + std::abs(p.z - a.z);
        if (d > 0.1 && !firstMove.count(typ)) firstMove[typ] = i;
      }
    for (int typ : kGround) {
      if (firstMove.count(typ)) {
        EXPECT_GE(firstMove[typ], 75u) << "type " << typ << " moved before it settled";
      }
    }
    for (int typ = 0; typ < kKinds; ++typ) {
      if (typ == kWizard) continue;
      EXPECT_TRUE(firstMove.count(typ)) << "type " << typ << " never moved";
    }
    if (firstMove.count(kWizard)) ++wizardWalked;
  }
  // The wizard stands to cast whenever its dice say so, so in one run it may never walk.
  EXPECT_GT(wizardWalked, 0) << "the wizard never walked under any seed";
}

}  // namespace
