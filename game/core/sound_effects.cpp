/*
 * Owns the sound list that the game plays from by number, with music at position 0 and effect k at
 * position k + 1. init_sound has to succeed first, because the other routines that reach the sound
 * list return early without a system. load_soundfx then fills the list in ini order and puts
 * silent placeholders where a file cannot sound, so the numbers never shift. Volumes from the ini
 * files are percentages scaled by the player's setting through VolSound, which reads 0 while
 * muted. Effects take their height from the listener position that update_listener stores, and
 * music tracks are swapped in place at position 0.
 */
#include "game/core/sound_effects.h"

#include <cmath>
#include <stdexcept>

#include "game/core/error_log.h"
#include "game/core/guard.h"
#include "game/core/ini_file.h"
#include "game/core/settings.h"
#include "platform/audio_device.h"
#include "platform/file_system.h"
#include "sound/sound_system.h"

namespace {

constexpr const char* kSfxFolder = "SoundFX\\";
constexpr const char* kMusicFolder = "Musix\\";
constexpr const char* kMusicIni = "Musix\\Musix.ini";
constexpr const char* kVolumeIni = "Ini\\Volume.ini";
constexpr const char* kSection = "Pelmora2";
constexpr const char* kDefaultTrack = "Menu.ogg";
constexpr int kMusicGroup = 1;

// A text of nothing but blanks gives an empty string, so load_soundfx treats a blank "FileName"
// like a missing one.
std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  // The bound is written as a sum because text.size() - part.size() is unsigned and would wrap if
  // part were longer.
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (ini::EqualNoCase(text.substr(i, part.size()), part)) return true;
  return false;
}

// The name with its extension replaced (or added), as the music fallback needs.
std::string WithExtension(std::string_view name, std::string_view ext) {
  // A dot counts as the start of an extension only after the last separator: "Menu.ogg" with
  // ".wav" gives "Menu.wav", while "a.b\song" gives "a.b\song.wav".
  const auto slash = name.find_last_of("\\/");
  const auto dot = name.find_last_of('.');
  std::string stem(dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) ? name.substr(0, dot) : name);
  return stem + std::string(ext);
}

// The game rounds halves to even, like everything else that turns decimals into counts.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

GameSound::GameSound(platform::FileSystem& files, ErrorLog& log, const Settings& settings)
    : m_Files(files), m_Log(log), m_Settings(settings) {}

// Defaulted here and not in the header, because the unique_ptr needs the complete TSoundSystem to
// delete it and the header only forward-declares that class.
GameSound::~GameSound() = default;

int GameSound::VolSound() const { return m_Muted ? 0 : m_Settings.VolSound; }
int GameSound::VolMusic() const { return m_Muted ? 0 : m_Settings.VolMusic; }

// Percent of a percent, held to 0..100. A file volume of 50 at setting 90 gives 45; 25 gives 22.5,
// which rounds to the even 22; 150 gives 135 and is cut to 100.
int GameSound::effect_volume(int fileVolume, int volSound) {
  const int v = RoundHalfEven(double(fileVolume) * volSound / 100.0);
  return v > 100 ? 100 : (v < 0 ? 0 : v);
}

// Levels repeat the five tracks: 0 is "Level1", 5 is "Level1" again, 7 is "Level3". Adding 5
// before the second modulo keeps a negative level inside the array, so -1 becomes index 4,
// "Level5".
std::string GameSound::level_track(int nlevel) {
  static constexpr const char* kTracks[5] = {"Level1", "Level2", "Level3", "Level4", "Level5"};
  return kTracks[((nlevel % 5) + 5) % 5];
}

std::string GameSound::language_file(std::string_view name, int lang) {
  std::string out(name);
  if (lang != 1) return out;
  // After an erase the index stays put, so a second "_en" that moved up to the same place is
  // dropped too. "Door_EN.wav" becomes "Door.wav".
  for (size_t i = 0; i + 3 <= out.size();) {
    if (ini::EqualNoCase(std::string_view(out).substr(i, 3), "_en")) out.erase(i, 3);
    else ++i;
  }
  return out;
}

// Refuses empty names, a leading separator, any colon (drive letters) and any path part that is
// exactly "..". So "a\..\b.ogg" is refused, while "a..b.ogg" passes because its dots are only part
// of a name.
bool GameSound::safe_relative_name(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = name.find_first_of("\\/", start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool GameSound::init_sound(TLogProc engineLog) { return init_sound(std::move(engineLog), nullptr); }

bool GameSound::init_sound(TLogProc engineLog, std::unique_ptr<platform::AudioDevice> device) {
  // The old system goes before the new one is made, and the mute is lifted so that a repeated
  // start gets a fresh chance.
  m_System.reset();
  m_Muted = false;
  const bool ok = guard(m_Log, "Fehler beim Init Sound", [&] {
    m_System = TSoundSystem::Create(m_Files, std::move(engineLog), std::move(device));
    // Thrown so that a missing device takes the same failure path as an error in any later step of
    // the block.
    if (!m_System) throw std::runtime_error("no audio device");
    m_System->SetHardwareAcceleration(m_Settings.SoundHW3D, false);
    m_System->Top = {0, 1, 0};
    m_System->Position = {0, 0, 0};
    m_System->Front = {0, 0, 0};
    m_System->SetSystemParams({0.5f, 0.5f, 0.0f});
    set_eax();
  });
  if (!ok) {
    // A step after Create may have failed with the system already stored. Dropping it makes the
    // null checks elsewhere hold, and m_Muted turns both volumes to 0.
    m_System.reset();
    m_Muted = true;
  }
  return ok;
}

void GameSound::shutdown_sound() { m_System.reset(); }

void GameSound::set_eax() {
  if (!m_System) return;
  guard_shared(m_Log, "Error setting EAX", [&] {
    m_System->SetEAXListenerProperties(m_System->EAXVersion(), m_Settings.Mono);
    m_System->SetSpeakerMode(m_Settings.Speaker);
    m_System->SetEAXPreset(-1);
  });
}

void GameSound::load_soundfx(std::string_view file, int count) {
  if (!m_System) return;
  TSoundSystem& sys = *m_System;
  guard_shared(m_Log, "Error loading soundfiles " + std::string(file), [&] {
    if (headline) headline("Loading Soundfiles");
    // A list that already has entries keeps its music at position 0, merely stopped; only an empty
    // list loads the menu track. Either way position 0 must be filled before the first effect is
    // appended.
    if (sys.Count() > 0) {
      guard_shared(m_Log, "Error loading soundfile", [&] { sys.Sounds(0)->Stop(); });
    } else {
      load_music("Menu", 0);
      // Without a menu track the effects would slide down one place: hold position 0.
      if (sys.Count() == 0) sys.AddSilentPlaceholder("", TSoundType::stMusic, kMusicGroup);
    }
    guard_shared(m_Log, "Error releasing soundfiles " + std::string(file), [&] {
      // Position 1 is fetched anew on each pass, since the loop relies on Free shrinking the list.
      // Position 0, the music, is left alone.
      while (sys.Count() > 1) {
        TSound* s = sys.Sounds(1);
        guard_shared(m_Log, "Error stopping soundfx", [&] { s->Stop(); });
        sys.Free(s);
      }
    });
    std::string path = kSfxFolder + std::string(file);
    if (!ContainsNoCase(file, ".ini")) path += ".ini";
    IniFile ini;
    ini.Load(m_Files, path);
    const TSoundType type = m_Settings.Mono > 1 ? TSoundType::st3D : TSoundType::st2D;
    // Each pass adds exactly one entry, real or silent, which is what keeps effect k at position k
    // + 1.
    for (int k = 0; k < count; ++k) {
      const std::string section = std::to_string(k);
      std::string name = Trim(ini.ReadString(section, "FileName", ""));
      TSound* s = nullptr;
      if (name.empty()) {
        m_Log.write_errorlog_shared("Error empty soundfile");
      } else {
        name = language_file(name, m_Settings.Lang);
        const std::string full = kSfxFolder + name;
        if (!m_Files.Exists(full)) m_Log.write_errorlog_shared("SFX Loading error: " + name);
        // A refused name leaves s null and so ends up as a placeholder below. A file that does not
        // exist is only logged and still handed to AddSound.
        if (safe_relative_name(name)) s = sys.AddSound(full, type, 0);
      }
      // An effect that cannot sound still holds its number, so the ones after it keep theirs.
      if (!s) s = sys.AddSilentPlaceholder(name, type, 0);
      else if (!s->Loaded()) s->MakeSilentPlaceholder(name);
      s->SetVolume(effect_volume(ini.ReadInteger(section, "Volume", 100), VolSound()));
      s->SetFrequency(ini.ReadInteger(section, "Frequency", 0));
    }
  });
}

// Reads the ini again and applies the current volume setting to the loaded effects, without
// loading any sound file. Entries that are not loaded are skipped.
void GameSound::update_sfxvolumes(std::string_view file, int count) {
  if (!m_System) return;
  guard_shared(m_Log, "Error loading soundfilevolumes " + std::string(file), [&] {
    std::string path = kSfxFolder + std::string(file);
    if (!ContainsNoCase(file, ".ini")) path += ".ini";
    IniFile ini;
    ini.Load(m_Files, path);
    for (int k = 0; k < count; ++k) {
      TSound* s = m_System->Sounds(k + 1);
      if (!s || !s->Loaded()) continue;
      const std::string section = std::to_string(k);
      s->SetVolume(effect_volume(ini.ReadInteger(section, "Volume", 100), VolSound()));
      s->SetFrequency(ini.ReadInteger(section, "Frequency", 0));
    }
  });
}

void GameSound::play_sfx(int k, float x, float /*y*/, float z) {
  // -1 is SfxNone, so callers can pass it without a check of their own.
  if (k == -1 || !m_System || VolSound() == 0) return;
  TSound* s = m_System->Sounds(k + 1);
  if (!s || k < -1) return;
  guard_shared(m_Log, "Error playing SFX" + std::to_string(k), [&] {
    // Only the horizontal and depth distance count: the sound sits at the listener's height.
    s->Play(TSoundVec{x, m_System->Position.y, z}, false);
  });
}

// Unlike play_sfx this does not look at the volume, so an effect started before the setting went
// to 0 can still be stopped. Errors are swallowed without a log line.
void GameSound::stop_sfx(int k) {
  if (k == -1 || !m_System) return;
  if (TSound* s = m_System->Sounds(k + 1)) {
    try {
      s->Stop();
    } catch (...) {
    }
  }
}

bool GameSound::sfx_playing(int k) const {
  if (k < 0 || !m_System) return false;
  const TSound* s = m_System->Sounds(k + 1);
  return s && s->IsPlaying();
}

// True means a file was found and handed to the sound system, even if it could not be decoded;
// that case is only logged. A track without a key falls back to "Menu.ogg".
bool GameSound::load_music(std::string_view track, int position) {
  if (!m_System) return false;
  bool result = false;
  guard_shared(m_Log, "Error loading music", [&] {
    std::string file = ini::ReadString(m_Files, kMusicIni, kSection, track, kDefaultTrack);
    if (!safe_relative_name(file)) {
      log_music_once("Music file refused: " + file);
      return;
    }
    std::string path = kMusicFolder + file;
    if (!m_Files.Exists(path)) {
      // Second try with the other extension: "Level1.ogg" missing means "Level1.wav" is looked
      // for.
      path = kMusicFolder + WithExtension(file, ".wav");
      if (!m_Files.Exists(path)) {
        log_music_once("Music file missing: " + file);
        return;
      }
    }
    bool decoded = false;
    // An existing position is reloaded in place instead of appended, so the effects behind it keep
    // their numbers.
    if (m_System->Count() < position + 1) {
      decoded = m_System->AddSound(path, TSoundType::stMusic, kMusicGroup)->Loaded();
    } else {
      TSound* s = m_System->Sounds(position);
      if (!s) throw std::runtime_error("no music position");
      decoded = s->LoadFromFile(path, TSoundType::st2D, kMusicGroup);
    }
    if (!decoded) log_music_once("Music file not playable: " + path);
    result = true;
  });
  return result;
}

// Tracks are loaded again on every level change: one line per file and run is enough.
void GameSound::log_music_once(const std::string& msg) {
  // insert reports whether the text is new, so the set doubles as the memory of what was logged.
  if (m_MusicLogged.insert(msg).second) m_Log.write_errorlog_shared(msg);
}

void GameSound::play_music(int position) {
  // Only position 0 holds music; a higher one would set an effect looping.
  if (!m_System || VolMusic() == 0 || position > 0) return;
  guard_shared(m_Log, "Error playing Music" + std::to_string(position), [&] {
    TSound* s = m_System->Sounds(position);
    if (!s) throw std::runtime_error("no music position");
    s->Stop();
    s->SetVolume(VolMusic());
    s->SetLoop(true);
    s->Play(true);
  });
}

void GameSound::stop_music() {
  if (!m_System || VolMusic() == 0) return;
  guard_shared(m_Log, "Error stop music", [&] {
    if (m_System->Count() > 0) m_System->Sounds(0)->Stop();
  });
}

// The old track is stopped before load_music reuses its entry. If no file is found, the level
// stays without music.
void GameSound::play_levelmusic(int nlevel) {
  stop_music();
  if (load_music(level_track(nlevel), 0)) play_music(0);
}

int GameSound::sound_volume(std::string_view file) {
  int result = 90;
  try {
    IniFile ini;
    ini.Load(m_Files, kVolumeIni);
    std::string value = ini.ReadString(kSection, file, "");
    // Only a key that is really absent is written back; one present but empty counts as 90 and the
    // file stays untouched. A stored 90 at setting 90 gives 81, while text that is no number
    // returns a plain 90.
    if (value.empty() && !ini.KeyExists(kSection, file)) {
      ini.WriteString(kSection, file, "90");
      ini.Save(m_Files, kVolumeIni);
    }
    if (value.empty()) value = "90";
    int v = 90;
    if (ini::ParseInteger(value, v)) result = RoundHalfEven(double(v) * VolSound() / 100.0);
  } catch (...) {
    result = 90;
  }
  m_Log.marker_shared("End Loadlanguage");
  return result;
}

void GameSound::update_listener(float camx, float camy, float camz) {
  if (!m_System) return;
  m_System->Top = {0, 1, 0};
  // play_sfx reads this height back for each effect. Update comes last so that it works with the
  // new position.
  m_System->Position = {camx, camy, camz};
  m_System->Update();
}
