#pragma once
#include <map>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_decode.h"

// An audio device that mixes nothing and remembers what it was asked, for unit tests of
// the sound system and the game's sound routines. Files are decoded like on the real
// device (so a broken file fails the same way); a channel plays until it is stopped.
namespace platform {

class NullAudioDevice final : public AudioDevice {
public:
  struct PlayCall {
    int sample = 0;
    int channel = 0;
    PlayParams params;
  };

  int LoadSample(std::vector<uint8_t> fileBytes) override;
  void UnloadSample(int sample) override;
  void StopSample(int sample) override;
  int SampleFrequency(int sample) const override;
  int Play(int sample, const PlayParams& params) override;
  ChannelStatus Status(int channel) const override;
  void PauseChannel(int channel, bool paused) override;
  void SetChannelFrequency(int channel, int hz) override;
  void PauseAll(bool paused) override { allPaused = paused; }
  void StopAll() override;
  void SetListener(const AudioVec& position, const AudioVec& front, const AudioVec& top,
                   const AudioVec& velocity) override;
  bool SetRolloffFactor(float f) override;
  bool SetDistanceFactor(float f) override;
  bool SetDopplerFactor(float f) override;
  float RolloffFactor() const override { return rolloff; }
  float DistanceFactor() const override { return distance; }
  float DopplerFactor() const override { return doppler; }
  bool SetReverbPreset(int preset) override;
  bool ReverbOffered() const override { return reverbOffered; }
  void Update() override { ++updates; }
  std::string Describe() const override { return "null audio device"; }

  // What tests look at.
  std::vector<PlayCall> plays;
  std::map<int, int> loadedSamples;  // id -> rate
  int loads = 0;
  int updates = 0;
  bool allPaused = false;
  AudioVec listenerPosition, listenerFront, listenerTop, listenerVelocity;
  float rolloff = 1.0f, distance = 1.0f, doppler = 1.0f;
  bool reverbOffered = false;
  int reverbPreset = -2;  // never set
  int channelFrequency = -1;  // last SetChannelFrequency on a live channel
  // Set to make the next loads fail as if the device ran out of memory.
  bool refuseLoads = false;

private:
  struct Channel {
    int sample = 0;
    bool paused = false;
  };
  std::map<int, Channel> m_Channels;  // live channels by id
  int m_NextSample = 1;
  int m_NextChannel = 1;
};

}  // namespace platform
