/*
 * Spawns, ages and draws the game's particles. spawn_particle checks the module, the frame rate
 * and the limits, builds a TParticle, places and scales it from the kind's row in the recipe
 * table, and lets that row's shape function set lifetime and drift; the module then owns it.
 * TParticle::Update moves and fades it until its life is over. The shared state is game.particles:
 * start_particles fills in module and sprites, update_particles renews the spawn budget, and
 * without a module nothing is spawned or drawn.
 */
#include "game/render/particle_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "platform/clock.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

float rnd_unit(GameRandom& rnd) { return float(rnd.RandomFloat()); }
float rnd_angle(GameRandom& rnd) { return float(rnd.Random(6283)) / 1000.0f; }
// To the nearest integer, ties to even, as the game rounds everywhere.
uint32_t nearest(double x) { return uint32_t(std::max(0.0, std::nearbyint(x))); }
// Keeps the sign, which nearest would clamp to 0; the jet needs negative values to shorten its
// lifetime.
int32_t nearest_signed(double x) { return int32_t(std::nearbyint(x)); }

// Rising (mode 0 or below) or sinking (above 0) puffs share these drifts.
float updown(const ParticleSpawn& s, float sinking, float rising) { return s.mode > 0 ? sinking : rising; }

// One draw g drives size, lifetime and drift together, so bigger puffs live longer and move
// faster. Drawing 6 gives g = 6 / 128 + 0.01 = 0.057, which adds 15 ms to the lifetime.
void shape_risepuff(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float g = float(rnd.Random(12)) / 128.0f + 0.01f;
  p.SetScale(p.Scale() + g);
  p.LifeLength = 600 + uint32_t(rnd.Random(60)) + nearest(256.0 * g);
  p.Acc = {0, updown(s, g / 16, g / 32), 0};
}

// Replaces the position spawn_particle chose. The three angles are independent, so the points
// spread through a box reaching `radius` from the centre on each axis, not over a sphere's
// surface.
void shape_sphereburst(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float h = float(rnd.Random(63)) / 10, o = float(rnd.Random(63)) / 10, r = float(rnd.Random(63)) / 10;
  p.SetPos(s.x + s.radius * std::cos(h), s.y + s.radius * std::sin(o), s.z + s.radius * std::cos(r));
  p.LifeLength = 1000 + uint32_t(rnd.Random(500));
  p.Acc = {h / 500, o / 500, r / 1000};
}

void shape_jet(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float d = s.mode - float(rnd.Random(10)) / 800.0f;
  if (s.small && s.mode < 0) p.SetScale(0.2f);
  p.SetScale(p.Scale() + d);
  // A negative mode shortens the life with its strength: d = -1 gives 900 - 200 = 700 ms, and d =
  // -5 would give -100, which the clamp turns into 0 before the unsigned cast.
  p.LifeLength = s.mode >= 0 ? 100u : uint32_t(std::max(0, 900 + nearest_signed(200.0 * d)));
  if (s.sideways != 0) p.LifeLength /= 3;
  p.Acc = {s.sideways, d, 0};
  if (s.mode < 0) {
    // Drops are water, not light: they cover what lies behind, so they keep their order.
    p.BlendMode = kG2BlendNormal;
    p.SetDistanceSorted(true);
  }
}

void shape_puffwide(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float e = float(rnd.Random(12)) / 128.0f + 0.01f;
  p.SetScale(p.Scale() + e);
  p.LifeLength = 900 + nearest(256.0 * e);
  p.Acc = {0, updown(s, -e / 8, e / 32), 0};
}

void shape_puffshort(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float e = float(rnd.Random(12)) / 128.0f + 0.01f;
  p.SetScale(p.Scale() + e);
  p.LifeLength = 600 + nearest(256.0 * e);
  p.Acc = {0, updown(s, -e / 16, e / 32), 0};
}

// The caller sets the lifetime here, and the drift is downward whatever the mode.
void shape_pufftimed(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float d = float(rnd.Random(4)) / 128.0f + 0.01f;
  p.SetScale(p.Scale() + d);
  p.LifeLength = s.lifetime;
  p.Acc = {0, -d / 4, 0};
}

void shape_flaketimed(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  p.LifeLength = s.lifetime;
  if (s.rising)
    p.Acc = {0, float(rnd.Random(10)) / 8.0f - 0.02f, 0};
  else
    p.Acc = {0, -(float(rnd.Random(4)) / 128.0f + 0.01f) / 2, 0};
  p.SetRotation(float(rnd.Random(360)));
  p.SetColor(TG2Color(255, 225, 225, 225));
  // The blend these flakes were given (source colour, the rest zero) is no blend at all;
  // they draw additively like the others.
  p.BlendMode = kG2BlendAdditive;
}

void shape_spinpuff(TParticle& p, const ParticleSpawn&, GameRandom& rnd) {
  const float d = float(rnd.Random(16)) / 16.0f + 0.01f;
  p.LifeLength = 512 + nearest(100.0 * d);
  p.Acc = {0, d / 128, 0};
  p.SetRotation(64 * d);
}

// A moving spark lives about twice as long as a still one: drawing 8 gives a = 0.51, so 256 + 131
// = 387 ms against 128 + 65 = 193.
void shape_spark(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  const float a = float(rnd.Random(16)) / 16.0f + 0.01f;
  if (s.moving) {
    p.LifeLength = 256 + nearest(256.0 * a);
    const float ax = float(rnd.Random(20) - 10) / 256.0f;
    p.Acc = {ax, float(rnd.Random(10)) / 200.0f, 0};
  } else {
    p.LifeLength = 128 + nearest(128.0 * a);
    p.Acc = {0, 0, 0};
  }
  p.SetRotation(64 * a);
}

void shape_sparksmall(TParticle& p, const ParticleSpawn& s, GameRandom& rnd) {
  if (s.moving) {
    p.LifeLength = 128 + nearest(256.0 * (float(rnd.Random(16)) / 16.0f + 0.01f));
    const float ax = float(rnd.Random(20) - 10) / 240.0f;
    p.Acc = {ax, float(rnd.Random(10)) / 240.0f, 0};
  } else {
    // Lifetime 0: gone at its first update, so it never shows.
    p.LifeLength = 0;
    p.Acc = {0, 0, 0};
  }
}

void shape_riser(TParticle& p, const ParticleSpawn&, GameRandom&) {
  p.LifeLength = 512;
  p.Acc = {0, 0.01f, 0};
}

// The spawn routines, in the order of ParticleKind.
constexpr std::array<SpawnRecipe, 11> kSpawnSpecs{{
    {ParticleKind::RisePuff, "SpawnRisePuff", 30, 4, 0.4f, 1.4f, shape_risepuff},
    {ParticleKind::SphereBurst, "SpawnSphereBurst", 0, 0, 0.4f, 1.4f, shape_sphereburst},
    {ParticleKind::Jet, "SpawnJet", 30, 0, 0.1f, 1.0f, shape_jet},
    {ParticleKind::PuffWide, "SpawnPuffWide", 30, 6, 0.3f, 1.0f, shape_puffwide},
    {ParticleKind::PuffShort, "SpawnPuffShort", 30, 6, 0.4f, 1.0f, shape_puffshort},
    {ParticleKind::PuffTimed, "SpawnPuffTimed", 30, 6, 0.4f, 1.0f, shape_pufftimed},
    {ParticleKind::FlakeTimed, "SpawnFlakeTimed", 30, 6, 0.2f, 1.0f, shape_flaketimed},
    {ParticleKind::SpinPuff, "SpawnSpinPuff", 30, 6, 0.4f, 1.4f, shape_spinpuff},
    {ParticleKind::Spark, "SpawnSpark", 30, 0, 0.65f, 0.65f, shape_spark},
    {ParticleKind::SparkSmall, "SpawnSparkSmall", 30, 0, 0.2f, 0.2f, shape_sparksmall},
    {ParticleKind::Riser, "SpawnRiser", 20, 0, 0.35f, 0.35f, shape_riser},
}};

// Indexed by ParticleSprite, and start_particles fills the sprite array in this same order, so an
// entry may only move together with its enum value. Entry 1 also answers for an unknown sprite.
constexpr std::array<const char*, kParticleSpriteCount> kSpriteNames{
    "particles\\feuer.jpg",  "particles\\smoke.png",  "particles\\glitter.png",      "particles\\50.png",
    "particles\\100.png",    "particles\\250.png",    "particles\\500.png",          "particles\\dirt.png",
    "particles\\heart.png",  "particles\\acid.png",   "particles\\hurt.png",         "particles\\water.png",
    "particles\\water2.png", "particles\\magic.png",  "particles\\blend.png",        "particles\\skull.png",
    "particles\\shield.png", "particles\\brettsplitter.png", "particles\\steinsplitter.png",
};

// The game's counter in milliseconds, when it has one (tests without one set `now`).
void refresh_ticks(Game& game) {
  if (!game.counter) return;
  const uint64_t f = game.counter->Frequency();
  // Multiplying first keeps the milliseconds: 25,000,000 counts at 10,000,000 a second give 2500.
  // A frequency of 0 divides by 1 instead.
  game.particles.now = uint32_t(game.counter->Counter() * 1000 / (f ? f : 1));
}

}  // namespace

// Keeps the pointer, not the tick, so `now` must outlive the particle; spawn_particle passes the
// one in game.particles.
TParticle::TParticle(TG2Texture2DBase* tex, const uint32_t* now, GameRandom& rnd) : m_Now(now) {
  Texture = tex;
  m_CreateTime = now ? *now : 0;
  m_Ang = float(rnd.Random(6283)) / 1000.0f;
  m_AngSpeed = float(rnd.Random(51) + 50) * 0.0001f;
  const float a = rnd_angle(rnd), b = rnd_angle(rnd);
  const TG2Vec3 dir{std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)};
  // Added to the position as it stands at each update, so it is a step length, not an
  // acceleration. The 1 + dir.y keeps the vertical part between 0 and 0.01, never downward; the
  // shape functions then set their own drift.
  Acc = {dir.x * 0.005f, (1 + dir.y) * 0.005f, dir.z * 0.005f};
  SetScale(1);
  SetDistanceSorted(true);
}

void TParticle::Update() {
  // Tested first, because the division below would have no usable result for a lifetime of 0.
  if (LifeLength == 0) {
    Die();
    return;
  }
  // Unsigned subtraction gives the right age even when the 32-bit tick wraps between birth and
  // now.
  const uint32_t age = (m_Now ? *m_Now : m_CreateTime) - m_CreateTime;
  t = float(double(age) / double(LifeLength));
  if (t > 1) {
    Die();
    return;
  }
  // Drift is counted in updates while life is counted in milliseconds. After 100 updates about 37%
  // of the sideways step is left; the vertical one does not slow.
  Acc.x *= 0.99f;
  Acc.z *= 0.99f;
  SetPos(m_X + Acc.x, m_Y + Acc.y, m_Z + Acc.z);
  m_Ang += m_AngSpeed;
  SetRotation(m_Ang);
  // With a lifetime of 600, age 150 gives t = 0.25 and brightness 180, age 300 the full 255, and
  // age 600 is back at 0 just before the particle dies.
  const auto f = uint8_t(std::clamp(std::trunc(std::sin((1.0 - double(t)) * kPi) * 255.0), 0.0, 255.0));
  SetColor(TG2Color(f, f, f, f));
}

const SpawnRecipe& spawn_recipe(ParticleKind kind) {
  const auto i = size_t(kind);
  return kSpawnSpecs[i < kSpawnSpecs.size() ? i : 0];
}

const char* particle_sprite_name(ParticleSprite sprite) {
  const auto i = size_t(sprite);
  return i < kSpriteNames.size() ? kSpriteNames[i] : kSpriteNames[1];
}

void start_particles(Game& game, TG2Core& core) {
  if (!game.settings.Particles || game.particles.module) return;
  guard(game.errorlog, "Error loading particles", [&] {
    TG2Particles3D* mod = nullptr;
    if (G2ResFail(core.RequestMod(mod))) {
      if (mod) core.ReleaseMod(mod);
      game.write_errorlog("Error loading particles");
      return;
    }
    game.particles.module = mod;
    for (size_t i = 0; i < kSpriteNames.size(); ++i) game.particles.sprites[i] = load_texture(game, kSpriteNames[i]);
  });
}

void start_particles(Game& game) {
  if (game.app && game.app->g2()) start_particles(game, *game.app->g2());
}

void stop_particles(Game& game) {
  TG2Particles3D* mod = game.particles.module;
  // Cleared before the release, so game.particles no longer points at the module while it is given
  // back.
  game.particles.module = nullptr;
  game.particles.sprites.fill(nullptr);
  if (mod && mod->Core()) mod->Core()->ReleaseMod(mod);
}

TParticle* spawn_particle(Game& game, const ParticleSpawn& s, int32_t fps) {
  ParticleState& st = game.particles;
  const SpawnRecipe& recipe = spawn_recipe(s.kind);
  // With the option off there is no module; the sphere burst, which has no guard of its
  // own, must stop here too.
  if (!st.module) return nullptr;
  if (fps < recipe.minfps) return nullptr;
  if (st.budget <= 0 || st.module->ParticleCount() + st.module->ParkedCount() >= ParticleState::kMaxLive)
    return nullptr;
  // Taken only after every check has passed, so a refused spawn costs no budget.
  --st.budget;
  refresh_ticks(game);
  const auto si = size_t(s.sprite);
  auto p = std::make_unique<TParticle>(si < st.sprites.size() ? st.sprites[si] : nullptr, &st.now, st.rnd);
  if (s.small || recipe.spread <= 0) {
    p->SetPos(s.x, s.y, s.z);
  } else {
    const float th = float(st.rnd.Random(360));
    const float rx = rnd_unit(st.rnd) * recipe.spread, rz = rnd_unit(st.rnd) * recipe.spread;
    p->SetPos(s.x + std::cos(th) * rx, s.y, s.z + std::sin(th) * rz);
  }
  if (s.kind == ParticleKind::Jet && !s.small) {
    p->SetSizeX(2);
    p->SetSizeY(2);
    p->SetSizeZ(2);
  }
  // Has to come before the shape function, since several shapes add to this scale, while `big`
  // multiplies the sum afterwards: a normal RisePuff with g = 0.057 becomes (1.4 + 0.057) * 4 =
  // 5.83.
  p->SetScale(s.small ? recipe.smallscale : recipe.normalscale);
  recipe.shape(*p, s, st.rnd);
  if (s.big) p->SetScale(p->Scale() * 4);
  // Ownership passes to the module; the returned pointer is only borrowed and must not be kept
  // past the particle's life.
  return static_cast<TParticle*>(st.module->AddParticle(std::move(p)));
}

void emit_dust(Game& game, int x, int y, int count, int32_t fps) {
  for (int i = 0; i < count; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::SpinPuff;
    p.sprite = ParticleSprite::Smoke;
    p.small = true;
    p.x = float(x) - 0.4f + float(game.particles.rnd.Random(8)) / 10;
    p.y = float(y) + float(game.particles.rnd.Random(8)) / 10;
    spawn_particle(game, p, fps);
  }
}

void emit_debris(Game& game, int x, int y, int count, int32_t fps) {
  for (int i = 0; i < count; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::FlakeTimed;
    p.sprite = ParticleSprite::StoneSplinter;
    p.small = true;
    // Needed because FlakeTimed takes its lifetime from the spawn data and has none of its own.
    p.lifetime = uint32_t(1000 + game.particles.rnd.Random(500));
    p.x = float(x) - 0.4f + float(game.particles.rnd.Random(8)) / 10;
    p.y = float(y) + float(game.particles.rnd.Random(8)) / 10;
    spawn_particle(game, p, fps);
  }
}

void update_particles(Game& game) {
  // Renewed even without a module. Spawns between two updates share this one budget.
  game.particles.budget = ParticleState::kSpawnBudget;
  if (!game.particles.module) return;
  refresh_ticks(game);
  game.particles.module->Update();
}

void clear_particles(Game& game) {
  if (game.particles.module) game.particles.module->Clear();
}

void render_particles(Game& game) {
  TG2Particles3D* mod = game.particles.module;
  if (!mod || !mod->Core() || !mod->Core()->Graphics()) return;
  TG2RenderStates& rs = mod->Core()->Graphics()->RenderStates;
  const bool zwrite = rs.ZWriteEnable();
  rs.SetZWriteEnable(false);
  guard(game.errorlog, "Error render particles", [&] { mod->Render(); });
  // Stands outside the guard, so depth writing also returns to its former state after a failed
  // render.
  rs.SetZWriteEnable(zwrite);
}
