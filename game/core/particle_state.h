#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/core/game_random.h"
#include "game/core/particle_spawn.h"

class TG2Particles3D;
class TG2Texture2DBase;

// The particle effects of the running game. The module exists only while the "Particles"
// setting is on (start-up requests it, shutdown gives it back); the sprites are held by the
// main texture manager.
struct ParticleState {
  // Spawns a drawn frame may make between two update steps. The callers spawn at chances
  // per drawn frame, so an unpaced frame loop would otherwise spawn without end; this is
  // several times what the busiest tomb asks at 60 frames per second.
  static constexpr int32_t kSpawnBudget = 400;
  // Live particles beyond which spawns are dropped.
  static constexpr size_t kMaxLive = 8000;

  TG2Particles3D* module = nullptr;
  std::array<TG2Texture2DBase*, kParticleSpriteCount> sprites{};
  // The millisecond tick particles are born at and age by; refreshed from the game's
  // counter before every spawn and update.
  uint32_t now = 0;
  int32_t budget = kSpawnBudget;
  // The effects draw from their own generator: how many particles a frame spawns depends
  // on the frame rate, and the rules' draws must not.
  GameRandom rnd{0x5DEECE66Dull};
};
