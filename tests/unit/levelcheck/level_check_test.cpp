#include "tools/levelcheck/level_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/core/error_log.h"
#include "game/level/level_files.h"
#include "platform/file_system.h"

// The level checker: the campaign levels pass it as generated, and a small tomb broken one
// rule at a time fails it with that rule, naming the cell at fault.
namespace fs = std::filesystem;
using levelcheck::CheckLevel;
using levelcheck::Report;

namespace {

// A small tomb, top row first, bottom row y = 1. The way: from the start past the key to
// the rope, down to the lowest floor, through the gate (opened from its left) to the exit.
// The transport doors '1' join the two floors as a second way.
const std::vector<std::string> kTomb = {
    "################",  // y 5
    "#S K  1   H    #",  // y 4
    "##########H#####",  // y 3
    "#  1      H G E#",  // y 2
    "################",  // y 1
};

LevelState Build(const std::vector<std::string>& rows) {
  LevelState lv;
  std::vector<std::array<int, 2>> doors;
  const int h = int(rows.size());
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < int(rows[size_t(r)].size()); ++x) {
      const int y = h - r;
      const char c = rows[size_t(r)][size_t(x)];
      lv.levelhinten.set(x, y, 200);
      switch (c) {
        case '#': lv.levelmitte.set(x, y, 200); lv.levelvorne.set(x, y, 200); break;
        case 'S': lv.levelmitte.set(x, y, 255); break;
        case 'H': lv.levelmitte.set(x, y, 1); break;
        case 'l': lv.levelmitte.set(x, y, 214); break;
        case 'L': lv.levelmitte.set(x, y, 215); break;
        case 'n': lv.levelmitte.set(x, y, 216); break;
        case 'N': lv.levelmitte.set(x, y, 217); break;
        case 'K': lv.levelmitte.set(x, y, 162); break;
        case 'U': lv.levelmitte.set(x, y, 165); break;
        case 'E': lv.levelvorne.set(x, y, 221); break;
        case 'G': lv.levelvorne.set(x, y, 225); break;
        case '1': lv.levelvorne.set(x, y, 222); doors.push_back({x, y}); break;
        default: break;
      }
    }
  if (doors.size() == 2) {
    lv.doortable[0] = {doors[0][0], doors[0][1], doors[1][0], doors[1][1]};
    lv.doortable[1] = {doors[1][0], doors[1][1], doors[0][0], doors[0][1]};
  }
  return lv;
}

std::string Describe(const Report& r) { return r.Text().empty() ? "no problems" : r.Text(); }

}  // namespace

TEST(LevelCheck, TheIntactTombPasses) {
  Report r = CheckLevel(Build(kTomb), 1);
  EXPECT_TRUE(r.ok()) << Describe(r);
  // Both floors, the rope between them, nothing outside.
  EXPECT_EQ(r.reachedCells, 14 + 14 + 1);
  // A shrine set into the upper floor at its far end, past the rope: the hero stands on
  // it, and nothing lies beyond it.
  LevelState lv = Build(kTomb);
  lv.levelmitte.set(14, 3, 229);
  r = CheckLevel(lv, 1);
  EXPECT_TRUE(r.ok()) << Describe(r);
}

// One rule broken per case; the first problem names the rule and the cell.
TEST(LevelCheck, EachBrokenRuleFailsNamingTheCell) {
  struct Case {
    const char* what;
    std::function<void(LevelState&)> breakIt;
    int place;
    const char* rule;
    int x, y;
  };
  const Case cases[] = {
      {"no floor under the start", [](LevelState& lv) { lv.levelmitte.set(1, 3, 0); }, 1, "start", 1, 4},
      {"two starts", [](LevelState& lv) { lv.levelmitte.set(2, 4, 255); }, 1, "start", 2, 4},
      {"a wall between gate and exit", [](LevelState& lv) { lv.levelmitte.set(13, 2, 200); }, 1, "reach", 14, 2},
      {"no way down: the rope cut and the doors bricked up",
       [](LevelState& lv) {
         lv.levelmitte.set(10, 3, 200);
         lv.levelvorne.set(6, 4, 200);
         lv.levelvorne.set(3, 2, 200);
         lv.doortable = {};
       },
       1, "gate", 12, 2},
      {"gate before its key",
       [](LevelState& lv) {
         lv.levelmitte.set(3, 4, 0);
         lv.levelmitte.set(13, 2, 162);
       },
       1, "gate", 12, 2},
      {"gate reached only from its right",
       [](LevelState& lv) {
         lv.levelvorne.set(6, 4, 0);  // no doors: the rope is the only way down
         lv.levelvorne.set(3, 2, 0);
         lv.doortable = {};
         lv.levelvorne.set(12, 2, 0);
         lv.levelvorne.set(8, 2, 225);  // the rope lands right of the gate
         lv.levelvorne.set(14, 2, 0);
         lv.levelvorne.set(5, 2, 221);  // and the exit lies behind it on the left
       },
       1, "gate", 8, 2},
      {"transport door without its pair", [](LevelState& lv) { lv.doortable[1] = {}; }, 1, "door", 3, 2},
      {"door record for no door", [](LevelState& lv) { lv.doortable[5] = {8, 4, 3, 2}; }, 1, "door", 8, 4},
      {"construction-only code in the middle", [](LevelState& lv) { lv.levelmitte.set(5, 4, 254); }, 1, "code", 5, 4},
      {"meaningless code in the back", [](LevelState& lv) { lv.levelhinten.set(7, 2, 120); }, 1, "code", 7, 2},
      {"unlocked-gate code in the front", [](LevelState& lv) { lv.levelvorne.set(9, 4, 226); }, 1, "code", 9, 4},
      {"an item code no item has", [](LevelState& lv) { lv.levelmitte.set(8, 4, 170); }, 1, "code", 8, 4},
      {"exit above the start on a place that says below", [](LevelState&) {}, 4, "exit", 14, 2},
      {"key where the sign asks for the rune", [](LevelState&) {}, 3, "gate", 12, 2},
      {"exit on an unstandable cell", [](LevelState& lv) { lv.levelmitte.set(14, 1, 0); }, 1, "exit", 14, 2},
      {"wall beyond the measured area", [](LevelState& lv) { lv.levelhinten.set(95, 3, 200); }, 1, "frame", 95, 3},
      {"a shrine in the walkway, a wall below and the ceiling above",
       [](LevelState& lv) { lv.levelmitte.set(5, 4, 229); }, 1, "shrine", 5, 4},
      {"a shrine on the only way: the shop sets the hero back the way he came",
       [](LevelState& lv) { lv.levelmitte.set(5, 3, 229); }, 1, "gate", 12, 2},
      {"edited marker", [](LevelState& lv) { lv.levelvorne.set(99, 99, 99); }, 1, "edited", 99, 99},
  };
  for (const Case& c : cases) {
    LevelState lv = Build(kTomb);
    c.breakIt(lv);
    Report r = CheckLevel(lv, c.place);
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.problems[0].rule, c.rule) << c.what << "\n" << Describe(r);
    EXPECT_EQ(r.problems[0].x, c.x) << c.what << "\n" << Describe(r);
    EXPECT_EQ(r.problems[0].y, c.y) << c.what << "\n" << Describe(r);
  }
}

// With the rope cut the transport doors still carry the player down.
TEST(LevelCheck, TransportDoorsCarryThePlayer) {
  LevelState lv = Build(kTomb);
  lv.levelmitte.set(10, 3, 200);
  Report r = CheckLevel(lv, 1);
  EXPECT_TRUE(r.ok()) << Describe(r);
}

// Up a two-row staircase from the start floor to the floor above. Walking on along that
// floor is fine uphill; turning back downhill over the stair's top takes him down again,
// so an exit behind the top on the downhill side is out of reach.
TEST(LevelCheck, WalkingDownhillOverAStairTopTakesTheStairs) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool ok;
    int x, y;  // the cell the "reach" problem names
  };
  const Case cases[] = {
      {"climbing right, exit on beyond the top",
       {"############", "#         E#", "#####nnN####", "#S   nN#   #", "############"}, true, 0, 0},
      {"climbing right, exit back over the top",
       {"############", "#E         #", "#####nnN####", "#S   nN#   #", "############"}, false, 1, 4},
      {"climbing left, exit back over the top",
       {"############", "#         E#", "####Lll#####", "#   #Ll   S#", "############"}, false, 10, 4},
  };
  for (const Case& c : cases) {
    Report r = CheckLevel(Build(c.rows), 0);
    EXPECT_EQ(r.ok(), c.ok) << c.what << "\n" << Describe(r);
    if (c.ok || r.ok()) continue;
    EXPECT_EQ(r.problems[0].rule, "reach") << c.what << "\n" << Describe(r);
    EXPECT_EQ(r.problems[0].x, c.x) << c.what;
    EXPECT_EQ(r.problems[0].y, c.y) << c.what;
  }
}

TEST(LevelCheck, TheRuneOpensThePlaceThreeGate) {
  LevelState lv = Build(kTomb);
  lv.levelmitte.set(3, 4, 165);
  Report r = CheckLevel(lv, 3);
  EXPECT_TRUE(r.ok()) << Describe(r);
}

TEST(LevelCheck, PlaceComesFromTheCampaignName) {
  struct Case {
    const char* name;
    int place;
  };
  for (const Case& c : std::initializer_list<Case>{{"Level\\tomb01-1", 1},
                                                   {"LEVEL/TOMB08-5.lev", 5},
                                                   {"Level\\tomb03-3", 3},
                                                   {"userlevel\\mine", 0},
                                                   {"Level\\tomb01-6", 0},
                                                   {"Level\\tombxy-2", 0},
                                                   {"Level\\tomb01-", 0}})
    EXPECT_EQ(levelcheck::PlaceOfName(c.name), c.place) << c.name;
}

// The files are read by the game's own reader: a level saved by the game passes, and the
// same files cut short are refused as the game would refuse them.
TEST(LevelCheck, ReadsTheFilesAsTheGameDoes) {
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "levelcheck" / "files";
  fs::remove_all(dir);
  fs::create_directories(dir / "userlevel");
  {
    platform::FileSystem files(dir.string());
    ErrorLog log(files);
    int nwelt = 1, edit = 1;
    LevelIo io{files, log, nwelt, edit, false, false};
    LevelState lv = Build(kTomb);
    ASSERT_TRUE(save_level(lv, io, "userlevel\\tomb").loaded);
  }
  Report r = levelcheck::CheckLevelFiles(dir.string(), "userlevel\\tomb", 1);
  EXPECT_TRUE(r.ok()) << Describe(r);
  fs::resize_file(dir / "userlevel" / "tomb.lev", 500);
  r = levelcheck::CheckLevelFiles(dir.string(), "userlevel\\tomb", 1);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.problems[0].rule, "files");
  r = levelcheck::CheckLevelFiles(dir.string(), "userlevel\\..\\Level\\tomb", 1);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.problems[0].rule, "files");
}

// Every campaign level the build generated, checked with its place's rules.
TEST(LevelCheck, TheCampaignLevelsPass) {
  platform::FileSystem files(PELMORA_BIN_DIR);
  int checked = 0;
  for (int world = 1; world <= 8; ++world)
    for (int place = 1; place <= 5; ++place) {
      const std::string base = campaign_level_name(world, place);
      if (!files.Exists(base + ".lev")) continue;
      Report r = levelcheck::CheckLevelFiles(PELMORA_BIN_DIR, base, place, world);
      EXPECT_TRUE(r.ok()) << base << "\n" << Describe(r);
      // A level worth playing is more than a corridor.
      EXPECT_GT(r.reachedCells, 150) << base;
      ++checked;
    }
  EXPECT_EQ(checked, 40);
  for (int world = 1; world <= 8; ++world)
    for (int place = 1; place <= 5; ++place)
      EXPECT_TRUE(files.Exists(campaign_level_name(world, place) + ".lev")) << "world " << world << ", place " << place;
}
