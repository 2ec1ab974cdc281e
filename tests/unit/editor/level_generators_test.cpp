#include "game/level/level_generators.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/core/game_random.h"
#include "game/core/settings.h"
#include "game/level/tile_codes.h"

// The fill menu's generators on the game's random generator: a fixed seed gives a fixed
// level, so a change to any rule (or to the order of its draws) shows in a digest.
namespace {

uint64_t Digest(const LevelState& lv) {
  uint64_t h = 1469598103934665603ull;
  for (const GridLayer* g : {&lv.levelvorne, &lv.levelmitte, &lv.levelhinten})
    for (uint8_t b : g->bytes()) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct Fixture {
  LevelState lv;
  GameRandom rnd{12345};
  std::array<ObjFlags, Settings::kObjects + 1> flags{};
  GenContext g{lv, rnd, 1, flags.data()};
  explicit Fixture(int size) {
    lv.nlevelmaxx = lv.nlevelmaxy = size;
    init_emptylevel(g, false, false);
  }
};

// The scatter rules look at even cells standing on a wall: a level whose floors lie on the
// odd rows, with a rope down every eighth column, gives each of them cells to fill.
struct Scatter : Fixture {
  Scatter() : Fixture(31) {
    lv.levelmitte.clear();
    for (int x = 0; x <= 31; ++x)
      for (int y = 1; y <= 31; ++y) {
        const bool wall = y % 2 == 1 || x == 0 || x == 31;
        lv.levelmitte.set(x, y, wall ? tile::kWall : (x % 8 == 4 ? 2 : 0));
      }
  }
};

TEST(Generators, EmptyLevelFrameAndFloors) {
  Fixture f(21);
  for (int x = 0; x <= 21; ++x)
    for (int y = 1; y <= 21; ++y) {
      const bool wall = y % 2 == 0 || y == 1 || y == 21 || x == 0 || x == 21;
      EXPECT_EQ(f.lv.levelmitte.at(x, y) == tile::kWall, wall) << x << "," << y;
    }
  EXPECT_EQ(f.lv.levelmitte.at(22, 3), 0);
  EXPECT_EQ(f.lv.nlevelname, "New");
}

TEST(Generators, TreasureChamberIsBare) {
  LevelState lv;
  GameRandom rnd(9);
  GenContext g{lv, rnd, 1, nullptr};
  lv.levelvorne.set(40, 40, 200);
  init_emptylevel(g, false, true);
  EXPECT_EQ(lv.nlevelmaxx, 51);
  EXPECT_EQ(lv.nlevelmaxy, 31);
  for (int x = 0; x < 100; ++x)
    for (int y = 1; y < 100; ++y) {
      const bool frame = x <= 51 && y <= 31 && (y == 1 || y == 31 || x == 0 || x == 51);
      EXPECT_EQ(lv.levelmitte.at(x, y), frame ? tile::kWall : 0) << x << "," << y;
      EXPECT_EQ(lv.levelvorne.at(x, y), 0) << x << "," << y;
      EXPECT_EQ(lv.levelhinten.at(x, y), 0) << x << "," << y;
    }
}

TEST(Generators, FixedSeedGivesKnownLevel) {
  struct Case {
    const char* name;
    std::function<void(GenContext&)> run;
    uint64_t digest;
  };
  const Case cases[] = {
      {"empty", [](GenContext&) {}, 0x60befc80d1ff90e3ull},
      {"blocks", [](GenContext& g) { init_levelblocks(g, true); }, 0x90edbecb36b771eaull},
      {"monster", [](GenContext& g) { init_levelmonster(g, true); }, 0x13047c9c339fd1afull},
      {"items", [](GenContext& g) { init_levelitems(g, true); }, 0x631a9bd360e26983ull},
      {"traps", [](GenContext& g) { init_leveltraps(g, true); }, 0xda257c238beee588ull},
      {"torches", [](GenContext& g) { init_leveltorches(g, true); }, 0x7232eed43c98eae1ull},
      {"obj", [](GenContext& g) { init_levelobj(g, true); }, 0xe2ed676162bda8a6ull},
      {"objvorne", [](GenContext& g) { init_levelobjvorne(g, true); }, 0x066efb4c4316051eull},
      {"repair", [](GenContext& g) { init_levelobj(g, false); repair_level(g); }, 0xb7d3a2031409d73bull},
  };
  for (const Case& c : cases) {
    Scatter f;
    c.run(f.g);
    EXPECT_EQ(Digest(f.lv), c.digest) << c.name;
  }
}

TEST(Generators, DeleteClearsOnlyTheirOwnCodes) {
  Scatter f;
  init_levelmonster(f.g, false);
  init_levelitems(f.g, false);
  int monsters = 0, items = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) {
      const uint8_t c = f.lv.levelmitte.at(x, y);
      monsters += c >= 50 && c <= 98;
      items += c >= 150 && c <= 164;
    }
  ASSERT_GT(monsters, 0);
  ASSERT_GT(items, 0);
  // The monsters are drawn anew; the items stay as they were.
  init_levelmonster(f.g, true);
  int after = 0, itemsAfter = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) {
      const uint8_t c = f.lv.levelmitte.at(x, y);
      after += c >= 50 && c <= 98;
      itemsAfter += c >= 150 && c <= 164;
    }
  EXPECT_EQ(itemsAfter, items);
  EXPECT_GT(after, 0);
  EXPECT_LT(after, 2 * monsters);
}

TEST(Generators, RepairRemovesMisplacedObjects) {
  LevelState lv;
  GameRandom rnd;
  std::array<ObjFlags, Settings::kObjects + 1> flags{};
  flags[1].aboveTile = true;   // 235 needs a wall below
  flags[2].LayerMid = false;   // 236 may not stand in the middle
  flags[3].aboveTile = false;
  flags[3].underTile = true;   // 237 needs a wall above
  GenContext g{lv, rnd, 1, flags.data()};
  lv.levelmitte.set(5, 5, 235);
  lv.levelmitte.set(5, 4, 1);  // a rope below
  lv.levelmitte.set(8, 5, 235);
  lv.levelmitte.set(8, 4, 200);  // a wall below
  lv.levelmitte.set(10, 5, 236);
  lv.levelmitte.set(10, 4, 200);
  lv.levelvorne.set(12, 99, 237);  // the cell above is outside the grid
  lv.levelvorne.set(14, 3, 2);     // rope pieces are left alone
  repair_level(g);
  EXPECT_EQ(lv.levelmitte.at(5, 5), 0);
  EXPECT_EQ(lv.levelmitte.at(8, 5), 235);
  EXPECT_EQ(lv.levelmitte.at(10, 5), 0);
  EXPECT_EQ(lv.levelvorne.at(12, 99), 0);
  EXPECT_EQ(lv.levelvorne.at(14, 3), 2);
}

}  // namespace
