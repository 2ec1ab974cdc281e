/*
 * Drives the game's particle spawn, update and clear calls against a particle module owned by the
 * test fixture, under a clock moved by hand. A test fills a ParticleSpawn through Of, passes it to
 * Spawn with a frame rate, and then reads the returned particle or the module's counts. Ageing
 * comes from setting the clock and then calling update_particles, which also renews the spawn
 * budget, so long loops call it between rounds. Tests that need repeatable random values reseed
 * the game's particle generator first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_particles.h"
#include "game/core/game.h"
#include "game/flow/live_effects.h"
#include "game/render/particle_effects.h"
#include "platform/clock.h"
#include "support/game_fixture.h"

// The game's particle effects: the spawn routines' guards and shapes, and how a particle
// ages. No device: the module's renderer is made without one and draws nothing.
namespace {

// The order matters to FrameRateGuards: SpawnedAt reports names in this order, so SphereBurst has
// to stand before Riser for made[0] and made[1] to match.
constexpr ParticleKind kAllKinds[] = {
    ParticleKind::RisePuff, ParticleKind::SphereBurst, ParticleKind::Jet,   ParticleKind::PuffWide,
    ParticleKind::PuffShort, ParticleKind::PuffTimed, ParticleKind::FlakeTimed, ParticleKind::SpinPuff,
    ParticleKind::Spark,    ParticleKind::SparkSmall, ParticleKind::Riser};

class ParticleEffects : public GameFixture {
protected:
  platform::ManualClock clock{1000, false};  // milliseconds
  TG2Particles3D module;

  void SetUp() override {
    // The game must exist before the module can be attached to it.
    MakeGame("particles", {}, &clock);
    game->particles.module = &module;
  }
  void TearDown() override {
    // The module belongs to this derived fixture and is destroyed before the base fixture's
    // members, so the game must let go of its pointer first.
    game->particles.module = nullptr;
    GameFixture::TearDown();
  }
  // The default of 60 frames per second passes the guards of all eleven kinds, so a null result
  // points to another cause.
  TParticle* Spawn(ParticleSpawn s, int32_t fps = 60) { return spawn_particle(*game, s, fps); }
  // With small set, the particle lands exactly on (3, 4, 0.5); without it, kinds that have a
  // spread are scattered around that point. The placement test depends on both.
  static ParticleSpawn Of(ParticleKind kind, bool small = true) {
    ParticleSpawn s;
    s.kind = kind;
    s.small = small;
    s.lifetime = 1000;
    s.moving = true;
    s.x = 3;
    s.y = 4;
    s.z = 0.5f;
    return s;
  }
  // Spawns one of every kind at `fps`; the names of the routines that made a particle.
  std::vector<std::string> SpawnedAt(int32_t fps) {
    std::vector<std::string> made;
    for (ParticleKind k : kAllKinds)
      if (Spawn(Of(k), fps)) made.push_back(spawn_recipe(k).name);
    return made;
  }
};

TEST_F(ParticleEffects, FrameRateGuards) {
  struct Case {
    int32_t fps;
    size_t spawned;
  };
  // The pairs sit on both sides of each limit, which is inclusive: 30 still spawns all 11 kinds
  // and 29 leaves two, 20 keeps the riser and 19 drops it.
  for (const Case& c : {Case{60, 11}, Case{30, 11}, Case{29, 2}, Case{20, 2}, Case{19, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.fps);
    const std::vector<std::string> made = SpawnedAt(c.fps);
    EXPECT_EQ(made.size(), c.spawned);
    if (c.fps < 30) {
      // The sphere burst has no guard; the riser's is 20 frames per second.
      EXPECT_EQ(made[0], "SpawnSphereBurst");
      if (c.fps >= 20) {
        EXPECT_EQ(made[1], "SpawnRiser");
      }
    }
  }
}

TEST_F(ParticleEffects, WithParticlesOffNothingSpawnsNotEvenTheSphereBurst) {
  game->particles.module = nullptr;  // the option off: no module at all
  EXPECT_TRUE(SpawnedAt(60).empty());
  ParticleSpawn burst = Of(ParticleKind::SphereBurst);
  burst.radius = 0.4f;
  EXPECT_EQ(Spawn(burst, 0), nullptr);
  // These calls return nothing to check; the test is that they come back normally with a null
  // module.
  emit_dust(*game, 3, 4, 51, 60);
  update_particles(*game);
  clear_particles(*game);
  render_particles(*game);
}

// The expected values fit 255 * sin(pi * age / 1000), cut down to an integer: age 250 gives 180.3,
// so 180, and age 999 gives 0.8, so 0. Removal needs an age above LifeLength: at 6000 the age is
// exactly 1000 and the particle is still there, at 6001 it is gone.
TEST_F(ParticleEffects, BrightestAtHalfLifeAndGoneAtTheFirstUpdateAfterIt) {
  clock.Set(5000);
  TParticle* p = Spawn(Of(ParticleKind::PuffTimed));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->LifeLength, 1000u);
  EXPECT_EQ(p->m_CreateTime, 5000u);
  struct Step {
    uint64_t at;
    int brightness;  // -1: gone
  };
  for (const Step& s : {Step{5000, 0}, Step{5250, 180}, Step{5500, 255}, Step{5999, 0}, Step{6000, 0},
                        Step{6001, -1}}) {
    SCOPED_TRACE(s.at);
    clock.Set(s.at);
    update_particles(*game);
    if (s.brightness < 0) {
      // The module has freed the particle by now, so p must not be read again and the loop ends
      // here.
      EXPECT_EQ(module.ParticleCount(), 0u);
      break;
    }
    ASSERT_EQ(module.ParticleCount(), 1u);
    const TG2Color c = p->Color();
    EXPECT_EQ(c.r(), s.brightness);
    EXPECT_EQ(c.a(), s.brightness);
    EXPECT_EQ(c.b(), c.g());
  }
}

TEST_F(ParticleEffects, AParticleDriftsSpinsAndSlowsSideways) {
  TParticle* p = Spawn(Of(ParticleKind::Spark));
  ASSERT_NE(p, nullptr);
  // Copied by value, because the update changes both in place.
  const TG2Vec3 acc = p->Acc, at = p->Pos();
  const float ang = p->m_Ang;
  clock.Advance(20);
  update_particles(*game);
  EXPECT_FLOAT_EQ(p->Acc.x, acc.x * 0.99f);
  EXPECT_FLOAT_EQ(p->Acc.y, acc.y);
  // The sideways speed is damped before it is added to the position, so the step already contains
  // the 0.99. The vertical speed is added undamped.
  EXPECT_FLOAT_EQ(p->X(), at.x + acc.x * 0.99f);
  EXPECT_FLOAT_EQ(p->Y(), at.y + acc.y);
  EXPECT_FLOAT_EQ(p->Rotation(), ang + p->m_AngSpeed);
  EXPECT_GE(p->m_AngSpeed, 0.005f);
  EXPECT_LE(p->m_AngSpeed, 0.0100001f);
}

// The sign of mode picks the variant. A positive one gives a 100 ms additive particle; a negative
// one gives a drop with normal blending and distance sorting, whose life depends on its random
// fall speed.
TEST_F(ParticleEffects, JetLifetimes) {
  for (int seed = 1; seed <= 200; ++seed) {
    game->particles.rnd.Randomize(uint64_t(seed));
    ParticleSpawn up = Of(ParticleKind::Jet);
    up.mode = 0.01f;
    TParticle* a = Spawn(up);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->LifeLength, 100u);
    EXPECT_EQ(a->BlendMode, kG2BlendAdditive);

    ParticleSpawn drop = Of(ParticleKind::Jet);
    drop.mode = -0.01f;
    TParticle* b = Spawn(drop);
    ASSERT_NE(b, nullptr);
    const float d = b->Acc.y;  // d = mode - Random(10) / 800
    EXPECT_LE(d, -0.01f);
    // Random(10) yields at most 9, so d lies between -0.02125 and -0.01; the last term allows for
    // float rounding.
    EXPECT_GE(d, -0.01f - 9.0f / 800 - 1e-6f);
    // Over that range 200 * d rounds to between -4 and -2, so a drop lives 896 to 898 ms.
    const uint32_t full = uint32_t(900 + std::nearbyint(200.0 * d));
    EXPECT_EQ(b->LifeLength, full);
    EXPECT_EQ(b->BlendMode, kG2BlendNormal);
    EXPECT_TRUE(b->DistanceSorted());

    drop.sideways = 0.05f;
    TParticle* c = Spawn(drop);
    ASSERT_NE(c, nullptr);
    // A sideways drop lives a third as long, by integer division after the rounding: 898 / 3 gives
    // 299.
    EXPECT_EQ(c->LifeLength, uint32_t(900 + std::nearbyint(200.0 * c->Acc.y)) / 3);
    EXPECT_FLOAT_EQ(c->Acc.x, 0.05f);
    update_particles(*game);  // a fresh budget for the next seed
  }
}

TEST_F(ParticleEffects, SpreadPlacementStaysWithinItsRadiusAtTheExactHeight) {
  for (ParticleKind k : kAllKinds) {
    const SpawnRecipe& recipe = spawn_recipe(k);
    if (recipe.spread <= 0) continue;
    SCOPED_TRACE(recipe.name);
    float widest = 0;
    for (int seed = 1; seed <= 300; ++seed) {
      game->particles.rnd.Randomize(uint64_t(seed) * 7919);
      TParticle* p = Spawn(Of(k, false));
      ASSERT_NE(p, nullptr);
      const float dx = p->X() - 3, dz = p->Z() - 0.5f;
      const float r = std::sqrt(dx * dx + dz * dz);
      EXPECT_LE(r, recipe.spread + 1e-4f);
      EXPECT_EQ(p->Y(), 4.0f);
      // The upper bound alone would also pass if all particles landed on the centre, so the widest
      // distance is kept and checked after the loop.
      widest = std::max(widest, r);
      TParticle* small = Spawn(Of(k, true));
      ASSERT_NE(small, nullptr);
      EXPECT_EQ(small->Pos(), TG2Vec3(3, 4, 0.5f));
      update_particles(*game);
    }
    EXPECT_GT(widest, recipe.spread / 2) << "placement should actually spread";
  }
}

TEST_F(ParticleEffects, ScalesFollowTheTableAndBigMakesThemFourTimesAsLarge) {
  struct Case {
    ParticleKind kind;
    bool small;
    // Equal bounds mean a fixed scale. RisePuff has a random part: small, it ranges from 0.41 to
    // about 0.497.
    float lo, hi;  // scale, its kind's own addition included
  };
  const Case cases[] = {
      {ParticleKind::RisePuff, true, 0.41f, 0.4f + 11.0f / 128 + 0.011f},
      {ParticleKind::RisePuff, false, 1.41f, 1.4f + 11.0f / 128 + 0.011f},
      {ParticleKind::SpinPuff, false, 1.4f, 1.4f},
      {ParticleKind::Spark, true, 0.65f, 0.65f},
      {ParticleKind::SparkSmall, true, 0.2f, 0.2f},
      {ParticleKind::Riser, true, 0.35f, 0.35f},
      {ParticleKind::FlakeTimed, true, 0.2f, 0.2f},
      {ParticleKind::FlakeTimed, false, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(spawn_recipe(c.kind).name) + (c.small ? " small" : " normal"));
    ParticleSpawn s = Of(c.kind, c.small);
    TParticle* p = Spawn(s);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->Scale(), c.lo - 1e-5f);
    EXPECT_LE(p->Scale(), c.hi + 1e-5f);
    s.big = true;
    // Both spawns start from the same seed and so draw the same random scale, which leaves the
    // factor of four as the sole difference.
    game->particles.rnd.Randomize(99);
    TParticle* a = Spawn(s);
    game->particles.rnd.Randomize(99);
    s.big = false;
    TParticle* b = Spawn(s);
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->Scale(), b->Scale() * 4);
  }
}

TEST_F(ParticleEffects, AStillSmallSparkIsGoneAtItsFirstUpdate) {
  ParticleSpawn s = Of(ParticleKind::SparkSmall);
  s.moving = false;
  TParticle* p = Spawn(s);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->LifeLength, 0u);
  EXPECT_EQ(module.ParticleCount(), 1u);
  // The clock has not moved since the spawn, so this removal does not wait for time to pass.
  update_particles(*game);
  EXPECT_EQ(module.ParticleCount(), 0u);
}

TEST_F(ParticleEffects, FlakesStartTintedAndTurnedThenFadeLikeTheOthers) {
  TParticle* p = Spawn(Of(ParticleKind::FlakeTimed));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Color(), TG2Color(255, 225, 225, 225));
  EXPECT_EQ(p->BlendMode, kG2BlendAdditive);
  EXPECT_LT(p->Acc.y, 0) << "the falling variant sinks";
  // Half of the 1000 ms life, where the fade peaks at 255 and has replaced the starting tint.
  clock.Advance(500);
  update_particles(*game);
  EXPECT_EQ(p->Color(), TG2Color(255, 255, 255, 255));
}

TEST_F(ParticleEffects, AnUnpacedFrameLoopCannotFloodTheScene) {
  // A thousand frames between two update steps, each spawning a torch flame.
  int made = 0;
  for (int i = 0; i < 1000; ++i) made += Spawn(Of(ParticleKind::RisePuff), 1000) ? 1 : 0;
  EXPECT_EQ(made, ParticleState::kSpawnBudget);
  update_particles(*game);  // the next step brings a fresh budget
  EXPECT_NE(Spawn(Of(ParticleKind::RisePuff), 1000), nullptr);
  // However many steps pass, the scene holds at most kMaxLive.
  for (int step = 0; step < 60; ++step) {
    // The clock stands still, so these particles cannot age out between steps; the cap has to hold
    // the count.
    for (int i = 0; i < 1000; ++i) Spawn(Of(ParticleKind::PuffTimed), 1000);
    update_particles(*game);
  }
  EXPECT_LE(module.ParticleCount(), ParticleState::kMaxLive);
}

TEST_F(ParticleEffects, DustAndDebrisAroundACell) {
  emit_dust(*game, 10, 5, 51, 60);
  emit_debris(*game, 10, 5, 30, 60);
  // Both emitters deliver the full number asked for: 51 + 30.
  EXPECT_EQ(module.ParticleCount(), 81u);
  for (size_t g = 0; g < module.GroupCount(); ++g)
    for (const auto& p : module.Group(g).Items) {
      // The bounds are relative to the cell at (10, 5): from 0.4 left of it to 0.3 right, and from
      // its own height to 0.7 above.
      EXPECT_GE(p->X(), 9.6f - 1e-5f);
      EXPECT_LE(p->X(), 10.3f + 1e-5f);
      EXPECT_GE(p->Y(), 5.0f);
      EXPECT_LE(p->Y(), 5.7f + 1e-5f);
    }
}

TEST_F(ParticleEffects, TheRunningGamesEffectsReachTheModule) {
  game->set_effects(make_live_effects(*game));
  // No engine timer here: the frame rate reads 0, so only the unguarded burst spawns.
  ParticleSpawn burst = Of(ParticleKind::SphereBurst);
  burst.radius = 0.4f;
  game->fx().spawn_particle(burst);
  game->fx().spawn_particle(Of(ParticleKind::SpinPuff));
  // SpinPuff needs 30 frames per second and is refused at 0, so the burst is alone.
  EXPECT_EQ(module.ParticleCount(), 1u);
  game->fx().update_particles();
  EXPECT_EQ(module.ParticleCount(), 1u);
  game->fx().clear_particles();
  EXPECT_EQ(module.ParticleCount(), 0u);
  game->set_effects(nullptr);
}

}  // namespace
