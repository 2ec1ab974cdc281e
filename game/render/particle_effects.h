#pragma once
#include <cstdint>

#include "engine/g2_particles.h"
#include "game/core/game_random.h"
#include "game/core/particle_spawn.h"

struct Game;
class TG2Core;

// The game's particle: a textured, camera-facing, additive billboard that drifts, spins
// slowly and fades in and out over a lifetime in real milliseconds.
class TParticle : public TG2Particle3DBillboard {
public:
  // Born at *now with a random spin and drift; `now` is the tick the particle ages by.
  TParticle(TG2Texture2DBase* tex, const uint32_t* now, GameRandom& rnd);

  // Once per update step: dies when its life is over, drifts (the sideways part slowing),
  // spins, and takes brightness sin((1 - t) * pi) of its age t.
  void Update() override;

  uint32_t m_CreateTime = 0;
  float m_Ang = 0;
  float m_AngSpeed = 0;
  TG2Vec3 Acc;
  float t = 0;
  uint32_t LifeLength = 0;

private:
  const uint32_t* m_Now;
};

// What a spawn routine makes, row by row of the table in particle_effects.cpp.
struct SpawnRecipe {
  ParticleKind kind;
  const char* name;
  // No spawn below this frame rate (0: none, the sphere burst spawns whatever the rate).
  int32_t minfps;
  // Placement radius of the normal (not small) form; 0 places exactly.
  float spread;
  float smallscale, normalscale;
  // The kind's own part: adds to the scale and sets lifetime, drift and what else the
  // routine sets, drawing from `rnd`.
  void (*shape)(TParticle& p, const ParticleSpawn& s, GameRandom& rnd);
};
const SpawnRecipe& spawn_recipe(ParticleKind kind);

// The sprite's texture name under "Data\particles".
const char* particle_sprite_name(ParticleSprite sprite);

// Requests the particle module from `core` and loads the sprites into the main texture
// manager, when the "Particles" setting is on (a failure writes "Error loading particles"
// and the run goes on without particles). The core's graphics must be up.
void start_particles(Game& game, TG2Core& core);
// The same with the running application's core.
void start_particles(Game& game);
// Gives the module back; must run before the core goes down.
void stop_particles(Game& game);

// One particle as the kind's spawn routine makes it. Nothing when the module does not
// exist, when `fps` is below the kind's guard, when this step's spawn budget is spent or
// the scene holds the most particles it may. Returns the particle, or null.
TParticle* spawn_particle(Game& game, const ParticleSpawn& p, int32_t fps);
// `count` dust puffs and stone splinters around cell (x, y) (a broken wall, a trap).
void emit_dust(Game& game, int x, int y, int count, int32_t fps);
void emit_debris(Game& game, int x, int y, int count, int32_t fps);

// Once per update step: the module's walk, and a fresh spawn budget. May throw.
void update_particles(Game& game);
void clear_particles(Game& game);
// Draws the particles with depth writing off, after the entities (failure "Error render
// particles").
void render_particles(Game& game);
