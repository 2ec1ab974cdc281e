#include "game/creatures/mesh_bullet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "creature_fixture.h"
#include "game/creatures/collision.h"
#include "game/level/tile_codes.h"

namespace creatures {
namespace {

class Shots : public CreatureFixture {
protected:
  void SetUp() override {
    Start("creatures", StateAction);
    for (auto& slot : game->bulletmeshes.byTyp) slot = cube.get();
  }
  // Runs the shot's own update `n` times (as its group would, one per update step).
  static void Fly(MeshBullet* b, int n) {
    for (int i = 0; i < n && !b->Dead(); ++i) b->Update();
  }
};

// A bullet dies on the step whose next position, taken 0.25 lower, lies in a blocked
// cell; over a stair it flies on. y 5.72 is chosen so that only the 0.25-lower test sees
// the wall of row 5 (the level check looks 0.2 lower, in row 6).
TEST_F(Shots, BulletDiesWhereTheCellQuarterBelowIsBlockedAndFliesOverStairs) {
  struct Row {
    const char* what;
    int32_t typ;
    uint8_t code;
    bool dies;
  } rows[] = {
      {"pistol bullet, wall", BulletPistol, 200, true},
      {"pistol bullet, stair", BulletPistol, 214, false},
      {"acid ball, wall", BulletAcid, 200, true},
      {"fire rock, stair", BulletFireRock, 216, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    game->level.levelmitte.set(10, 5, r.code);
    MeshBullet* b = add_bullet(*game, 8, 5.72f, r.typ, rechts);
    ASSERT_NE(b, nullptr);
    const float d = r.typ == BulletPistol ? 0.14f : 0.08f;
    // The last step whose next position is still short of cell 10 (x < 9.5).
    const int free = int(std::floor((9.5f - 8) / d - 1e-4f));
    Fly(b, free);
    ASSERT_FALSE(b->Dead());
    const float before = b->x;
    b->Update();
    EXPECT_EQ(b->Dead(), r.dies);
    if (r.dies) EXPECT_FLOAT_EQ(b->x, before) << "it dies where it was";
    else EXPECT_NEAR(b->x, before + d, 1e-4);
    b->Die();
    game->engine->Update();
  }
  // Flying left mirrors it.
  game->level.levelmitte.set(4, 5, 200);
  MeshBullet* b = add_bullet(*game, 6, 5.72f, BulletPistol, links);
  Fly(b, 11);  // 6 - 11 * 0.14 = 4.46: the 11th step would enter cell 4
  EXPECT_TRUE(b->Dead());
  EXPECT_NEAR(b->x, 6 - 10 * 0.14f, 1e-4);
}

// A rocket goes through two monsters, hurting each on every step of contact, then breaks
// the next wall and ends there.
TEST_F(Shots, RocketPassesTwoMonstersHurtsBothAndBreaksTheWall) {
  game->level.levelmitte.set(10, 5, 201);
  Probe* m1 = AddProbe(ArtMonster, "m1", 5, 5);
  Probe* m2 = AddProbe(ArtMonster, "m2", 7, 5);
  MeshBullet* rocket = add_bullet(*game, 3, 5, BulletRocket, rechts);
  int hurt1 = 0, hurt2 = 0;
  rocket->nscx = rocket->nscy = rocket->nscz = 0.3f;
  for (int step = 0; step < 200 && !rocket->Dead(); ++step) {
    rocket->Update();
    // The monsters' part: a shot that touches them costs one energy.
    if (CheckBullets(*game, *m1)) ++hurt1, m1->Hit(MonsterHitShot);
    if (CheckBullets(*game, *m2)) ++hurt2, m2->Hit(MonsterHitShot);
  }
  EXPECT_TRUE(rocket->Dead());
  EXPECT_GT(hurt1, 1) << "one hurt per step of contact";
  EXPECT_GT(hurt2, 1);
  EXPECT_EQ(game->level.levelmitte.at(10, 5), tile::kEmpty) << "the wall it met is broken";
  EXPECT_LT(rocket->x, 10.0f);
  EXPECT_EQ(std::count(rec->sounds.begin(), rec->sounds.end(), SfxWallBreaks), 1);

  // A pistol bullet at the same monster is used up at its first contact.
  MeshBullet* bullet = add_bullet(*game, 4, 5, BulletPistol, rechts);
  bullet->nscx = bullet->nscy = bullet->nscz = 0.3f;
  int steps = 0;
  while (!bullet->Dead() && steps++ < 100) {
    bullet->Update();
    if (CheckBullets(*game, *m1)) m1->Hit(MonsterHitShot);
  }
  EXPECT_TRUE(bullet->Dead());
  EXPECT_LT(bullet->x, 5.0f);
  EXPECT_GE(rec->particles.size(), 19u) << "smoke and hurt particles where it hit";
}

TEST_F(Shots, DragonRockIsGoneBelowDepthMinusFive) {
  MeshBullet* rock = add_bullet(*game, 12, 6, BulletFireRock, keine);
  Fly(rock, 124);  // z = -4.96
  EXPECT_FALSE(rock->Dead());
  EXPECT_FLOAT_EQ(rock->x, 12) << "it flies only toward the viewer";
  Fly(rock, 2);
  EXPECT_TRUE(rock->Dead());
  EXPECT_LT(rock->z, -5.0f);
}

TEST_F(Shots, WizardBoltFliesLevelOnThePlayersRowAndDriftsTowardHimOtherwise) {
  ProbePlayer* player = AddPlayer(12, 5.3f);
  MeshBullet* level = add_bullet(*game, 5, 5, BulletMagic, rechts);
  EXPECT_EQ(level->nyplus, 0);
  Fly(level, 50);
  EXPECT_FLOAT_EQ(level->y, 5);

  player->y = 8;
  MeshBullet* up = add_bullet(*game, 5, 5, BulletMagic, rechts);
  EXPECT_GT(up->nyplus, 0);
  Fly(up, 87);  // about 7 cells: where the player stands
  EXPECT_NEAR(up->x, 12, 0.1);
  EXPECT_NEAR(up->y, 8, 0.1) << "it arrives at the player's height";
  player->y = 1;
  MeshBullet* down = add_bullet(*game, 5, 5, BulletMagic, links);
  EXPECT_LT(down->nyplus, 0);
}

// A bolt crosses walls; once it has left the level it is removed (it used to fly on until
// the level ended).
TEST_F(Shots, MagicBoltCrossesWallsAndIsRemovedOutsideTheLevel) {
  game->level.nlevelmaxx = 20;
  game->level.levelmitte.set(18, 5, 200);
  MeshBullet* bolt = add_bullet(*game, 15, 5, BulletMagic, rechts);
  Fly(bolt, 60);  // 15 + 60 * 0.08 = 19.8: through the wall, still inside
  EXPECT_FALSE(bolt->Dead());
  EXPECT_EQ(game->level.levelmitte.at(18, 5), 200) << "a bolt breaks nothing";
  Fly(bolt, 20);  // 21.4: outside
  EXPECT_TRUE(bolt->Dead());
}

TEST_F(Shots, EnemyShotHurtsThePlayerAndIsUsedUp) {
  ProbePlayer* player = AddPlayer(8, 5);
  MeshBullet* acid = add_bullet(*game, 10, 5, BulletAcid, links);
  for (int i = 0; i < 60 && !acid->Dead(); ++i) {
    acid->Update();
    check_player(*game);
  }
  EXPECT_TRUE(acid->Dead());
  EXPECT_EQ(hits, (std::vector<std::string>{"player:0"}));
  EXPECT_GT(acid->x, player->x);
}

TEST_F(Shots, FactoryValuesAndLocks) {
  MeshBullet* r = add_bullet(*game, 3, 4, BulletRocket, links);
  EXPECT_EQ(r->nart, ArtBullet);
  EXPECT_EQ(r->status, Gehen);
  EXPECT_FLOAT_EQ(r->nscx, 0.1f);
  EXPECT_FLOAT_EQ(r->nrotatey, 3.14159265f / 2) << "a rocket turns a quarter more";
  EXPECT_FLOAT_EQ(r->nrotateto, r->nrotatey);
  EXPECT_EQ(r->z, 0);
  MeshBullet* b = add_bullet(*game, 3, 4, BulletPistol, rechts);
  EXPECT_FLOAT_EQ(b->nscx, 0.3f);
  EXPECT_FLOAT_EQ(b->nrotatey, 3.14159265f);
  EXPECT_EQ(rec->particles.size(), 6u) << "three muzzle puffs each";
  game->flow.bolenginelock = true;
  EXPECT_EQ(add_bullet(*game, 1, 1, BulletPistol, links), nullptr);
  game->bulletmeshes.byTyp[BulletAcid] = nullptr;
  game->flow.bolenginelock = false;
  add_bullet(*game, 1, 1, BulletAcid, links);
  EXPECT_TRUE(ErrorLogged("Mesh NIL in add_bullet"));
  MeshBullet* bonus = add_bonusbullet(*game, 1, 0, 2, BulletRocket, oben);
  EXPECT_EQ(bonus->Group(), game->bonusengine.get());
  EXPECT_FLOAT_EQ(bonus->nscx, 0.3f) << "every bonus shot is of one size";
  EXPECT_FLOAT_EQ(bonus->z, 2);
}

class BonusShots : public Shots {
protected:
  void SetUp() override {
    Shots::SetUp();
    game->flow.nstate = StateBonusLevel;
  }
};

TEST_F(BonusShots, ShotIntoAWallDisappearsAndPassesAnOpenGate) {
  struct Row {
    const char* what;
    TRicht richt;
    uint8_t code;
    bool dies;
  } rows[] = {
      {"into a wall", rechts, 200, true},
      {"through an open gate", rechts, tile::kUnlockedGate, false},
      {"into a locked gate", rechts, 225, true},
      {"along depth into a wall", unten, 200, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    game->level.levelbonus.clear();
    // Two cells ahead of the shot at (4, 3): 11 steps of 0.14 reach 5.54, in cell 6.
    if (r.richt == rechts) game->level.levelbonus.set(6, 3, r.code);
    else game->level.levelbonus.set(4, 5, r.code);
    MeshBullet* b = add_bonusbullet(*game, 4, 0, 3, BulletPistol, r.richt);
    Fly(b, 10);
    ASSERT_FALSE(b->Dead());
    b->Update();
    EXPECT_EQ(b->Dead(), r.dies);
    if (!r.dies) {
      Fly(b, 10);
      EXPECT_FALSE(b->Dead());
      EXPECT_GT(b->x, 6.5f);
    }
    b->Die();
    game->bonusengine->Update();
  }
}

}  // namespace
}  // namespace creatures
