#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/core/game_effects.h"

// Stands in for the sound system, the particle module and the camera: every call is kept
// as a short line ("sfx 29", "dust 51", "shake 0.50") so a test compares what the rules set
// off. `onCall` runs first for each call; a test throws from it to check containment.
struct RecordingEffects : GameEffects {
  std::vector<std::string> calls;
  std::vector<int> sounds;
  std::vector<ParticleSpawn> particles;
  int dust = 0, debris = 0;
  float shake = 0;
  bool sfxPlaying = false;  // what `sfx_playing` answers for every effect
  std::function<void(const std::string&)> onCall;

  void Note(const std::string& s) {
    calls.push_back(s);
    if (onCall) onCall(s);
  }
  void play_sfx(Sfx id, float, float, float) override {
    sounds.push_back(id);
    Note("sfx " + std::to_string(id));
  }
  bool sfx_playing(Sfx) const override { return sfxPlaying; }
  void stop_sfx(Sfx id) override { Note("stop_sfx " + std::to_string(id)); }
  void play_music(std::string_view track) override { Note("music " + std::string(track)); }
  void play_levelmusic() override { Note("levelmusic"); }
  void stop_music() override { Note("stop_music"); }
  void update_sound() override { Note("sound"); }
  void spawn_particle(const ParticleSpawn& p) override {
    particles.push_back(p);
    Note("particle");
  }
  void emit_dust(int, int, int n) override {
    dust += n;
    Note("dust " + std::to_string(n));
  }
  void emit_debris(int, int, int n) override {
    debris += n;
    Note("debris " + std::to_string(n));
  }
  void update_particles() override { Note("particles"); }
  void clear_particles() override { Note("clear"); }
  void shake_camera(float s) override {
    shake = s;
    Note("shake");
  }
  void jitter_lights() override { Note("jitter"); }
};
