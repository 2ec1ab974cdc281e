#pragma once
// What the monster files share: the type table, particles, the ground tests.
#include <cmath>
#include <cstdint>

#include "game/core/game.h"
#include "game/creatures/mesh_monster.h"
#include "game/level/grid_queries.h"

namespace monster_detail {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kFaceLeft = kPi / 2;
constexpr float kFaceRight = -kPi / 2;

// Seconds a monster waits after its birth or a meeting before it picks a new way.
constexpr float kSettle = 1.5f;
// A fall longer than this kills on landing.
constexpr float kDeadlyFall = 1.6f;
// How far apart in depth two monsters step when they meet, and how fast they drift back.
constexpr float kDepthLimit = 0.25f;
constexpr float kDepthDrift = 0.5f;

inline float Round(double v) { return float(std::nearbyint(v)); }

inline bool in_type_range(int32_t typ) { return typ >= 0 && typ < kMonsterTypes; }

// The flyer of worlds 1 and 6 is the bee, of world 3 the skull.
inline bool bee_world(int32_t nwelt) { return nwelt == 1 || nwelt == 6; }

inline void particle(Game& game, ParticleKind kind, ParticleSprite sprite, float x, float y, float z, float mode = 0) {
  ParticleSpawn p;
  p.kind = kind;
  p.sprite = sprite;
  p.x = x;
  p.y = y;
  p.z = z;
  p.small = true;
  p.mode = mode;
  game.fx().spawn_particle(p);
}

inline void smoke(Game& game, float x, float y, float z) {
  particle(game, ParticleKind::SpinPuff, ParticleSprite::Smoke, x, y, z);
}

// Nine hurt particles falling from the monster.
inline void hurt_spill(Game& game, float x, float y, float z) {
  for (int i = 0; i < 9; ++i) {
    const int r = game.Random(10), r2 = game.Random(10);
    particle(game, ParticleKind::PuffShort, ParticleSprite::Hurt, x + r / 50.0f, y + 0.5f + r2 / 50.0f, z - 0.5f, 1.0f);
  }
}

inline void play(Game& game, Sfx id, const KRSprite& at) { game.fx().play_sfx(id, at.x, at.y, at.z); }

}  // namespace monster_detail
