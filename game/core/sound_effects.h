#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "sound/sound_types.h"

class ErrorLog;
class TSoundSystem;
struct Settings;
namespace platform {
class AudioDevice;
class FileSystem;
}

// The game's sounds: the music track at list position 0 and effect k at position k + 1,
// filled from "SoundFX\SoundFX.ini" and "Musix\Musix.ini", played by number at a place in
// the level, with the two volume settings applied. Without a sound system (no audio
// device) every routine does nothing and the game runs silent.
//
// The settings are read live (the options screen moves "VolSound" and "VolMusic"); when
// sound could not start, both count as 0 for the rest of the run without being changed,
// so a later save never writes the player's volumes over with 0.
class GameSound {
public:
  static constexpr int kEffectCount = 67;
  static constexpr const char* kEffectFile = "SoundFX.ini";

  GameSound(platform::FileSystem& files, ErrorLog& log, const Settings& settings);
  ~GameSound();
  GameSound(const GameSound&) = delete;
  GameSound& operator=(const GameSound&) = delete;

  // The start-up's sound block: the sound system on `device` (the default output when
  // none), the listener and factors, set_eax. `engineLog` receives the sound system's own
  // lines. False (sound muted for this run, "Fehler beim Init Sound" in the error log) when
  // no device opens.
  bool init_sound(TLogProc engineLog, std::unique_ptr<platform::AudioDevice> device);
  bool init_sound(TLogProc engineLog = {});
  // Ends the sound system (shutdown); every routine does nothing afterwards.
  void shutdown_sound();

  TSoundSystem* system() const { return m_System.get(); }
  bool muted() const { return m_Muted; }
  int VolSound() const;  // the setting, 0 while muted
  int VolMusic() const;

  void load_soundfx(std::string_view file, int count);
  void update_sfxvolumes(std::string_view file, int count);
  void play_sfx(int k, float x, float y, float z);
  void stop_sfx(int k);
  // The effect's last play still sounds (effects that must not overlap ask this).
  bool sfx_playing(int k) const;
  bool load_music(std::string_view track, int position);
  void play_music(int position);
  void stop_music();
  // The track of level `nlevel` (by its place in the world), stopped and started again.
  void play_levelmusic(int nlevel);
  void set_eax();
  int sound_volume(std::string_view file);
  // Every update step: the listener stands at the camera, upright; then the system updates.
  void update_listener(float camx, float camy, float camz);

  // Shows a loading-screen headline by its language key ("Loading Soundfiles").
  std::function<void(std::string_view key)> headline;

  // The rules on their own.
  static int effect_volume(int fileVolume, int volSound);
  static std::string level_track(int nlevel);
  // German ("Lang" 1) drops every "_en" of a file name, in any letter case.
  static std::string language_file(std::string_view name, int lang);
  // A name read from a file may name a file below its folder, never outside it.
  static bool safe_relative_name(std::string_view name);

private:
  void log_music_once(const std::string& msg);
  platform::FileSystem& m_Files;
  ErrorLog& m_Log;
  const Settings& m_Settings;
  std::unique_ptr<TSoundSystem> m_System;
  bool m_Muted = false;
  std::set<std::string> m_MusicLogged;
};
