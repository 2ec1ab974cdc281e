#include "game/creatures/collision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "creature_fixture.h"
#include "game/creatures/mesh_bullet.h"

namespace creatures {
namespace {

constexpr float kPi = 3.14159265358979323846f;

class Collision : public CreatureFixture {
protected:
  void SetUp() override { Start("creatures", StateAction); }
};

// The centre pre-test and the box test, each deciding some rows: cubes of half size
// `half` one `dx` apart along x (and `dz` in depth).
TEST_F(Collision, CentreTestThenBoxesTouchingFacesCount) {
  struct Row {
    const char* what;
    uint8_t state;
    float half, dx, dz, depthHalf;
    bool touch;
  } rows[] = {
      {"one cell apart, boxes overlap", StateAction, 0.6f, 1.0f, 0, 0.5f, true},
      {"1.01 apart: never boxed though the boxes overlap", StateAction, 0.6f, 1.01f, 0, 0.5f, false},
      {"faces exactly touching", StateAction, 0.5f, 1.0f, 0, 0.5f, true},
      {"a hair apart", StateAction, 0.49f, 1.0f, 0, 0.5f, false},
      {"tomb: depth 0.25 apart still touches", StateAction, 0.5f, 0.5f, 0.25f, 0.1f, true},
      {"bonus level: depth counts", StateBonusLevel, 0.5f, 0.5f, 0.25f, 0.1f, false},
      {"bonus level: depth within the boxes", StateBonusLevel, 0.5f, 0.5f, 0.15f, 0.1f, true},
      {"tomb: more than a cell deep is never boxed", StateAction, 0.5f, 0.0f, 1.01f, 0.1f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    game->flow.nstate = r.state;
    Probe* a = AddProbe(ArtMonster, "a", 5, 5, 0);
    Probe* b = AddProbe(ArtMonster, "b", 5 + r.dx, 5, r.dz);
    for (Probe* p : {a, b}) {
      p->nscx = p->nscy = 2 * r.half;
      p->nscz = 2 * r.depthHalf;
    }
    EXPECT_EQ(MeshCollision(*game, a, b), r.touch);
    EXPECT_EQ(MeshCollision(*game, b, a), r.touch);
    EXPECT_FALSE(MeshCollision(*game, a, a)) << "an entity never touches itself";
    a->Die();
    b->Die();
    game->engine->Update();
  }
  EXPECT_FALSE(MeshCollision(*game, nullptr, AddProbe(ArtMonster, "c", 1, 1)));
  EXPECT_TRUE(ErrorLogged("Nil in MeshCollision"));
}

// A trap is turned by its own angles before it is boxed; no other kind is.
TEST_F(Collision, TrapsAreTurnedOthersNot) {
  // A spike standing on its base: from y 0 to 1 in the model.
  auto spike = MakeInst(BoxData({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}));
  ProbePlayer* player = AddPlayer(5, 5.5f);
  player->nscy = 0.8f;  // 5.1 .. 5.9
  for (EntityArt art : {ArtFalle, ArtMonster}) {
    Probe* p = AddProbe(art, "p", 5, 5);  // upright: 5 .. 6, overlapping the player
    p->mesh = spike.get();
    EXPECT_TRUE(MeshCollision(*game, p, player));
    p->nrotatez = kPi;  // hanging from the ceiling: 4 .. 5 for a trap, clear of the player
    EXPECT_EQ(MeshCollision(*game, p, player), art != ArtFalle) << art;
    p->Die();
  }
}

// Every entity keeps the box of its own pose: a figure sharing its model with another
// entity that was posed differently afterwards is still found where it stands.
TEST_F(Collision, EachEntityKeepsTheBoxOfItsOwnPose) {
  auto figure = MakeInst(meshfixture::MakeFigure());
  Probe* left = AddProbe(ArtMonster, "left", 10, 10);
  Probe* right = AddProbe(ArtMonster, "right", 20, 10);
  for (Probe* p : {left, right}) p->mesh = figure.get();
  left->pose_mesh("NoName", 0);    // slid to x - 1.2
  right->pose_mesh("NoName", 15);  // slid to x + 1.2; the shared model now stands so
  // A small probe where the left figure's body stands at frame 0 (x 8.3 .. 9.3).
  Probe* near = AddProbe(ArtMonster, "near", 9.0f, 10.5f);
  near->nscx = near->nscy = near->nscz = 0.2f;
  EXPECT_TRUE(MeshCollision(*game, left, near)) << "the box followed the other entity's pose";
  // And a probe inside where frame 15 would have put it is not touched.
  near->x = 10.9f;
  EXPECT_FALSE(MeshCollision(*game, left, near));
  // Replacing the model takes the new one's box.
  left->mesh = cube.get();
  near->x = 10.4f;
  EXPECT_TRUE(MeshCollision(*game, left, near));
}

TEST_F(Collision, CheckBulletsPlayerShotsAgainstMonstersAndRocketsAgainstTraps) {
  Probe* monster = AddProbe(ArtMonster, "monster", 5, 5);
  Probe* trap = AddProbe(ArtFalle, "trap", 9, 5);
  Probe* enemyShot = AddProbe(ArtBullet, "acid", 5.2f, 5, 0, BulletAcid);
  EXPECT_FALSE(CheckBullets(*game, *monster)) << "an enemy shot does not hurt monsters";
  Probe* pistol = AddProbe(ArtBullet, "pistol", 9.2f, 5, 0, BulletPistol);
  EXPECT_FALSE(CheckBullets(*game, *trap)) << "a pistol bullet does not touch a trap";
  Probe* rocket = AddProbe(ArtBullet, "rocket", 8.8f, 5, 0, BulletRocket);
  EXPECT_TRUE(CheckBullets(*game, *trap));
  EXPECT_EQ(hits, (std::vector<std::string>{"trap:1"})) << "the trap is hit, the rocket not told";
  hits.clear();
  pistol->x = 5.3f;
  rocket->x = 5.4f;  // the rocket is first in the list (made last)
  EXPECT_TRUE(CheckBullets(*game, *monster));
  EXPECT_EQ(hits, (std::vector<std::string>{"rocket:0"})) << "only the first shot is told, the monster not";
  hits.clear();
  rocket->Die();
  EXPECT_TRUE(CheckBullets(*game, *monster));
  EXPECT_EQ(hits, (std::vector<std::string>{"pistol:0"})) << "a dead shot counts for nothing";
  EXPECT_FALSE(CheckBullets(*game, *enemyShot)) << "only monsters and traps are checked";
}

TEST_F(Collision, CheckMonsterSkipsMiceGhostsTheDyingAndItself) {
  Probe* m = AddProbe(ArtMonster, "m", 5, 5, 0, 0);
  KRSprite* found = nullptr;
  EXPECT_FALSE(CheckMonster(*game, *m, found, 0));
  Probe* other = AddProbe(ArtMonster, "other", 5, 5, 0, 0);
  Probe* mouse = AddProbe(ArtMonster, "mouse", 5.3f, 5, 0, 5);
  Probe* ghost = AddProbe(ArtMonster, "ghost", 5.2f, 5, 0, 3);
  ghost->bolgeist = true;
  Probe* dying = AddProbe(ArtMonster, "dying", 5.1f, 5, 0, 0);
  dying->status = sterben;
  EXPECT_TRUE(CheckMonster(*game, *m, found, 0));
  EXPECT_EQ(found, other);
  EXPECT_FALSE(CheckMonster(*game, *m, found, 5)) << "a mouse touches no one";
  EXPECT_EQ(found, nullptr);
  other->x = 7;
  EXPECT_FALSE(CheckMonster(*game, *m, found, 0));
  (void)mouse;
}

// Which monsters and traps reach the player, by kind, state and the player's stance.
TEST_F(Collision, CheckPlayerExemptions) {
  struct Row {
    const char* what;
    EntityArt art;
    int32_t typ;
    TStatus playerStatus;
    float playerFacing, monsterFacing, nYmove, nnohurt;
    bool hurts;
  } rows[] = {
      {"spider, standing player", ArtMonster, 2, Stehen, 0, 0, 0, 0, true},
      {"spider, ducking player", ArtMonster, 2, ducken, 0, 0, 0, 0, false},
      {"mouse, climbing player", ArtMonster, 5, klettern, 0, 0, 0, 0, false},
      {"mouse, ducking player", ArtMonster, 5, ducken, 0, 0, 0, 0, true},
      {"bat, climbing player facing the same way", ArtMonster, 1, klettern, 0.5f, 0.5f, 0, 0, false},
      {"bat, climbing player facing away by more than pi - 0.2", ArtMonster, 1, klettern, -1.5f, 1.5f, 0, 0, true},
      {"bat, climbing player facing away by pi - 0.25", ArtMonster, 1, klettern, -1.45f, 1.45f, 0, 0, false},
      {"bat, climbing player facing exactly 1.0", ArtMonster, 1, klettern, 1.0f, 0.9f, 0, 0, true},
      {"bat, walking player", ArtMonster, 1, Gehen, 0.5f, 0.5f, 0, 0, true},
      {"spike out", ArtFalle, 0, Stehen, 0, 0, 0, 0, true},
      {"spike half out (-0.29)", ArtFalle, 0, Stehen, 0, 0, -0.29f, 0, true},
      {"spike retracted (-0.3)", ArtFalle, 0, Stehen, 0, 0, -0.3f, 0, false},
      {"saw while harmless", ArtFalle, 4, Stehen, 0, 0, 0, 0.5f, false},
      {"saw, harmless time over", ArtFalle, 5, Stehen, 0, 0, 0, 0, true},
      {"fire-rock head: hurts only through its shots", ArtFalle, 2, Stehen, 0, 0, 0, 0, false},
  };
  ProbePlayer* player = AddPlayer(5, 5);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    hits.clear();
    player->status = r.playerStatus;
    player->nrotatey = r.playerFacing;
    Probe* e = AddProbe(r.art, "e", 5.4f, 5, 0.2f, r.typ);
    e->nrotatey = r.monsterFacing;
    e->nYmove = r.nYmove;
    e->nnohurt = r.nnohurt;
    check_player(*game);
    std::vector<std::string> expected;
    if (r.hurts && r.art == ArtMonster) expected = {"e:4", "player:1"};
    if (r.hurts && r.art == ArtFalle) expected = {"e:-1", "player:7"};
    EXPECT_EQ(hits, expected);
    e->Die();
    game->engine->Update();
  }
}

TEST_F(Collision, CheckPlayerFirstInListOrderWins) {
  AddPlayer(5, 5);
  // Made trap then monster: the group lists the monster first.
  Probe* trap = AddProbe(ArtFalle, "trap", 5.3f, 5, 0, 0);
  Probe* monster = AddProbe(ArtMonster, "monster", 4.7f, 5, 0, 0);
  check_player(*game);
  EXPECT_EQ(hits, (std::vector<std::string>{"monster:4", "player:1"}));
  hits.clear();
  // Made monster then trap: the trap comes first and ends the walk.
  monster->Die();
  trap->Die();
  game->engine->Update();
  AddProbe(ArtMonster, "monster", 4.7f, 5, 0, 0);
  AddProbe(ArtFalle, "trap", 5.3f, 5, 0, 0);
  check_player(*game);
  EXPECT_EQ(hits, (std::vector<std::string>{"trap:-1", "player:7"}));
  // A dying monster or one out of reach is passed over.
  hits.clear();
  game->engine->FreeItems();
  AddPlayer(5, 5);
  AddProbe(ArtMonster, "dying", 5.1f, 5, 0, 0)->status = sterben;
  AddProbe(ArtMonster, "far", 6.2f, 5, 0, 0);
  check_player(*game);
  EXPECT_TRUE(hits.empty());
}

TEST_F(Collision, CheckPlayerItemsWalkOnEnemyShotsEndIt) {
  AddPlayer(5, 5);
  AddProbe(ArtMonster, "monster", 5.2f, 5, 0, 0);
  AddProbe(ArtBullet, "acid", 5.1f, 5, 0, BulletAcid);
  AddProbe(ArtBullet, "own", 4.9f, 5, 0, BulletPistol);
  AddProbe(ArtItem, "coin", 4.8f, 5, 0, 0);
  // List: coin, own, acid, monster. The coin is picked up and the walk goes on; the
  // player's own bullet is no contact; the acid ball hurts and ends the walk.
  check_player(*game);
  EXPECT_EQ(hits, (std::vector<std::string>{"coin:100", "player:0", "acid:0"}));
}

TEST_F(Collision, CheckPlayerTakingTheMapEndsTheWalk) {
  AddPlayer(5, 5);
  AddProbe(ArtMonster, "monster", 5.2f, 5, 0, 0);
  Probe* map = AddProbe(ArtItem, "map", 4.8f, 5, 0, 13);
  map->onHit = [&](Probe&, int32_t) { game->flow.nstate = StateMap; };
  check_player(*game);
  EXPECT_EQ(hits, (std::vector<std::string>{"map:100"}));
}

TEST_F(Collision, CheckPlayerShieldAndSkull) {
  struct Row {
    const char* what;
    float shield, skull;
    std::vector<std::string> expected;
  } rows[] = {
      {"plain", 0, 0, {"m:4", "player:1"}},
      {"shield: the monster is spared (the player's Hit ignores the touch)", 3, 0, {"player:1"}},
      {"skull: the monster is hit (and the player's Hit ignores the touch)", 0, 3, {"m:4", "player:1"}},
      {"both: the shield spares the monster", 3, 3, {"player:1"}},
  };
  ProbePlayer* player = AddPlayer(5, 5);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    hits.clear();
    player->ntimeshield = r.shield;
    player->ntimeskull = r.skull;
    Probe* m = AddProbe(ArtMonster, "m", 5.5f, 5, 0, 3);
    check_player(*game);
    EXPECT_EQ(hits, r.expected);
    m->Die();
    game->engine->Update();
  }
}

class BonusCollision : public CreatureFixture {
protected:
  void SetUp() override { Start("creatures", StateBonusLevel); }
  Probe* Add(EntityArt art, const std::string& name, float x, float z) {
    return AddProbe(art, name, x, 0, z, 0, EntityGroup::Bonus);
  }
};

TEST_F(BonusCollision, MonsterTouchCostsTwoHeartsAndEndsTheLevelWhenOneIsLeft) {
  AddPlayer(5, 0, 5, EntityGroup::Bonus);
  struct Row {
    int32_t hearts;
    bool leaving;
  } rows[] = {{3, true}, {2, true}, {1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.hearts);
    hits.clear();
    game->flow.bolleaving = false;
    game->progress.nhearts = r.hearts;
    Probe* m = Add(ArtMonster, "m", 5.3f, 5.3f);
    CheckItemsBonus(*game);
    EXPECT_EQ(hits, (std::vector<std::string>{"player:1", "m:1", "player:1"}));
    EXPECT_EQ(game->flow.bolleaving, r.leaving);
    m->Die();
    game->bonusengine->Update();
  }
  // Depth counts here: a thin monster just in front of the player is no contact.
  hits.clear();
  Add(ArtMonster, "m", 5, 5.9f)->nscz = 0.2f;  // 5.8 .. 6.0 against the player's 4.5 .. 5.5
  CheckItemsBonus(*game);
  EXPECT_TRUE(hits.empty());
}

TEST_F(BonusCollision, RisingItemsWaitShotsAndMonstersMeet) {
  AddPlayer(5, 0, 5, EntityGroup::Bonus);
  Probe* rising = Add(ArtItem, "rising", 5.2f, 5);
  rising->bolfly = true;
  Add(ArtItem, "key", 4.8f, 5);
  CheckItemsBonus(*game);
  EXPECT_EQ(hits, (std::vector<std::string>{"key:101"}));

  hits.clear();
  Probe* m = Add(ArtMonster, "m", 10, 10);
  Probe* other = Add(ArtMonster, "other", 10.5f, 10);
  EXPECT_TRUE(CheckMonsterBonus(*game, *m));
  other->status = sterben;
  EXPECT_FALSE(CheckMonsterBonus(*game, *m));
  EXPECT_FALSE(CheckBonusBullets(*game, *m));
  Add(ArtBullet, "shot", 10.3f, 10);
  EXPECT_TRUE(CheckBonusBullets(*game, *m));
  EXPECT_EQ(hits, (std::vector<std::string>{"shot:1"}));
}

}  // namespace
}  // namespace creatures
