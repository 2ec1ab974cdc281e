/*
 * Checks what touching a pickup does, from the bare rule up to its effect on a running game. The
 * first tests call pickup_rule and map_focus with plain values. The others use a fixture that
 * writes an item code into the level, lets spawn_from_cell build the item and has check_player
 * find the touch, or they call Hit and Update on items made by the bonus helpers. Results are read
 * back from the shared game object: progress, level cells, view and notices. An item must be laid
 * before check_player runs, and a dead one is swept by the engine's next Update.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/creatures/collision.h"
#include "game/creatures/mesh_item.h"
#include "game/flow/registration.h"
#include "game/level/spawn_table.h"
#include "game/scores/local_scores.h"
#include "unit/monsters/monster_fixture.h"

namespace items {
namespace {

using monsters::MonsterFixture;
using monsters::StillPlayer;

// The pickup table: each row a player state, the item, the level, and what must follow.
TEST(PickupRules, Table) {
  PickupPlayer full;  // hearts 4/4, bullets 6/6, rockets 1/1, no power running
  PickupPlayer low = full;
  // One unit short of each limit: 3 of 4 hearts, 5 of 6 bullets, 0 of 1 rockets. A rule that
  // compared with the wrong limit, or was off by one, would give a different answer here.
  low.nhearts = 3, low.nammo = 5, low.nrockets = 0;
  PickupPlayer skull = full, shield = full;
  skull.skull = true;
  shield.shield = true;
  using E = PickupEffect;
  // typ, p and bonus are the arguments of pickup_rule; the last four fields are the rule it must
  // return. effect and taken are separate because the way out of the bonus level has an effect and
  // yet stays where it is.
  struct Row {
    const char* what;
    int32_t typ;
    PickupPlayer p;
    bool bonus;
    E effect;
    bool taken;
    Sfx sound;
    int32_t points;
  } rows[] = {
      {"heart at full health stays", ItemHeart, full, false, E::None, false, SfxNone, 0},
      {"heart below full", ItemHeart, low, false, E::Heart, true, SfxHeartPickup, 0},
      {"heart at full in the bonus level stays", ItemHeart, full, true, E::None, false, SfxNone, 0},
      {"skull bottle", ItemSkullBottle, full, false, E::Skull, true, SfxPotion, 0},
      {"skull bottle under the shield is treasure", ItemSkullBottle, shield, false, E::Points, true, SfxPickup, 50},
      {"shield bottle under the skull is treasure", ItemShieldBottle, skull, false, E::Points, true, SfxPickup, 50},
      {"skull bottle under the shield, bonus", ItemSkullBottle, shield, true, E::Skull, true, SfxPotion, 0},
      {"shield bottle under the skull, bonus", ItemShieldBottle, skull, true, E::Shield, true, SfxPotion, 0},
      {"3 bullets at capacity stay", Item3Bullets, full, false, E::None, false, SfxNone, 0},
      {"3 bullets below capacity", Item3Bullets, low, false, E::Bullets3, true, SfxAmmoPickup, 0},
      {"bullet box below capacity", ItemBulletBox, low, false, E::BulletsFull, true, SfxAmmoPickup, 0},
      {"bullet box at capacity stays", ItemBulletBox, full, true, E::None, false, SfxNone, 0},
      {"rocket at capacity stays", ItemRocket, full, false, E::None, false, SfxNone, 0},
      {"rocket below capacity", ItemRocket, low, false, E::Rocket, true, SfxNone, 0},
      {"rocket in the bonus level is treasure", ItemRocket, full, true, E::Points, true, SfxPickup, 50},
      {"diamond", ItemDiamond, full, false, E::Points, true, SfxDiamond, 100},
      {"diamond in the bonus level", ItemDiamond, full, true, E::Points, true, SfxDiamond, 100},
      {"chest", ItemChest, full, false, E::Points, true, SfxPickup, 50},
      {"gold", ItemGold, full, false, E::Points, true, SfxPickup, 50},
      {"golden", ItemGolden, full, false, E::Points, true, SfxPickup, 50},
      {"treasure", ItemTreasure, full, false, E::Points, true, SfxPickup, 50},
      {"coin jar", ItemCoinJar, full, false, E::Points, true, SfxPickup, 50},
      {"coin", ItemCoin, full, false, E::Points, true, SfxPickup, 50},
      {"a spare code", 25, full, false, E::Points, true, SfxPickup, 50},
      {"key", ItemKey, full, false, E::Key, true, SfxKeyPickup, 0},
      {"key in the bonus level opens its gates", ItemKey, full, true, E::BonusKey, true, SfxKeyPickup, 0},
      {"map", ItemMap, full, false, E::Map, true, SfxNone, 0},
      {"map in the bonus level is treasure", ItemMap, full, true, E::Points, true, SfxPickup, 50},
      {"rune", ItemRune, full, false, E::Rune, true, SfxRunePickup, 0},
      {"rifle", ItemRifle, full, false, E::Rifle, true, SfxRiflePickup, 0},
      {"the bonus level's way out", ItemBonusExit, full, true, E::LeaveBonus, false, SfxNone, 0},
  };
  // The loop only asks for the rule and changes no game state, so rows can be added or reordered
  // freely. The trace puts the row's name into a failure message.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const PickupRule got = pickup_rule(r.typ, r.p, r.bonus);
    EXPECT_EQ(got.effect, r.effect);
    EXPECT_EQ(got.taken, r.taken);
    EXPECT_EQ(got.sound, r.sound);
    EXPECT_EQ(got.points, r.points);
  }
}

// Halfway between player and exit, kept within 0.35..0.65 of the width, 0.3..0.7 of the height.
TEST(PickupRules, MapFocusClamped) {
  // Player (px, py), exit (ex, ey), expected focus (fx, fy). In the first row the midpoint is (3,
  // 6), which is raised to 0.35 * 60 = 21 and 0.3 * 60 = 18. In the second it is (57, 56), lowered
  // to 0.65 * 60 = 39 and 0.7 * 60 = 42.
  struct Row {
    float px, py, ex, ey;
    float fx, fy;
  } rows[] = {
      {2, 5, 4, 7, 21, 18},      // far left and low in a 60 x 60 level
      {58, 55, 56, 57, 39, 42},  // far right and high
      {28, 30, 32, 26, 30, 28},  // in the middle: halfway
  };
  for (const Row& r : rows) {
    const TG2Vec2 f = map_focus(r.px, r.py, r.ex, r.ey, 60, 60);
    EXPECT_FLOAT_EQ(f.x, r.fx);
    EXPECT_FLOAT_EQ(f.y, r.fy);
  }
}

// A level with a motionless player at (10, 6) on whose cell the tests lay items, so that
// check_player finds a touch without any movement.
class Items : public MonsterFixture {
protected:
  // The item factories must be registered before the first Lay, since spawn_from_cell builds the
  // item. All mesh slots share the one cube, held as a plain pointer, so cube has to outlive its
  // use by the items.
  void SetUp() override {
    Start();
    for (auto& m : game->fixtures.meshes.items) m = cube.get();
    register_item_factories(*game);
    player = AddPlayer(10, 6);
  }
  // An item of `typ` on the player's cell, laid there the way construction does.
  MeshItem* Lay(int32_t typ) {
    // An item's cell code is 150 plus its type, so the spare type 25 would be stored as 175. The
    // sum has to fit a byte, which limits typ to 105.
    game->level.levelmitte.set(10, 6, uint8_t(150 + typ));
    spawn_from_cell(*game, SpawnLayer::Middle, 10, 6);
    // The back of the list is surely the new item only while no other item exists. A test that
    // lays several has to sweep the earlier one first, or ignore the returned pointer.
    const auto& list = entities_of(*game->engine, ArtItem);
    return list.empty() ? nullptr : static_cast<MeshItem*>(list.back());
  }
  StillPlayer* player = nullptr;
};

// What is taken leaves the level and its cell; what stays keeps its cell and is counted at
// every touch.
TEST_F(Items, TakenItemsClearTheirCellOthersStayAndCount) {
  // hearts and ammo are set before the touch; the last three fields are what the progress must
  // show after two touches.
  struct Row {
    const char* what;
    int32_t typ;
    int32_t hearts, ammo;
    bool taken;
    int32_t heartsAfter, ammoAfter, score;
  } rows[] = {
      {"heart at full", ItemHeart, 4, 6, false, 4, 6, 0},
      {"heart below full", ItemHeart, 3, 6, true, 4, 6, 0},
      {"3 bullets one short of capacity", Item3Bullets, 4, 5, true, 4, 6, 0},
      {"bullet box from empty", ItemBulletBox, 4, 0, true, 4, 6, 0},
      {"diamond", ItemDiamond, 4, 6, true, 4, 6, 100},
      {"coin", ItemCoin, 4, 6, true, 4, 6, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // One game serves all rows, so whatever a touch can change is put back first. Otherwise the
    // score and the touch counts would add up from row to row.
    game->progress.nhearts = r.hearts;
    game->progress.nammo = r.ammo;
    game->progress.nscore.set_shown(0);
    game->progress.ncollected = {};
    MeshItem* item = Lay(r.typ);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->boldrehen, item_spins(r.typ));
    EXPECT_EQ(game->level.levelmitte.at(10, 6), 150 + r.typ) << "the cell keeps its code while the item lies";
    // Two checks in a row tell the cases apart: a taken item is dead after the first and counts
    // once, while one that stays is touched again and counts twice. The second check also shows
    // that a taken item gives its points only once.
    check_player(*game);
    check_player(*game);
    EXPECT_EQ(item->Dead(), r.taken);
    EXPECT_EQ(game->level.levelmitte.at(10, 6), r.taken ? 0 : 150 + r.typ);
    EXPECT_EQ(game->progress.ncollected[size_t(r.typ)], r.taken ? 1 : 2) << "every touch counts";
    EXPECT_EQ(game->progress.nhearts, r.heartsAfter);
    // With 5 of 6 bullets, a pack of 3 ends at 6 and not at 8.
    EXPECT_EQ(game->progress.nammo, r.ammoAfter);
    EXPECT_EQ(game->progress.nscore.shown(), r.score);
    // An item that stayed is still alive here. Without Die and the sweep it would remain on the
    // player's cell and be touched again in the next row.
    item->Die();
    game->engine->Update();  // sweep
  }
}

// The same bottle is laid twice. With the shield running it is used up for 50 points and starts no
// skull power; with the shield at 0 it sets the skull timer to 11.
TEST_F(Items, PowersExcludeEachOtherInTheTomb) {
  player->ntimeshield = 5;
  MeshItem* item = Lay(ItemSkullBottle);
  check_player(*game);
  EXPECT_TRUE(item->Dead());
  EXPECT_LE(player->ntimeskull, 0.0f) << "no skull power under the shield";
  EXPECT_EQ(game->progress.nscore.shown(), 50);

  player->ntimeshield = 0;
  Lay(ItemSkullBottle);
  check_player(*game);
  EXPECT_FLOAT_EQ(player->ntimeskull, 11.0f);
}

TEST_F(Items, MapOpensTheMapViewCentredWithinTheLevel) {
  game->level.nlevelmaxx = 80;
  game->level.nlevelmaxy = 20;
  game->level.levelvorne.set(4, 6, 221);  // an exit near the player, far left
  game->level.levelvorne.set(2, 3, 221);  // an earlier one in the scan
  bool wholelevel = false;
  game->hooks.set_viewrange = [&](bool w) { wholelevel = w; };
  game->hud.map.camset = true;  // left over from an earlier map view
  Lay(ItemMap);
  check_player(*game);
  EXPECT_EQ(game->flow.nstate, StateMap);
  EXPECT_TRUE(wholelevel);
  // The x midpoint of player 10 and exit 4 is 7, raised to 0.35 * 80 = 28. For y it is (6 + 6) / 2
  // = 6, which is also the lower limit 0.3 * 20.
  EXPECT_FLOAT_EQ(game->view.nmapfocusx, 0.35f * 80) << "no further left than 0.35 of the width";
  EXPECT_FLOAT_EQ(game->view.nmapfocusy, 6.0f) << "halfway to the last exit found";
  EXPECT_FALSE(game->hud.map.camset) << "the map camera starts again from the round's";
  EXPECT_EQ(game->level.levelmitte.at(10, 6), 0);
}

// One key turns both 225 cells into 226 and plays the unlock sound once for each. The key is hit
// directly, so no player has to stand on it.
TEST_F(Items, BonusKeyOpensEveryLockedGate) {
  game->flow.nstate = StateBonusLevel;
  game->level.levelbonus.set(42, 40, 225);
  game->level.levelbonus.set(45, 51, 225);
  MeshItem* key = add_bonusitem(*game, 10, 6, ItemKey, false);
  ASSERT_NE(key, nullptr);
  key->Hit(ItemTouchedBonus);
  EXPECT_EQ(game->level.levelbonus.at(42, 40), 226);
  EXPECT_EQ(game->level.levelbonus.at(45, 51), 226);
  EXPECT_TRUE(game->progress.bolkey);
  EXPECT_EQ(std::count(rec->sounds.begin(), rec->sounds.end(), SfxGateUnlocks), 2);
  EXPECT_TRUE(key->Dead());
}

// A released item rises to 1.2 before it can be taken; the tally's flying items go after 10 s.
TEST_F(Items, RisingAndFlyingItems) {
  game->flow.nstate = StateBonusLevel;
  MeshItem* item = add_bonusitem(*game, 3, 4, ItemDiamond, true);
  ASSERT_NE(item, nullptr);
  // Cell (3, 4) puts the item at the cell's centre, half a unit further on both axes.
  EXPECT_FLOAT_EQ(item->x, 3.5f);
  EXPECT_FLOAT_EQ(item->z, 4.5f);
  int steps = 0;
  // The limit of 1000 steps turns an item that never stops rising into a failed check instead of
  // an endless loop. Rising 1.2 at 0.5 per second takes 2.4 s, or 120 steps of 0.02 s.
  while (item->bolfly && steps < 1000) {
    game->bonusengine->Update();
    ++steps;
  }
  EXPECT_NEAR(steps * 0.02f, 2.4f, 0.05f) << "rises at half a cell per second";
  EXPECT_TRUE(item->bolcollected);

  game->flow.nstate = StateBonusTally;
  MeshFlyItem* fly = add_flyitem(*game, 5, 5, ItemCoin);
  ASSERT_NE(fly, nullptr);
  steps = 0;
  // The item is stepped directly and not through an engine, so nothing sweeps it before Dead() is
  // read. 10 s are 500 steps of 0.02 s, with one step allowed for rounding in the timer.
  while (!fly->Dead() && steps < 1000) {
    fly->Update();
    ++steps;
  }
  EXPECT_NEAR(steps, 500, 1) << "lives 10 s";
}

// Treasure runs the score check the shipped game registers: passing the table's tenth
// place (the built-in table ends at 100) is announced, once.
TEST_F(Items, TreasurePastTheTenthPlaceIsAnnounced) {
  register_local_scores(*game);
  game->localscores.nscoretable = builtin_scoretable();
  game->localscores.filled = true;
  // 60 points are below the table's last entry of 100; the treasure's 50 lift the score to 110,
  // which takes tenth place.
  game->progress.nscore.set_shown(60);
  Lay(ItemTreasure);
  check_player(*game);
  EXPECT_EQ(game->progress.nscore.shown(), 110);
  EXPECT_EQ(game->score.nnotice, "New local highscore entry: 10");
  EXPECT_GT(game->score.nnoticetime, 0.0f);
}

}  // namespace
}  // namespace items
