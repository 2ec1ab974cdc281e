/*
 * Implements one sound as a sample id in the audio device plus the settings for its next play.
 * Loading either borrows the id of a matching sound already in the engine's list or hands the
 * file's bytes to the device. Play copies the settings into the device call and keeps the returned
 * channel, which Pause, Status and SetFrequency then act on. A Channel of 0 means there is nothing
 * to act on.
 */
#include "sound/sound.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/audio_device.h"
#include "platform/file_system.h"
#include "sound/sound_system.h"

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}
platform::AudioVec Vec(const TSoundVec& v) { return {v.x, v.y, v.z}; }
}  // namespace

TSound::TSound(TSoundSystem& engine) : FEngine(&engine) {}

TSound::~TSound() {
  if (FLoaded) Unload();
}

bool TSound::LoadFromFile(std::string_view FileName, TSoundType ASType, int32_t AGroup) {
  if (FLoaded) Unload();
  FPlaceholder = false;
  const platform::FileSystem& files = FEngine->Files();
  if (!files.Exists(FileName)) {
    FEngine->Log("Sound not loaded: File \"" + std::string(FileName) + "\" doesnt exists");
    return false;
  }
  // Another sound of the same file and type lends its sample.
  if (TSound* other = FEngine->FindByFileName(FileName);
      other && other != this && other->FLoaded && !other->FPlaceholder && other->FSType == ASType) {
    FID = other->FID;
    FName = other->FName;
    FSType = ASType;
    FGroup = AGroup;
    FLoaded = true;
    return true;
  }
  FSType = ASType;
  FName = Lower(FileName);
  FGroup = AGroup;
  std::vector<uint8_t> bytes;
  // Starts as an error code, so a file that exists but cannot be read fails through the same
  // branch as a rejected sample.
  int32_t id = platform::kAudioErrorNoSample;
  if (files.ReadFile(FileName, bytes)) id = FEngine->Device().LoadSample(std::move(bytes));
  if (id < 1) {
    FEngine->Log("Sound not loaded: " + std::string(FileName) + ". ErrorCode: " + std::to_string(id));
    return false;
  }
  FID = id;
  FLoaded = true;
  FEngine->Log("Sound loaded: " + std::string(FileName));
  return true;
}

void TSound::MakeSilentPlaceholder(std::string_view name) {
  if (FLoaded) Unload();
  FID = 0;
  FName = Lower(name);
  FPlaceholder = true;
  FLoaded = true;
}

int32_t TSound::Play(const TSoundVec& APosition, const TSoundVec& AVelocity, bool DoLoop) {
  FPosition = APosition;
  FVelocity = AVelocity;
  FLoop = DoLoop;
  Channel = 0;
  // Position, velocity and loop are already stored by now, so a silent sound still remembers its
  // last request.
  if (!FLoaded || FPlaceholder) return 0;
  platform::PlayParams p;
  p.loop = DoLoop;
  p.volume = FVolume;
  p.frequency = FFrequency;
  // st2D and stMusic both take the else branch: no position, and a priority of 128 instead of 50.
  if (FSType == TSoundType::st3D) {
    p.positioned = true;
    p.priority = 50;
    p.position = Vec(FPosition);
    p.velocity = Vec(FVelocity);
    p.minDist = float(FMinDist);
    p.maxDist = float(FMaxDist);
  } else {
    p.priority = 128;
    p.pan = 50;
  }
  const int32_t ch = FEngine->Device().Play(FID, p);
  Channel = ch > 0 ? ch : 0;
  return Channel;
}

void TSound::Stop() {
  // Works by sample id, yet clears the Channel of this sound alone; others sharing the sample keep
  // their old channel number.
  if (FLoaded && !FPlaceholder) FEngine->Device().StopSample(FID);
  Channel = 0;
}

void TSound::Pause(bool Paused) {
  if (FLoaded && Channel != 0) FEngine->Device().PauseChannel(Channel, Paused);
}

int32_t TSound::Status() const {
  if (Channel == 0) return 0;
  return int32_t(FEngine->Device().Status(Channel));
}

void TSound::Unload() {
  // A placeholder has FID 0 and no sample, so there is nothing for the device to release.
  if (!FPlaceholder) FEngine->Device().UnloadSample(FID);
  FLoaded = false;
  FPlaceholder = false;
  Channel = 0;
  FEngine->Log("Sound unloaded: " + FName);
}

void TSound::SetFrequency(int32_t hz) {
  FFrequency = hz;
  if (FLoaded && Channel != 0) FEngine->Device().SetChannelFrequency(Channel, hz);
}

int32_t TSound::FileFrequency() const { return FLoaded ? FEngine->Device().SampleFrequency(FID) : 0; }
