#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/creatures/collision.h"
#include "game/level/spawn_table.h"
#include "monster_fixture.h"

namespace monsters {
namespace {

class Monsters : public MonsterFixture {
protected:
  void SetUp() override { Start(); }
};

// A walker waits out its first 1.5 s, walks left to the last cell of its floor and turns
// there; a mummy in the same place walks on over the ledge and falls.
TEST_F(Monsters, WalkerTurnsAtTheEdgeMummyFallsOff) {
  for (int32_t typ : {MonsterSpike, MonsterMummy}) {
    SCOPED_TRACE(typ);
    Start(11);
    Floor(10, 14, 5);
    AddPlayer(12, 6);
    MeshMonster* m = add_monster(*game, 13, 6, typ);
    ASSERT_NE(m, nullptr);
    m->z = 0;  // the mummy has risen already
    Run(1.48f);
    EXPECT_EQ(m->x, 13.0f) << "stands for its first 1.5 s";
    EXPECT_EQ(m->status, Stehen);
    float minx = m->x;
    bool turned = false;
    for (int i = 0; i < 3000 && !turned && m->y > 0; ++i) {
      Step();
      minx = std::min(minx, m->x);
      turned = m->richt == rechts && minx <= 10.01f;
    }
    if (typ == MonsterSpike) {
      EXPECT_TRUE(turned) << "walked to the last cell and turned";
      // It may overshoot the centre by less than two steps before it sees the drop.
      EXPECT_GE(minx, 9.99f) << "never past the last cell";
      EXPECT_NEAR(m->x, 10.0f, 0.01f) << "turned on the last cell";
      EXPECT_EQ(m->y, 6.0f) << "never fell";
    } else {
      EXPECT_LT(m->y, 5.0f) << "walked off the ledge and fell";
      EXPECT_LT(minx, 9.6f);
    }
  }
}

// A fall longer than 1.6 s kills on landing, with the fall sound and no score; 1.5 s
// does not.
TEST_F(Monsters, LongFallKillsWithoutScore) {
  struct Row {
    float y0;      // height dropped from (it lands on the floor's row 6)
    float landed;  // seconds of the fall
    bool dies;
  } rows[] = {{10.57f, 1.50f, false}, {10.93f, 1.62f, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.y0);
    Start();
    Floor(18, 22, 5);
    AddPlayer(20, 8);
    MeshMonster* m = add_monster(*game, 20, r.y0, MonsterMummy);
    m->z = 0;
    game->monsters.nmummies = 1;
    int steps = 0;
    while (m->y != 6.0f && steps < 200) {
      Step();
      ++steps;
    }
    EXPECT_NEAR(steps * kStep, r.landed, 0.001f);
    EXPECT_EQ(m->status == sterben, r.dies);
    EXPECT_EQ(std::count(rec->sounds.begin(), rec->sounds.end(), SfxFallDeath), r.dies ? 1 : 0);
    EXPECT_EQ(game->monsters.nmummies, r.dies ? 0 : 1);
    EXPECT_EQ(game->progress.nscore.shown(), 0);
  }
}

// Bullets it takes to kill each kind (0: none will), and every kill pays exactly 50.
TEST_F(Monsters, DamageByKindAndWorld) {
  struct Row {
    int32_t typ, nwelt, hits;
  } rows[] = {
      {MonsterSpider, 1, 0}, {MonsterSpike, 1, 2}, {MonsterSpike, 5, 3}, {MonsterWizard, 2, 7},
      {MonsterBat, 1, 1},    {MonsterFlyer, 4, 2}, {MonsterGoblin, 2, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.typ << " world " << r.nwelt);
    Start();
    game->progress.nwelt = r.nwelt;
    AddPlayer(30, 30);
    MeshMonster* m = add_monster(*game, 30, 35, r.typ);  // in the air: it stays put
    int shots = 0;
    while (m->status != sterben && shots < 10) {
      Shoot(*m);
      Step();
      ++shots;
      if (m->status != sterben) {
        EXPECT_EQ(game->progress.nscore.shown(), 0);
      }
    }
    if (r.hits == 0) {
      EXPECT_NE(m->status, sterben);
      EXPECT_EQ(m->nenergy, 1) << "never hurt";
      continue;
    }
    EXPECT_EQ(shots, r.hits);
    EXPECT_EQ(game->progress.nscore.shown(), 50);
    Shoot(*m);
    Step();
    EXPECT_EQ(game->progress.nscore.shown(), 50) << "a dying monster takes no more";
  }
}

// A shot's impact sounds now and then (44 or 43) on whatever monster it hits; the
// player's touch makes none.
TEST_F(Monsters, ImpactSoundGoesWithTheShot) {
  for (int32_t kind : {MonsterHitShot, MonsterHitPlayer}) {
    SCOPED_TRACE(kind);
    Start();
    MeshMonster* m = add_monster(*game, 30, 35, MonsterMummy);
    int impacts = 0;
    for (int i = 0; i < 60; ++i) {
      rec->sounds.clear();
      m->nenergy = 100;
      m->nhittime = 0;
      m->Hit(kind);
      impacts += int(std::count_if(rec->sounds.begin(), rec->sounds.end(),
                                   [](int s) { return s == SfxMonsterHit || s == SfxTrapDestroyed; }));
    }
    if (kind == MonsterHitShot) EXPECT_GT(impacts, 5);
    else EXPECT_EQ(impacts, 0);
  }
}

// The player's touch takes two energy; whatever it kills pays the same 50 as a shot.
TEST_F(Monsters, TouchKillsPayLikeShots) {
  struct Row {
    int32_t typ;
    bool dies;
  } rows[] = {{MonsterGoblin, true}, {MonsterSpike, true}, {MonsterFlyer, true}, {MonsterWizard, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typ);
    Start();
    MeshMonster* m = add_monster(*game, 30, 35, r.typ);
    m->Hit(MonsterHitPlayer);
    EXPECT_EQ(m->status == sterben, r.dies);
    EXPECT_EQ(game->progress.nscore.shown(), r.dies ? 50 : 0);
  }
}

// A bullet turns a ghost round; a second within 1 s does nothing; one after that turns it
// again. The player's touch ends it, worth nothing.
TEST_F(Monsters, GhostTurnsOnceASecondAndDiesAtTouch) {
  AddPlayer(25, 20);
  MeshMonster* g = add_monster(*game, 20, 20, MonsterGhost);
  g->richt = links;
  g->nrotateto = g->nrotatey = kPi / 2;
  Shoot(*g);
  Step();
  EXPECT_EQ(g->richt, rechts);
  EXPECT_FLOAT_EQ(g->nrotateto, -kPi / 2);
  Run(0.5f);
  Shoot(*g);
  Step();
  EXPECT_EQ(g->richt, rechts) << "within 1 s of the first";
  Run(0.6f);
  Shoot(*g);
  Step();
  EXPECT_EQ(g->richt, links) << "more than 1 s after";
  EXPECT_EQ(g->nenergy, 1);
  EXPECT_NE(g->status, sterben);

  StillPlayer* p = AddPlayer(g->x, g->y);
  g->nhittime = 0;
  check_player(*game);
  EXPECT_EQ(g->status, sterben);
  EXPECT_EQ(p->hits, 1);
  EXPECT_EQ(game->progress.nscore.shown(), 0);
  EXPECT_EQ(std::count(rec->sounds.begin(), rec->sounds.end(), SfxGhostTouched), 1);
}

// Whether a sound still plays depends on the wall clock; the random stream must not, or a
// recorded run drifts from its replay. A ghost draws its moan dice either way.
TEST_F(Monsters, GhostMoanDiceDoNotDependOnASoundStillPlaying) {
  uint32_t after[2] = {};
  for (int playing = 0; playing < 2; ++playing) {
    Start(3);
    AddPlayer(25, 20);
    add_monster(*game, 20, 20, MonsterGhost);
    rec->sfxPlaying = playing != 0;
    Run(20.0f);  // the dice come up about once in 160 steps
    after[playing] = uint32_t(game->Random(1 << 30));
  }
  EXPECT_EQ(after[0], after[1]);
}

// With nactiverange 12 a monster 13 columns or 8 rows (Round(7.2) = 7) from the player is
// frozen: nothing of its step runs.
TEST_F(Monsters, FrozenOutsideTheActiveRange) {
  struct Row {
    float dx, dy;
    bool frozen;
  } rows[] = {{12, 0, false}, {13, 0, true}, {-13, 0, true}, {0, 7, false}, {0, 8, true}, {0, -8, true}};
  game->clock.nactiverange = 12;
  AddPlayer(30, 30);
  std::vector<MeshMonster*> ms;
  for (const Row& r : rows) ms.push_back(add_monster(*game, 30 + r.dx, 30 + r.dy, MonsterSpike));
  Run(1.0f);
  for (size_t i = 0; i < ms.size(); ++i) {
    SCOPED_TRACE(testing::Message() << rows[i].dx << "," << rows[i].dy);
    EXPECT_EQ(ms[i]->nlastturn == 0, rows[i].frozen);
    EXPECT_NEAR(ms[i]->nlifetime, 1.0f, 0.001f) << "its age runs on";
  }
}

// Two walkers meeting head-on step apart in depth, never beyond 0.25, and drift back.
TEST_F(Monsters, WalkersMeetingStepApartInDepthAndDriftBack) {
  Start(3);
  Floor(0, 50, 5);
  AddPlayer(25, 6);
  MeshMonster* a = add_monster(*game, 24, 6, MonsterGoblin);
  MeshMonster* b = add_monster(*game, 26, 6, MonsterGoblin);
  for (auto [m, dir, face] : {std::tuple{a, rechts, -kPi / 2}, std::tuple{b, links, kPi / 2}}) {
    m->richt = m->richtgeh = dir;
    m->status = Gehen;
    m->nrotateto = m->nrotatey = face;
    m->nlastturn = 2;
  }
  float amin = 0, amax = 0, bmin = 0, bmax = 0;
  for (int i = 0; i < 750; ++i) {
    Step();
    amin = std::min(amin, a->z);
    amax = std::max(amax, a->z);
    bmin = std::min(bmin, b->z);
    bmax = std::max(bmax, b->z);
  }
  EXPECT_GT(std::max(-amin, amax), 0.1f) << "stepped aside";
  EXPECT_GT(std::max(-bmin, bmax), 0.1f);
  EXPECT_LT(amin * amax, 0.001f) << "each to one side";
  for (float v : {amin, amax, bmin, bmax}) EXPECT_LE(std::fabs(v), 0.25f) << "never beyond a quarter cell";
  EXPECT_GT(amax - amin + bmax - bmin, 0.2f);
  EXPECT_GT(std::fabs(a->x - b->x), 0.6f) << "they have parted again";
  Run(2.0f);
  EXPECT_EQ(a->z, 0.0f);
  EXPECT_EQ(b->z, 0.0f);
}

// Each monster is boxed in its own pose, not in the pose the shared model was drawn in last.
TEST_F(Monsters, EachKeepsTheBoxOfItsOwnPose) {
  auto figure = MakeInst(meshfixture::MakeFigure());
  game->monsters.meshes[MonsterMummy] = figure.get();
  MeshMonster* a = add_monster(*game, 10, 10, MonsterMummy);
  MeshMonster* b = add_monster(*game, 20, 10, MonsterMummy);
  a->set_monsteranim(true);
  b->set_monsteranim(true);
  a->nanimpos = 270;  // the figure's frame 0 (270 mod 30): slid left
  b->nanimpos = 255;  // frame 15: slid right
  a->advance_anim(0);
  b->advance_anim(0);
  const auto centre = [](MeshMonster* m) { return (m->own_box().Min.x + m->own_box().Max.x) / 2; };
  EXPECT_LT(centre(a), -1.0f);
  EXPECT_GT(centre(b), 1.0f);
}

// The end of a cast releases the spell: a bolt the way the wizard faces, or a quake that
// shakes the camera and hits a player who is neither jumping nor climbing.
TEST_F(Monsters, WizardSpellsAreReleasedAtTheEndOfTheCast) {
  StillPlayer* p = AddPlayer(23, 20);
  MeshMonster* w = add_monster(*game, 20, 20, MonsterWizard);
  const auto cast = [&](TStatus spell, float facing) {
    w->status = spell;
    w->nrotateto = w->nrotatey = facing;
    w->set_monsteranim(true);
    for (int i = 0; i < 200 && w->status == spell; ++i) w->advance_anim(kStep);
    EXPECT_EQ(w->status, Stehen);
  };
  cast(feuern, -kPi / 2);
  cast(feuern, kPi / 2);
  std::vector<std::pair<float, TRicht>> bolts;
  for (TG2GroupItem* item : entities_of(*game->engine, ArtBullet)) {
    auto* b = static_cast<MeshBullet*>(item);
    EXPECT_EQ(b->ntyp, BulletMagic);
    bolts.emplace_back(b->x, b->richt);
  }
  std::sort(bolts.begin(), bolts.end());
  EXPECT_EQ(bolts, (std::vector<std::pair<float, TRicht>>{{19.4f, links}, {20.6f, rechts}}));

  struct Row {
    TStatus player;
    int hits;
  } rows[] = {{Stehen, 1}, {springen, 0}, {klettern, 0}};
  for (const Row& r : rows) {
    p->status = r.player;
    p->hits = 0;
    rec->shake = 0;
    cast(springen, 0);
    EXPECT_EQ(p->hits, r.hits) << r.player;
    EXPECT_FLOAT_EQ(rec->shake, 1.0f);
  }
}

// A wizard that stands still to cast (nowhere to walk) is not taken out of the cast by the
// standing rules: the bolt still comes.
TEST_F(Monsters, StandingWizardFinishesItsCast) {
  AddPlayer(25, 20);
  MeshMonster* w = add_monster(*game, 20, 20, MonsterWizard);  // in the air: nowhere to walk
  w->nlastturn = 2;
  w->status = feuern;
  w->set_monsteranim(true);
  Run(2.0f);
  EXPECT_FALSE(entities_of(*game->engine, ArtBullet).empty());
}

// A flyer with nothing below it flies fast; over a floor it walks.
TEST_F(Monsters, FlyerRushesWhereNothingIsBelow) {
  Floor(10, 12, 19);
  AddPlayer(15, 20);
  MeshMonster* over = add_monster(*game, 11, 20, MonsterFlyer);
  MeshMonster* free = add_monster(*game, 20, 20, MonsterFlyer);
  for (MeshMonster* m : {over, free}) {
    m->status = Gehen;
    m->richt = oben;
    m->nlastturn = 0;
  }
  Step();
  EXPECT_EQ(over->status, Gehen);
  EXPECT_EQ(free->status, rennen);
}

// A slot outside 0..19 loads nothing; a model that is not there leaves the slot empty and
// says so; a monster without a model is still made, and says so.
TEST_F(Monsters, LoadingAndMissingModelsAreReported) {
  load_monster(*game, 20, "spike");
  EXPECT_TRUE(ErrorLogged("index Error loading monster"));
  EXPECT_FALSE(ErrorLogged("Error loading monster"));
  load_monster(*game, 0, "spike");
  EXPECT_TRUE(ErrorLogged("Error loading monster"));
  EXPECT_EQ(game->monsters.of(0), nullptr);
  EXPECT_NE(add_monster(*game, 3, 3, MonsterSpike), nullptr);
  EXPECT_TRUE(ErrorLogged("Mesh NIL in add_monster"));
  EXPECT_EQ(std::string(monster_asset_name(MonsterFlyer, 6)), "Biene");
  EXPECT_EQ(std::string(monster_asset_name(MonsterFlyer, 3)), "Skully");
  EXPECT_EQ(std::string(monster_asset_name(MonsterFlyer, 2)), "Flydemon");
}

// The monster cells of the level become monsters of type code - 50 through the factory.
TEST_F(Monsters, CellsBecomeMonstersThroughTheFactory) {
  register_monster_factories(*game);
  game->level.levelmitte.set(7, 8, 60);
  game->level.levelmitte.set(9, 8, 53);
  spawn_from_cell(*game, SpawnLayer::Middle, 7, 8);
  spawn_from_cell(*game, SpawnLayer::Middle, 9, 8);
  std::vector<int32_t> types;
  for (TG2GroupItem* item : entities_of(*game->engine, ArtMonster)) types.push_back(static_cast<KRSprite*>(item)->ntyp);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int32_t>{MonsterGhost, MonsterWizard}));
  MeshMonster* wizard = nullptr;
  for (TG2GroupItem* item : entities_of(*game->engine, ArtMonster))
    if (static_cast<KRSprite*>(item)->ntyp == MonsterWizard) wizard = static_cast<MeshMonster*>(item);
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->nenergy, 7);
  EXPECT_EQ(wizard->x, 7.0f);
  EXPECT_EQ(wizard->y, 8.0f);
  game->flow.bolenginelock = true;
  EXPECT_EQ(add_monster(*game, 1, 1, MonsterSpike), nullptr);
}

// Chamber monsters: the wanderers line up along the far wall, a sarcophagus always lets
// out a ghost falling in from above; all go every way, at one size, walking at once.
TEST_F(Monsters, BonusChamberMonsters) {
  struct Row {
    int32_t nr, typ;
    float ny, nx;
    bool sarko;
    int32_t typOut;
    float x, y, z;
  } rows[] = {
      {0, MonsterSpike, 0, 0, false, MonsterSpike, 41, 0, 50},
      {2, MonsterGhost, 0, 0, false, MonsterGhost, 47, 0, 50},
      {0, MonsterSpike, 44, 46, true, MonsterGhost, 46, 3, 44},
  };
  game->progress.nwelt = 5;  // the spike of this world is bigger in a tomb, not here
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nr);
    MeshMonster* m = add_bonusmonster(*game, r.nr, r.typ, r.ny, r.nx, r.sarko);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ntyp, r.typOut);
    EXPECT_EQ(m->bolgeist, r.typOut == MonsterGhost);
    EXPECT_EQ(m->x, r.x);
    EXPECT_EQ(m->y, r.y);
    EXPECT_EQ(m->z, r.z);
    EXPECT_EQ(m->nscx, 0.125f);
    EXPECT_EQ(m->status, Gehen);
    EXPECT_EQ(m->richt, keine);
    EXPECT_TRUE(m->bollinks && m->bolrechts && m->boloben && m->bolunten);
  }
  EXPECT_EQ(entities_of(*game->bonusengine, ArtMonster).size(), 3u);
  EXPECT_TRUE(game->engine == nullptr || entities_of(*game->engine, ArtMonster).empty());
  game->monsters.meshes[MonsterGhost] = nullptr;
  add_bonusmonster(*game, 1, MonsterGhost, 0, 0, false);
  EXPECT_TRUE(ErrorLogged("Mesh NIL in add_bonusmonster"));
  game->flow.bolbonuslock = true;
  EXPECT_EQ(add_bonusmonster(*game, 1, MonsterSpike, 0, 0, false), nullptr);
}

}  // namespace
}  // namespace monsters
