#include "game/level/grid_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "game/core/error_log.h"
#include "game/core/game.h"
#include "game/level/kr_sprite.h"
#include "platform/file_system.h"
#include "support/recording_effects.h"

namespace {

// A trap or stone that remembers the hits it took.
struct Target : KRSprite {
  Target(Game& g, TG2Group* group, EntityArt art, float cx, float cy, std::vector<std::string>* log, std::string n)
      : KRSprite(g, group), hits(log), name(std::move(n)) {
    set_art(art);
    x = cx;
    y = cy;
  }
  void Hit(int32_t kind) override { hits->push_back(name + ":" + std::to_string(kind)); }
  std::vector<std::string>* hits;
  std::string name;
};

TEST(GridLayer, OutsideReadsEmptyAndIsNeverWritten) {
  GridLayer g;
  g.set(3, 4, 200);
  EXPECT_EQ(g.bytes()[3 * 100 + 4], 200);  // column-major, as the files store it
  const int outside[][2] = {{-1, 0}, {0, -1}, {100, 0}, {0, 100}, {5000, -7}, {-2147483647, 99}};
  for (auto& c : outside) {
    g.set(c[0], c[1], 77);
    EXPECT_EQ(g.at(c[0], c[1]), 0) << c[0] << "," << c[1];
  }
  int nonzero = 0;
  for (uint8_t b : g.bytes()) nonzero += b != 0;
  EXPECT_EQ(nonzero, 1);
}

TEST(GridRounding, TiesToEvenAndNegatives) {
  struct {
    double v;
    int cell;
  } cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},   {3.5, 4},   {-0.4, 0},  {-0.5, 0},
               {-0.6, -1}, {-1.5, -2}, {0.49, 0}, {0.51, 1},  {99.5, 100}, {1e30, -1000000},
               {-1e30, -1000000}, {std::nan(""), -1000000}};
  for (auto& c : cases) EXPECT_EQ(cell_of(c.v), c.cell) << c.v;

  LevelState lv;
  lv.levelmitte.set(2, 4, 200);
  EXPECT_FALSE(check_free(lv, 2.5f, 3.5f, false));  // (2.5, 3.5) is cell (2, 4)
  EXPECT_TRUE(check_free(lv, 3.5f, 3.5f, false));
  lv.levelmitte.set(0, 0, 200);
  lv.levelmitte.set(0, 1, 200);
  EXPECT_FALSE(check_free(lv, -0.4f, 0, false));  // still cell (0, 0)
  // (-0.6, 0) is cell (-1, 0): outside, free and standable, nothing solid there
  EXPECT_TRUE(check_free(lv, -0.6f, 0, false));
  EXPECT_TRUE(check_stand(lv, -0.6f, 0, false));
  EXPECT_FALSE(check_solid(lv, true, -0.6f, 1));
  EXPECT_FALSE(check_solid(lv, false, -0.6f, 0));
}

// Every code with its three answers: free, free when stairs are excluded, solid ground.
TEST(GridCodes, AllCodesAgainstFreeAndSolid) {
  struct Range {
    int first, last;
    bool free, freeNoStairs, solid;
  } table[] = {
      {0, 199, true, true, false},    {200, 211, false, false, true}, {212, 212, true, true, false},
      {213, 213, false, false, true}, {214, 217, true, false, false}, {218, 228, false, false, true},
      {229, 229, true, true, true},  // the shrine: walk into it and stand on it
      {230, 234, false, false, true}, {235, 252, true, true, false},   {253, 254, false, false, true},
      {255, 255, true, true, false},
  };
  int covered = 0;
  for (const Range& r : table) {
    for (int code = r.first; code <= r.last; ++code, ++covered) {
      LevelState lv;
      lv.levelmitte.set(10, 10, uint8_t(code));
      EXPECT_EQ(check_free(lv, 10, 10, false), r.free) << code;
      EXPECT_EQ(check_free(lv, 10, 10, true), r.freeNoStairs) << code;
      EXPECT_EQ(check_solid(lv, true, 10, 11), r.solid) << code;   // standing on it
      EXPECT_EQ(check_solid(lv, false, 10, 9), r.solid) << code;   // bumping the head
    }
  }
  EXPECT_EQ(covered, 256);
}

TEST(GridQueries, StandAndSolidEdges) {
  LevelState lv;
  EXPECT_FALSE(check_stand(lv, 5, 5, false));  // nothing here and nothing below
  lv.levelmitte.set(5, 4, 200);
  EXPECT_TRUE(check_stand(lv, 5, 5, false));
  lv.levelmitte.set(6, 5, 1);  // a rope to hold
  EXPECT_TRUE(check_stand(lv, 6, 5, false));
  lv.levelmitte.set(7, 5, 214);
  EXPECT_TRUE(check_stand(lv, 7, 5, false));
  EXPECT_FALSE(check_stand(lv, 7, 5, true));
  EXPECT_TRUE(check_stand(lv, 50, 120, false));  // outside

  lv.levelmitte.set(3, 99, 200);
  lv.levelmitte.set(3, 0, 200);
  EXPECT_FALSE(check_solid(lv, false, 3, 99));  // nothing above the top row
  EXPECT_FALSE(check_solid(lv, true, 3, 0));    // nothing below the bottom row
  EXPECT_TRUE(check_solid(lv, false, 3, 98));
  EXPECT_TRUE(check_solid(lv, true, 3, 1));
  EXPECT_FALSE(check_solid(lv, true, 100, 1));
}

TEST(GridQueries, BonusFloor) {
  LevelState lv;
  lv.levelbonus.set(1, 1, 200);
  lv.levelbonus.set(2, 1, 226);
  lv.levelbonus.set(3, 1, 199);
  EXPECT_FALSE(check_bonusfree(lv, 1, 1));
  EXPECT_TRUE(check_bonusfree(lv, 2, 1));
  EXPECT_TRUE(check_bonusfree(lv, 3, 1));
  EXPECT_TRUE(check_bonusfree(lv, -1, 1));
}

TEST(GridRopes, RecodedTopMiddleBottom) {
  GridLayer g;
  for (int y = 10; y <= 12; ++y) g.set(4, y, 1);  // 1,1,1 bottom to top
  g.set(6, 20, 1);                                 // a lone piece
  g.set(8, 98, 1);                                 // a rope up to the top row
  g.set(8, 99, 1);
  g.set(9, 0, 1);  // and one standing on the bottom row
  g.set(9, 1, 1);
  recode_ropes(g);
  EXPECT_EQ(g.at(4, 10), 3);
  EXPECT_EQ(g.at(4, 11), 2);
  EXPECT_EQ(g.at(4, 12), 1);
  EXPECT_EQ(g.at(6, 20), 3);
  EXPECT_EQ(g.at(8, 98), 3);
  EXPECT_EQ(g.at(8, 99), 1);
  EXPECT_EQ(g.at(9, 0), 3);
  EXPECT_EQ(g.at(9, 1), 1);
  GridLayer again = g;
  recode_ropes(again);
  EXPECT_EQ(again, g);  // construction may run it twice
}

TEST(GridLevelSize, WallsAndWorlds) {
  struct {
    int world;
    int maxx;
  } worlds[] = {{1, 19}, {4, 20}, {8, 19}};
  for (auto& w : worlds) {
    LevelState lv;
    for (int y = 1; y <= 15; ++y) {
      lv.levelmitte.set(0, y, 200);
      lv.levelmitte.set(20, y, 201);
    }
    calc_levelsize(lv, w.world);
    EXPECT_EQ(lv.nlevelmaxx, w.maxx) << w.world;
    EXPECT_EQ(lv.nlevelmaxy, 15);
  }
  LevelState lv;
  lv.levelvorne.set(30, 40, 209);  // any stored layer counts
  lv.levelhinten.set(35, 2, 205);
  lv.levelmitte.set(60, 60, 210);  // a footbridge is no wall here
  lv.levelmitte.set(95, 95, 200);  // beyond 91 is never counted
  calc_levelsize(lv, 4);
  EXPECT_EQ(lv.nlevelmaxx, 35);
  EXPECT_EQ(lv.nlevelmaxy, 40);
  calc_levelsize(lv, 2);
  EXPECT_EQ(lv.nlevelmaxx, 34);
  LevelState empty;
  calc_levelsize(empty, 1);
  EXPECT_EQ(empty.nlevelmaxx, 0);
  EXPECT_EQ(empty.nlevelmaxy, 1);
}

class ShotCheck : public ::testing::Test {
protected:
  ShotCheck()
      : dir(std::filesystem::path(PELMORA_TEST_OUTPUT) / "level_shot"), files(dir.string()), log(files) {
    std::filesystem::create_directories(dir);
    lv.nlevelmaxx = 20;
    lv.nlevelmaxy = 20;
    lv.levelmitte.set(5, 5, 200);
    lv.levelhinten.set(5, 5, 254);
    lv.levelhinten.set(7, 5, 253);  // a wall only at the back
  }
  std::filesystem::path dir;
  platform::FileSystem files;
  ErrorLog log;
  LevelState lv;
  RecordingEffects fx;
};

TEST_F(ShotCheck, RocketBreaksTheWall) {
  EXPECT_TRUE(check_bulletlevel(lv, fx, log, nullptr, 1, 5, 5));
  EXPECT_EQ(lv.levelmitte.at(5, 5), 0);
  EXPECT_EQ(lv.levelhinten.at(5, 5), 0);  // the occupied marker behind it goes too
  EXPECT_FLOAT_EQ(fx.shake, 0.5f);
  EXPECT_EQ(fx.sounds, std::vector<int>{29});
  EXPECT_EQ(fx.dust, 51);
  EXPECT_EQ(fx.debris, 30);
}

TEST_F(ShotCheck, BulletsOnlyHitTrapsAndStones) {
  struct {
    const char* name;
    float x, y;
    bool trap;
    bool want;
  } cases[] = {
      {"wall, nothing in it", 5, 5.2f, false, false},
      {"wall with a trap", 5, 5.2f, true, true},
      {"back-layer wall with a stone", 7, 5.2f, true, true},
      {"open air", 9, 5.2f, true, false},
      {"lowered by 0.2 into the wall below", 5, 5.65f, true, true},
      {"left of the level", -0.6f, 5, false, true},
      {"below the level after lowering", 5, -0.35f, false, true},
      {"bottom row is still inside", 9, 0.1f, true, false},
      {"beyond nlevelmaxx", 21, 5, false, true},
      {"beyond nlevelmaxy", 5, 21.3f, false, true},
  };
  Game game(dir.string());
  for (auto& c : cases) {
    TG2Group engine;
    std::vector<std::string> hits;
    // The trap stands in the cell the bullet reaches (0.2 below its height).
    if (c.trap) new Target(game, &engine, ArtFalle, float(cell_of(c.x)), float(cell_of(c.y - 0.2)), &hits, "t");
    EXPECT_EQ(check_bulletlevel(lv, fx, log, &engine, 0, c.x, c.y), c.want) << c.name;
    engine.FreeItems();
  }
  EXPECT_EQ(lv.levelmitte.at(5, 5), 200);  // bullets never break walls
  EXPECT_TRUE(fx.sounds.empty());
  EXPECT_FLOAT_EQ(fx.shake, 0);
}

TEST_F(ShotCheck, TheFirstTrapOrStoneInListOrderTakesTheHit) {
  Game game(dir.string());
  TG2Group engine;
  std::vector<std::string> hits;
  new Target(game, &engine, ArtMonster, 5, 5, &hits, "monster");  // not a shot target
  new Target(game, &engine, ArtFallStein, 5.3f, 4.8f, &hits, "stone");
  auto* trap = new Target(game, &engine, ArtFalle, 5, 5, &hits, "trap");
  new Target(game, &engine, ArtFalle, 6, 5, &hits, "elsewhere");
  // Equal sort keys list the newest first: elsewhere, trap, stone, monster.
  EXPECT_TRUE(check_bulletlevel(lv, fx, log, &engine, 0, 5, 5.2f));
  EXPECT_EQ(hits, std::vector<std::string>{"trap:0"});
  trap->Die();
  engine.Update();
  hits.clear();
  EXPECT_TRUE(check_bulletlevel(lv, fx, log, &engine, 0, 5, 5.2f));
  EXPECT_EQ(hits, std::vector<std::string>{"stone:0"});
  engine.FreeItems();
}

TEST(GridDoors, TransportLookup) {
  LevelState lv;
  lv.doortable[3] = {10, 5, 40, 6};
  lv.doortable[7] = {10, 5, 1, 1};  // only the first record counts
  int tx = 0, ty = 0;
  transport_target(lv, 10, 5, tx, ty);
  EXPECT_EQ(tx, 40);
  EXPECT_EQ(ty, 6);
  transport_target(lv, 12, 5, tx, ty);
  EXPECT_EQ(tx, 12);
  EXPECT_EQ(ty, 5);
}

TEST(GridStats, TextWithItsBlankAfterMonster) {
  GridLayer g;
  g.set(1, 1, 155);
  g.set(2, 1, 155);
  g.set(3, 1, 152);
  g.set(4, 1, 50);
  EXPECT_EQ(level_statistics(g), "Hearts:2 Treasures:1 Monster: 1 Bonus:0 LevelUp:0");
  g.set(5, 1, 60);
  g.set(10, 1, 98);  // past the monster types: construction clears it, so it is no monster
  g.set(6, 1, 99);  // beyond the monster codes
  g.set(7, 1, 220);
  g.set(8, 1, 224);
  g.set(9, 1, 229);
  for (int c : {151, 154, 156, 157, 160, 161, 153, 158}) g.set(c - 140, 2, uint8_t(c));
  EXPECT_EQ(level_statistics(g), "Hearts:2 Treasures:7 Monster: 2 Bonus:2 LevelUp:1");
}

}  // namespace
