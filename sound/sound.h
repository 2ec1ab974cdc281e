#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sound/sound_types.h"

class TSoundSystem;

// One loaded sound: a sample (possibly shared with other sounds of the same file and type)
// and the parameters its next play uses. Every play starts a new channel; `Channel` is the
// last one. Sounds are made and owned by their TSoundSystem.
class TSound {
public:
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;
  ~TSound();

  bool LoadFromFile(std::string_view FileName, TSoundType ASType, int32_t AGroup);
  // The channel id of the new play (0 when nothing started).
  int32_t Play(const TSoundVec& APosition, const TSoundVec& AVelocity, bool DoLoop);
  int32_t Play(const TSoundVec& APosition, bool DoLoop) { return Play(APosition, TSoundVec{}, DoLoop); }
  int32_t Play(bool DoLoop) { return Play(TSoundVec{}, TSoundVec{}, DoLoop); }
  // Stops every channel of the sample, so every sound sharing it falls silent.
  void Stop();
  void Pause(bool Paused);
  int32_t Status() const;  // 1 playing, 2 paused, 0 otherwise
  bool IsPlaying() const { return Status() == 1; }
  void Unload();

  // A sound that deliberately has no sample: kept by the sweep, plays nothing. Holds the
  // place of an effect whose file is missing so the effects after it keep their numbers.
  void MakeSilentPlaceholder(std::string_view name);
  bool SilentPlaceholder() const { return FPlaceholder; }

  int32_t ID() const { return FID; }
  const std::string& Name() const { return FName; }
  TSoundSystem* Engine() const { return FEngine; }
  TSoundType SType() const { return FSType; }
  bool Loaded() const { return FLoaded; }

  int32_t Group() const { return FGroup; }
  void SetGroup(int32_t g) { FGroup = g; }
  int32_t Volume() const { return FVolume; }
  void SetVolume(int32_t v) { FVolume = v; }
  bool Loop() const { return FLoop; }
  void SetLoop(bool l) { FLoop = l; }
  // Stored only; the next play uses them.
  int32_t MinDist() const { return FMinDist; }
  void SetMinDist(int32_t d) { FMinDist = d; }
  int32_t MaxDist() const { return FMaxDist; }
  void SetMaxDist(int32_t d) { FMaxDist = d; }
  const TSoundVec& Position() const { return FPosition; }
  void SetPosition(const TSoundVec& p) { FPosition = p; }
  const TSoundVec& Velocity() const { return FVelocity; }
  void SetVelocity(const TSoundVec& v) { FVelocity = v; }
  // Changes the playing channel at once as well.
  int32_t Frequency() const { return FFrequency; }
  void SetFrequency(int32_t hz);
  int32_t FileFrequency() const;

  int32_t Channel = 0;

private:
  friend class TSoundSystem;
  explicit TSound(TSoundSystem& engine);

  int32_t FID = 0;
  TSoundSystem* FEngine = nullptr;
  TSoundVec FVelocity;
  TSoundType FSType = TSoundType::st3D;
  int32_t FFrequency = 0;
  TSoundVec FPosition;
  bool FLoop = false;
  int32_t FMaxDist = 4000;
  int32_t FMinDist = 400;
  int32_t FVolume = 80;
  std::string FName;
  int32_t FGroup = 0;
  bool FLoaded = false;
  bool FPlaceholder = false;
};
