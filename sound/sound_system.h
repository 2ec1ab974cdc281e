#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_types.h"

namespace platform {
class AudioDevice;
class FileSystem;
}

// The game's connection to the audio output: the listener, the listener factors and the
// list of loaded sounds (in creation order; the game addresses its effects by position).
class TSoundSystem {
public:
  // Opens `device` (the system's default output when none is given) and applies the
  // default factors. Null when no device opens; the failure is logged through `log`.
  // File names are game paths, found through `files`, which must outlive the system.
  static std::unique_ptr<TSoundSystem> Create(const platform::FileSystem& files, TLogProc log,
                                              std::unique_ptr<platform::AudioDevice> device);
  static std::unique_ptr<TSoundSystem> Create(const platform::FileSystem& files, TLogProc log = {});
  ~TSoundSystem();
  TSoundSystem(const TSoundSystem&) = delete;
  TSoundSystem& operator=(const TSoundSystem&) = delete;

  // A new sound at the end of the list, loaded from the file. The sound is returned (and
  // listed) even when loading failed; the next Update sweeps it away then.
  TSound* AddSound(std::string_view FileName, TSoundType ASType, int32_t AGroup);
  // A new sound at the end of the list that plays nothing and survives the sweep.
  TSound* AddSilentPlaceholder(std::string_view name, TSoundType ASType, int32_t AGroup);
  // The last listed sound loaded from this file (names compare in lower case).
  TSound* FindByFileName(std::string_view FileName) const;
  // Moves the listener and lets the device refill its streams; then frees every sound
  // without a sample, last first. Silent placeholders count as loaded and stay.
  void Update();
  // Pauses all output. (The flag it passes is always "paused": nothing here resumes.)
  void Pause();
  void Stop();
  // Unloads every sound of the group, or every sound for group -1.
  void UnloadGroup(int32_t AGroup);
  // Removes a sound from the list and frees it (unloading its sample first).
  void Free(TSound* sound);

  const TSystemParams& SystemParams() const { return FSystemParams; }
  void SetSystemParams(const TSystemParams& p);

  int32_t Count() const { return int32_t(FList.size()); }
  // The sound at a list position; null outside 0 .. Count - 1.
  TSound* Sounds(int32_t index) const;

  TSoundVec Position, Velocity, Front, Top;
  TLogProc DoLog;

  // Environment set-up the game asks for at start-up. Speaker mode and hardware
  // acceleration are the mixer's own business here and are only logged; reverb uses the
  // device's effects where it has them, and is logged as skipped where it does not.
  void SetHardwareAcceleration(bool use3D, bool useEAX);
  void SetSpeakerMode(int32_t mode);
  int32_t EAXVersion() const;  // 0 when the device offers no reverb
  void SetEAXListenerProperties(int32_t version, int32_t properties);
  void SetEAXPreset(int32_t preset);

  platform::AudioDevice& Device() { return *m_Device; }
  const platform::FileSystem& Files() const { return m_Files; }
  void Log(const std::string& msg) const {
    if (DoLog) DoLog(msg);
  }

  // The listener's front as used: the camera's axis (0, 0, 1) when the stored front gives
  // no direction (zero, or along the top vector).
  TSoundVec EffectiveFront() const;

private:
  friend class TSound;
  TSoundSystem(const platform::FileSystem& files, std::unique_ptr<platform::AudioDevice> device);

  std::vector<std::unique_ptr<TSound>> FList;
  int16_t FPause = 0;
  TSystemParams FSystemParams;
  const platform::FileSystem& m_Files;
  std::unique_ptr<platform::AudioDevice> m_Device;
};
