#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/g2_group.h"
#include "game/bonus/crematory.h"
#include "game/bonus/mesh_sarg.h"
#include "game/core/key_queries.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_player.h"
#include "game/level/tile_codes.h"
#include "support/game_fixture.h"

namespace {

// No key is ever down.
struct NoKeys : InputReader {
  bool KeyDown(int) const override { return false; }
  int32_t JoyX() const override { return 32767; }
  int32_t JoyY() const override { return 32767; }
  bool JoyButton(int) const override { return false; }
};

template <class T>
std::vector<T*> all_of(Game& game, EntityArt art) {
  std::vector<T*> v;
  if (game.bonusengine)
    for (TG2GroupItem* e : entities_of(*game.bonusengine, art))
      if (!e->Dead())
        if (T* t = dynamic_cast<T*>(e)) v.push_back(t);
  return v;
}

// A fresh game in the crematory of world 1's level `nlevel`.
class CrematoryTest : public GameFixture {
protected:
  void Build(int32_t nlevel, bool crumble, uint64_t seed = 7) {
    MakeGame("bonus");
    game->rnd.Randomize(seed);
    game->progress.nlevel = nlevel;
    game->progress.nwelt = 1;
    game->round.bolcrumble = crumble;
    game->flow.nstate = StateBonusLevel;
    init_bonuslevel(*game);
    player = mesh_player(*game);
    ASSERT_NE(player, nullptr);
    player->input = &keys;
  }
  MeshSarg* SargAt(int x, int z) {
    for (MeshSarg* s : all_of<MeshSarg>(*game, ArtSarg))
      if (int(s->x) == x && int(s->z) == z) return s;
    return nullptr;
  }
  void PressRing(int x, int z) {
    for (int i = x - 1; i <= x + 2; ++i)
      for (int j = z - 1; j <= z + 2; ++j)
        if (game->level.levelbonus.at(i, j) == kButtonUp) game->level.levelbonus.set(i, j, kButtonDown);
  }

  NoKeys keys;
  MeshPlayer* player = nullptr;
};

// Level 1's hall: m = 9 cells from 40, a sarcophagus on every multiple of three, each 2 x 2
// block ringed by its twelve buttons, none shared with a block.
TEST_F(CrematoryTest, TheFirstLevelsHallHasNineSarcophagiEachRingedByTwelveButtons) {
  Build(1, false);
  std::set<std::pair<int, int>> at;
  for (MeshSarg* s : all_of<MeshSarg>(*game, ArtSarg)) at.insert({int(s->x), int(s->z)});
  std::set<std::pair<int, int>> want;
  for (int x : {42, 45, 48})
    for (int z : {42, 45, 48}) want.insert({x, z});
  EXPECT_EQ(at, want);
  EXPECT_EQ(game->bonus.nsargcount, 9);
  const GridLayer& f = game->level.levelbonus;
  for (auto [x, z] : want) {
    EXPECT_EQ(f.at(x, z), kSargCorner);
    EXPECT_EQ(f.at(x + 1, z + 1), kSargCell);
    int buttons = 0;
    for (int i = x - 1; i <= x + 2; ++i)
      for (int j = z - 1; j <= z + 2; ++j) buttons += f.at(i, j) == kButtonUp;
    EXPECT_EQ(buttons, 12) << x << "," << z;
  }
  // The entrance: the open gate, the corridor and the way out behind it.
  EXPECT_EQ(f.at(42, 40), tile::kUnlockedGate);
  EXPECT_EQ(f.at(42, 38), kCorridorExit);
  EXPECT_EQ(f.at(41, 38), 201);
  EXPECT_FLOAT_EQ(player->x, 42);
  EXPECT_FLOAT_EQ(player->z, 40);
}

// Eleven buttons keep it shut; the twelfth opens it on the next step. With two closed
// sarcophagi left and no key yet, the one opened gives the key and the gate opens.
TEST_F(CrematoryTest, AllTwelveButtonsOpenItAndTheSecondToLastGivesTheKey) {
  Build(1, false);
  game->level.levelbonus.set(42, 40, tile::kLockedGate);
  MeshSarg* s = SargAt(45, 45);
  ASSERT_NE(s, nullptr);
  PressRing(45, 45);
  game->level.levelbonus.set(47, 47, kButtonUp);
  s->Update();
  EXPECT_EQ(s->nanimpos, 0);
  game->level.levelbonus.set(47, 47, kButtonDown);
  game->bonus.nsargcount = 2;
  s->Update();
  EXPECT_GT(s->nanimpos, 0);
  EXPECT_EQ(game->bonus.nsargcount, 1);
  EXPECT_TRUE(game->progress.bolkey);
  EXPECT_EQ(game->level.levelbonus.at(42, 40), tile::kUnlockedGate);
  // The key rises out of it, to be taken once it is up.
  bool keyRises = false;
  for (MeshItem* it : all_of<MeshItem>(*game, ArtItem)) keyRises |= it->ntyp == ItemKey && it->bolfly;
  EXPECT_TRUE(keyRises);
  // Open, it never opens again.
  const float frame = s->nanimpos;
  s->Update();
  EXPECT_EQ(s->nanimpos, frame);
  EXPECT_EQ(game->bonus.nsargcount, 1);
}

// A ghost let out first leaves the sarcophagus shut and the count as it was: the count
// drops when the lid opens, once per sarcophagus.
TEST_F(CrematoryTest, AGhostComesOutFirstWithoutCountingAsTheOpening) {
  int ghosts = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Build(1, false, seed);
    MeshSarg* s = SargAt(42, 42);
    ASSERT_NE(s, nullptr);
    PressRing(42, 42);
    const size_t before = all_of<MeshMonster>(*game, ArtMonster).size();
    s->Update();
    if (all_of<MeshMonster>(*game, ArtMonster).size() == before) continue;
    ++ghosts;
    EXPECT_EQ(s->nanimpos, 0);
    EXPECT_EQ(game->bonus.nsargcount, 9);
    int spirits = 0;
    for (MeshMonster* m : all_of<MeshMonster>(*game, ArtMonster)) spirits += m->bolgeist && m->y > 0;
    EXPECT_EQ(spirits, 1);  // falling in from above
    while (s->nanimpos == 0) s->Update();
    EXPECT_EQ(game->bonus.nsargcount, 8);
  }
  EXPECT_GT(ghosts, 0);
}

struct RewardCase {
  int32_t hearts, maxhearts, count;
  bool heartsSeen;
};

// With full hearts no heart comes out; with one missing, some do.
TEST_F(CrematoryTest, NoHeartComesOutWhileTheHeartsAreFull) {
  for (RewardCase c : {RewardCase{4, 4, 9, false}, RewardCase{8, 8, 5, false}, RewardCase{3, 4, 9, true}}) {
    MakeGame("bonus");
    game->progress.nhearts = c.hearts;
    game->progress.nmaxhearts = c.maxhearts;
    game->progress.bolkey = true;
    game->bonus.nsargcount = c.count;
    bool heart = false;
    for (int i = 0; i < 400; ++i) heart |= sarg_reward(*game) == ItemHeart;
    EXPECT_EQ(heart, c.heartsSeen) << c.hearts << "/" << c.maxhearts;
  }
}

// Three bullets never fill past the capacity; treasures are worth 50, diamonds 100.
TEST_F(CrematoryTest, RewardsKeepToTheCapacities) {
  struct Case {
    int32_t typ, ammo, maxammo, wantAmmo, points;
  };
  for (Case c : {Case{Item3Bullets, 11, 12, 12, 0}, Case{Item3Bullets, 6, 12, 9, 0}, Case{ItemGold, 6, 6, 6, 50},
                 Case{ItemDiamond, 6, 6, 6, 100}}) {
    MakeGame("bonus");
    game->progress.nammo = c.ammo;
    game->progress.nmaxammo = c.maxammo;
    const int32_t score = game->progress.nscore.shown();
    apply_sarg_reward(*game, c.typ, 45, 0, 45);
    EXPECT_EQ(game->progress.nammo, c.wantAmmo) << c.typ;
    EXPECT_EQ(game->progress.nscore.shown() - score, c.points) << c.typ;
  }
}

// Walking in without the key, the gate locks behind the hero; found, the key opens it.
TEST_F(CrematoryTest, TheGateLocksBehindAHeroWithoutTheKeyAndTheKeyOpensIt) {
  Build(1, false);
  player->z = player->nDesty = 41;
  player->Update();
  EXPECT_EQ(game->level.levelbonus.at(42, 40), tile::kLockedGate);
  apply_sarg_reward(*game, ItemKey, 45, 0, 45);
  EXPECT_EQ(game->level.levelbonus.at(42, 40), tile::kUnlockedGate);
  player->Update();
  EXPECT_EQ(game->level.levelbonus.at(42, 40), tile::kUnlockedGate);
}

// The crumbling floor: the key at (45, 49), the diamonds inside 41 .. 41 + nlevel div 3 + 5,
// and the hero dies once his cell's crack passes 1.
TEST_F(CrematoryTest, TheCrumblingFloorsKeyDiamondsAndBreakingCell) {
  for (int32_t level : {1, 7, 14}) {
    for (uint64_t seed : {3u, 11u}) {
      Build(level, true, seed);
      int keys = 0, diamonds = 0;
      const float hi = float(41 + level / 3 + 5);
      for (MeshItem* it : all_of<MeshItem>(*game, ArtItem)) {
        if (it->ntyp == ItemKey) {
          ++keys;
          EXPECT_FLOAT_EQ(it->x, 45);
          EXPECT_FLOAT_EQ(it->z, 49);
        } else if (it->ntyp == ItemDiamond) {
          ++diamonds;
          EXPECT_GE(it->x, 41);
          EXPECT_LE(it->x, hi);
          EXPECT_GE(it->z, 41);
          EXPECT_LE(it->z, hi);
        }
      }
      EXPECT_EQ(keys, 1);
      EXPECT_GE(diamonds, 5);
      EXPECT_LE(diamonds, 8);
      EXPECT_EQ(game->bonus.nsargcount, 0);
    }
  }
  Build(1, true);
  player->x = player->nDestX = 44;
  player->z = player->nDesty = 44;
  game->level.levelcrack.set(44, 44, 0.99f);
  player->Update();
  EXPECT_NE(player->status, sterben);
  for (int i = 0; i < 5 && player->status != sterben; ++i) player->Update();
  EXPECT_EQ(player->status, sterben);
  EXPECT_TRUE(game->round.bolfrozen);
}

// The odds of the extra wanderers stay a chance past level 29, and the fifth stands inside
// the chamber's right wall.
TEST_F(CrematoryTest, TheExtraMonstersOddsAndPlaces) {
  EXPECT_EQ(extra_monster_odds(1), 29);
  EXPECT_EQ(extra_monster_odds(29), 1);
  EXPECT_EQ(extra_monster_odds(30), 1);
  EXPECT_EQ(extra_monster_odds(40), 1);
  MakeGame("bonus");
  for (int32_t nr = 0; nr <= 4; ++nr) {
    MeshMonster* m = add_bonusmonster(*game, nr, 0, 0, 0, false);
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->x, float(kChamberMin)) << nr;
    EXPECT_LT(m->x, float(kChamberMax)) << nr;
    EXPECT_FLOAT_EQ(m->z, 50);
  }
}

}  // namespace
