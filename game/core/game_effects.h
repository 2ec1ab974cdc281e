#pragma once
#include <cstdint>
#include <string_view>

#include "game/core/particle_spawn.h"
#include "game/core/sound_ids.h"

// Everything the game's rules set off outside themselves: sounds and music, particles,
// the camera's shake, the scene lights' flicker, lines for the engine log. Rules call
// these and never reach into the sound system, the particle module or the camera, so a
// test swaps in a recorder and a tool runs with this base, which does nothing.
//
// The game's root object owns one (`Game::fx()`); start-up installs the one that
// forwards to the sound system, the particle module and the camera.
class GameEffects {
public:
  virtual ~GameEffects() = default;

  // Sound. `play_sfx` plays effect `id` once at (x, listener height, z); `sfx_playing`
  // tells whether any channel of the effect still sounds.
  virtual void play_sfx(Sfx /*id*/, float /*x*/, float /*y*/, float /*z*/) {}
  virtual void stop_sfx(Sfx /*id*/) {}
  virtual bool sfx_playing(Sfx /*id*/) const { return false; }
  // Music: stops the current track, then loads and loops `track` (a "Musix.ini" name).
  virtual void play_music(std::string_view /*track*/) {}
  // The track of the current level's place in its world.
  virtual void play_levelmusic() {}
  virtual void stop_music() {}
  // Once per update step: the listener follows the camera and finished channels end.
  virtual void update_sound() {}

  // Particles. One particle per call; the density of an effect follows its callers.
  virtual void spawn_particle(const ParticleSpawn& /*p*/) {}
  // A broken wall's dust and splinters at cell (x, y).
  virtual void emit_dust(int /*x*/, int /*y*/, int /*count*/) {}
  virtual void emit_debris(int /*x*/, int /*y*/, int /*count*/) {}
  // Once per update step when particles are on; may throw (the caller then clears).
  virtual void update_particles() {}
  virtual void clear_particles() {}

  // Camera and lights.
  virtual void shake_camera(float /*seconds*/) {}
  virtual void jitter_lights() {}

  // A line for the engine log under `source` ("Game", "Sound", ...).
  virtual void log(std::string_view /*source*/, std::string_view /*line*/) {}
};
