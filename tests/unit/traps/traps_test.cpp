#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/creatures/collision.h"
#include "game/creatures/mesh_fallstein.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_tor.h"
#include "game/level/spawn_table.h"
#include "unit/monsters/monster_fixture.h"

namespace traps {
namespace {

using monsters::kStep;
using monsters::MonsterFixture;
using monsters::StillPlayer;

class Traps : public MonsterFixture {
protected:
  void SetUp() override {
    Start();
    FixtureMeshes& f = game->fixtures.meshes;
    for (TG2MeshInst** m : {&f.spikes, &f.cobra, &f.sawshaft, &f.sawblade, &f.islandhead, &f.twinsnake, &f.dragon,
                            &f.monsterbase, &f.torleaf, &f.lockedarch, &f.stone})
      *m = cube.get();
    register_trap_factories(*game);
  }
  // A trap of `typ` with its clock at `phase`.
  MeshFalle* Trap(int32_t typ, float x = 20, float y = 6, float phase = 0) {
    MeshFalle* t = add_falle(*game, x, y, typ);
    if (t) t->nanimpos = phase;
    return t;
  }
  int Sounds(Sfx id) const { return int(std::count(rec->sounds.begin(), rec->sounds.end(), id)); }
};

// Out for its first 1.2 s, sinking for 1.4 s (harmful down to -0.3), retracted 1.2 s,
// rising 0.35 s with sound 23, and so on.
TEST_F(Traps, SpikeTimeline) {
  AddPlayer(30, 6);  // near enough to wake it, out of its reach
  MeshFalle* t = Trap(FalleSpikesUp);
  ASSERT_NE(t, nullptr);
  std::vector<float> outAt;  // when sound 23 played
  float firstSink = -1, harmlessAt = -1, retractedAt = -1;
  for (int i = 1; i <= 400; ++i) {
    const int before = Sounds(SfxSpikesOut);
    Step();
    const float t0 = i * kStep;
    if (Sounds(SfxSpikesOut) > before) outAt.push_back(t0);
    if (firstSink < 0 && t->nYmove < 0) firstSink = t0;
    if (harmlessAt < 0 && t->nYmove <= falle_clock::kHarmless) harmlessAt = t0;
    if (retractedAt < 0 && t->nYmove <= falle_clock::kPartIn) retractedAt = t0;
  }
  EXPECT_NEAR(firstSink, 1.22f, 0.03f) << "out for its first 1.2 s";
  EXPECT_NEAR(harmlessAt, 1.8f, 0.05f);
  EXPECT_NEAR(retractedAt, 2.6f, 0.05f);
  ASSERT_EQ(outAt.size(), 2u) << "sound 23 once each time it comes up";
  EXPECT_NEAR(outAt[0], 2.6f + 1.2f + 0.35f, 0.1f);
  EXPECT_NEAR(outAt[1] - outAt[0], 1.4f + 1.2f + 0.35f, 0.1f);
}

// Shooters fire on their clock and shake in the time before; the right-facing twin snake
// hisses twice.
TEST_F(Traps, ShootersFireAndShakeOnTheirClock) {
  struct Row {
    int32_t typ;
    float period, shakeFrom;
    int sounds;  // per shot
    float dx, dy;
  } rows[] = {
      {FalleCobraLeft, 5, 4, 1, -0.6f, 0.45f},
      {FalleIslandRight, 5, 4, 1, 0.6f, 0.35f},
      {FalleTwinRight, 5, 4, 2, 0.6f, -1},
      {FalleDragon, 3, 2, 1, 0, 0.45f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typ);
    SetUp();
    AddPlayer(30, 6);
    MeshFalle* t = Trap(r.typ);
    std::vector<float> shots;
    float shakeStart = -1;
    bool shookEarly = false;
    for (int i = 1; i <= int(std::lround(2 * r.period / kStep)) + 2; ++i) {
      Step();
      const float clock = i * kStep - (shots.empty() ? 0 : shots.back());
      if (t->bolwackel && shakeStart < 0) shakeStart = clock;
      if (t->bolwackel && clock < r.shakeFrom - 0.03f) shookEarly = true;
      // Only a shot puts the clock back to 0.
      if (t->nanimpos == 0) {
        shots.push_back(i * kStep);
        // The new shot, at the mouth (older ones have flown on).
        const KRSprite* b = nullptr;
        for (TG2GroupItem* item : entities_of(*game->engine, ArtBullet)) {
          auto* s = static_cast<const KRSprite*>(item);
          if (std::fabs(s->x - (20 + r.dx)) < 0.1f) b = s;
        }
        ASSERT_NE(b, nullptr);
        if (r.dy >= 0) {
          EXPECT_NEAR(b->y, 6 + r.dy, 0.01f);
        }
      }
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(shots[0], r.period, 0.03f);
    EXPECT_NEAR(shots[1] - shots[0], r.period, 0.03f);
    EXPECT_NEAR(shakeStart, r.shakeFrom, 0.03f);
    EXPECT_FALSE(shookEarly);
    EXPECT_EQ(Sounds(SfxTrapFires), 2 * r.sounds);
  }
}

// A monster base raises the mummy limit by 12 and lets one out per opening while fewer
// live; a dead one makes room for the next opening.
TEST_F(Traps, MonsterBaseKeepsToItsMummyLimit) {
  Floor(0, 59, 5);
  AddPlayer(30, 6);
  MeshFalle* base = Trap(FalleMonsterBase, 20, 6, 0);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(game->monsters.nmummylimit, 12);
  auto mummies = [&] { return int(entities_of(*game->engine, ArtMonster).size()); };
  Run(3.9f);
  EXPECT_EQ(mummies(), 1) << "one at 3.8 s of the first opening";
  EXPECT_EQ(game->monsters.nmummies, 1);
  game->monsters.nmummies = 12;  // the level is full
  Run(14.0f);                    // a whole closing and the next opening
  EXPECT_EQ(mummies(), 1) << "none past the limit";
  game->monsters.nmummies = 11;  // one died
  Run(14.5f);
  EXPECT_EQ(mummies(), 2) << "the next opening replaces it";
  EXPECT_EQ(game->monsters.nmummies, 12);
}

// One rocket destroys any trap: its cells are cleared, the camera shakes. A hit throws a
// capped number of dirt particles.
TEST_F(Traps, RocketDestroysAnyTrap) {
  for (int32_t typ = 0; typ < kFalleTypes; ++typ) {
    SCOPED_TRACE(typ);
    SetUp();
    game->level.levelmitte.set(20, 6, uint8_t(180 + typ));
    spawn_from_cell(*game, SpawnLayer::Middle, 20, 6);
    ASSERT_EQ(entities_of(*game->engine, ArtFalle).size(), 1u);
    auto* t = static_cast<MeshFalle*>(entities_of(*game->engine, ArtFalle).front());
    EXPECT_EQ(t->ntyp, typ);
    const bool back = game->level.levelhinten.at(20, 6) == 254;
    EXPECT_TRUE(back || game->level.levelmitte.at(20, 6) != 0 || typ == FalleDragon);
    t->Hit(TrapHitRocket);
    EXPECT_TRUE(t->Dead());
    EXPECT_EQ(game->level.levelmitte.at(20, 6), 0);
    EXPECT_EQ(game->level.levelhinten.at(20, 6), 0);
    EXPECT_FLOAT_EQ(rec->shake, 0.5f);
    EXPECT_EQ(Sounds(SfxTrapDestroyed), 1);
  }
  // The same from a rocket flying into it.
  SetUp();
  AddPlayer(30, 6);
  ASSERT_NE(Trap(FalleCobraRight), nullptr);
  add_bullet(*game, 20, 6, BulletRocket, rechts);
  Step();
  EXPECT_TRUE(entities_of(*game->engine, ArtFalle).empty()) << "gone at the sweep";
}

TEST(TrapHit, DirtPerHitIsCapped) {
  struct Row {
    int32_t fps, dirt;
  } rows[] = {{0, 1}, {20, 21}, {29, 30}, {60, 30}, {1000, 30}};
  for (const Row& r : rows) EXPECT_EQ(hit_dirt_count(r.fps), r.dirt) << r.fps;
}

// A spike that hurts the player loses one energy each time, with a second's grace between;
// the third breaks it.
TEST_F(Traps, SpikeBreaksAfterHurtingThePlayerThreeTimes) {
  StillPlayer* p = AddPlayer(20, 6);
  MeshFalle* t = Trap(FalleSpikesUp, 20, 6, 0);
  int steps = 0;
  bool broke = false;
  while (steps < 500) {
    t->nanimpos = 0;  // keep it out
    check_player(*game);
    if ((broke = t->Dead())) break;  // swept by the next step
    Step();
    ++steps;
  }
  EXPECT_TRUE(broke);
  EXPECT_EQ(p->hits, 3);
  EXPECT_NEAR(steps * kStep, 2.0f, 0.1f) << "a second of grace after each hit";
}

// Opens in about 1.2 s, stands open about 2.3 s, closes in about 2.6 s; bars drop within 1 s.
TEST_F(Traps, GateTimesAndBars) {
  MeshTor* g = add_tor(*game, 5, 6, 221, true);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Sounds(SfxDoorOpens), 1) << "made opening";
  float closingAt = -1, openFrom = -1, openTo = -1, shutAt = -1;
  for (int i = 1; i <= 400 && shutAt < 0; ++i) {
    g->Update();
    const float t = i * kStep;
    if (closingAt < 0 && g->bolZu) closingAt = t;
    if (openFrom < 0 && g->nanimpos >= 1) openFrom = t;
    if (openFrom > 0 && openTo < 0 && g->nanimpos < 1) openTo = t;
    if (closingAt > 0 && !g->bolZu && g->nanimpos == 0) shutAt = t;
  }
  EXPECT_NEAR(closingAt, 1.2f, 0.05f);
  EXPECT_EQ(Sounds(SfxDoorOpens), 2) << "and as it starts closing";
  EXPECT_NEAR(openTo - openFrom, 2.3f, 0.1f);
  EXPECT_NEAR(shutAt - openTo, 2.6f, 0.1f);

  EXPECT_FALSE(tor_locked(*game, 5, 6));
  tor_lock(*game, 5, 6);
  EXPECT_TRUE(tor_locked(*game, 5, 6));
  game->clock.nframetime = kStep;
  for (int i = 0; i < 49; ++i) g->Render(PassSolid);
  EXPECT_LT(g->nlockpos, 1.0f);
  for (int i = 0; i < 100; ++i) g->Render(PassSolid);
  EXPECT_FLOAT_EQ(g->nlockpos, 1.0f) << "down within a second, and stays";

  // sofortauf opens at once, and the gate then stays open.
  g->sofortauf(false);
  for (int i = 0; i < 300; ++i) g->Update();
  EXPECT_FLOAT_EQ(g->nanimpos, 1.0f);
}

// All locked gates share their wings: a 226 gate opens them, a 225 gate closes them.
TEST_F(Traps, LockedGateWingsAreShared) {
  MeshTor* open = add_tor(*game, 5, 6, 226, false);
  game->clock.nframetime = kStep;
  for (int i = 0; i < 200; ++i) open->Render(PassSolid);
  EXPECT_GE(game->fixtures.nwingleft, 30.0f);
  EXPECT_GE(game->fixtures.nwingright, 20.0f);
  EXPECT_LT(game->fixtures.nwingright, 20.4f);
  MeshTor* shut = add_tor(*game, 9, 6, 225, false);
  EXPECT_FLOAT_EQ(shut->nrotatey, 3.14159265f / 2);
  for (int i = 0; i < 200; ++i) shut->Render(PassSolid);
  EXPECT_LE(game->fixtures.nwingleft, 16 * kStep);
  EXPECT_LE(game->fixtures.nwingright, 16 * kStep);
}

// A breakable wall drops with the player within 2 cells, unless anything stands within a
// cell of it on both axes; it falls at most about a cell and lands as solid 253.
TEST_F(Traps, BreakableWallDropsAndLandsAsRubble) {
  struct Row {
    float px, py;
    bool falls;
  } rows[] = {
      {11.5f, 6, true},    // 1.5 away, not on a neighbouring cell
      {10.9f, 6.5f, false}, // right next to it
      {12.1f, 6, false},   // too far
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.px);
    SetUp();
    Floor(5, 15, 3);
    AddPlayer(r.px, r.py);
    game->level.levelmitte.set(10, 6, 192);
    spawn_from_cell(*game, SpawnLayer::Middle, 10, 6, false, 2);
    ASSERT_EQ(entities_of(*game->engine, ArtFallStein).size(), 1u);
    auto* s = static_cast<MeshFallStein*>(entities_of(*game->engine, ArtFallStein).front());
    EXPECT_EQ(s->ntyp, 2);
    EXPECT_EQ(game->level.levelmitte.at(10, 6), 0);
    Run(1.0f);
    EXPECT_EQ(s->bolfallen, r.falls);
    EXPECT_EQ(Sounds(SfxStoneFalls), r.falls ? 1 : 0);
    if (!r.falls) continue;
    EXPECT_NEAR(6 - s->y, 1.1f, 0.2f) << "at most about a cell";
    EXPECT_EQ(game->level.levelmitte.at(10, 5), 253);
  }
}

}  // namespace
}  // namespace traps
