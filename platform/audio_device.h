#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game's audio output: samples loaded from file bytes, played on channels from a small
// pool, a listener, and streamed music. Vectors are in the game's left-handed space (x
// right, y up, z into the screen); the back end converts them for the mixer.
//
// Ids: a sample id is >= 1 and never reused while the device lives, so a sound that still
// holds the id of an unloaded sample plays nothing rather than somebody else's sound.
// A channel id carries the generation of its pool slot: once the slot is taken by another
// play, the old id reads "stopped" and every call on it does nothing.
namespace platform {

struct AudioVec {
  float x = 0, y = 0, z = 0;
};

enum class ChannelStatus { Stopped = 0, Playing = 1, Paused = 2 };

struct PlayParams {
  bool loop = false;
  int priority = 128;  // higher wins; a full pool gives up its lowest, then oldest, channel
  int volume = 100;    // 0..100, gain = volume / 100
  int frequency = 0;   // Hz, 0 = the sample's own rate
  // 2D: pan 0 (left) .. 50 (centre) .. 100 (right), relative to the listener.
  int pan = 50;
  // 3D: positioned in the world, heard by inverse distance clamped to [minDist, maxDist].
  bool positioned = false;
  AudioVec position, velocity;
  float minDist = 400.0f, maxDist = 4000.0f;
};

// Error codes a load or play can return (always < 1).
constexpr int kAudioErrorDecode = -2;
constexpr int kAudioErrorDevice = -3;
constexpr int kAudioErrorNoChannel = -4;
constexpr int kAudioErrorNoSample = -5;

class AudioDevice {
public:
  virtual ~AudioDevice() = default;

  // Decodes the file bytes (WAV or Ogg Vorbis). Long Ogg tracks stay encoded and are
  // streamed when played. Result: a sample id >= 1, or an error code < 1.
  virtual int LoadSample(std::vector<uint8_t> fileBytes) = 0;
  virtual void UnloadSample(int sample) = 0;  // stops its channels first
  virtual void StopSample(int sample) = 0;    // every channel playing it
  virtual int SampleFrequency(int sample) const = 0;  // 0 for an unknown id

  // A new channel id >= 1, or an error code < 1. Earlier channels keep playing.
  virtual int Play(int sample, const PlayParams& params) = 0;
  virtual ChannelStatus Status(int channel) const = 0;
  virtual void PauseChannel(int channel, bool paused) = 0;
  virtual void SetChannelFrequency(int channel, int hz) = 0;  // 0 = the sample's own

  virtual void PauseAll(bool paused) = 0;
  virtual void StopAll() = 0;

  virtual void SetListener(const AudioVec& position, const AudioVec& front, const AudioVec& top,
                           const AudioVec& velocity) = 0;
  // False when the value is refused (negative, not a number); the old value stays.
  virtual bool SetRolloffFactor(float f) = 0;
  virtual bool SetDistanceFactor(float f) = 0;
  virtual bool SetDopplerFactor(float f) = 0;
  virtual float RolloffFactor() const = 0;
  virtual float DistanceFactor() const = 0;
  virtual float DopplerFactor() const = 0;

  // Reverb preset by number (see ReverbPresetCount), -1 = none. False when the device has
  // no effects extension: nothing changes, the caller logs it.
  virtual bool SetReverbPreset(int preset) = 0;
  virtual bool ReverbOffered() const = 0;

  // Refills streamed channels and lets finished channels go. Call every update step.
  virtual void Update() = 0;

  // One line naming the back end and the device, for the log.
  virtual std::string Describe() const = 0;
};

// Reverb presets the effects back end knows (0 .. count-1).
int ReverbPresetCount();

// The system's default output. Null when no device opens (no sound card): the game then
// runs silent. `error` says why.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::string* error = nullptr);

// Renders into memory instead of a sound card, as fast as asked, for tests: the same mixer
// and the same rules as the real output.
class LoopbackAudioDevice : public AudioDevice {
public:
  // Interleaved stereo float frames.
  virtual void Render(float* out, size_t frames) = 0;
  virtual int OutputRate() const = 0;
};
std::unique_ptr<LoopbackAudioDevice> OpenLoopbackAudioDevice(int rate = 44100, std::string* error = nullptr);

}  // namespace platform
