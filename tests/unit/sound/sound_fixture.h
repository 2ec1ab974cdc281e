#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_decode.h"
#include "platform/null_audio_device.h"
#include "sound/sound_system.h"
#include "support/scratch_folder.h"

// A scratch game folder with a sound system on the recording null device, and helpers to
// put small WAV files into it.
class SoundFolderTest : public ScratchFolderTest {
protected:
  void SetUpSound(std::initializer_list<const char*> subdirs = {"SoundFX", "Musix", "Ini"}) {
    system.reset();
    log.clear();
    MakeFolder("sound", subdirs);
    auto dev = std::make_unique<platform::NullAudioDevice>();
    device = dev.get();
    system = TSoundSystem::Create(*files, [this](const std::string& m) { log.push_back(m); }, std::move(dev));
    ASSERT_TRUE(system);
  }

  static std::string Tone(int rate = 22050, double seconds = 0.1) {
    platform::PcmData pcm;
    pcm.channels = 1;
    pcm.rate = rate;
    for (int i = 0; i < int(rate * seconds); ++i)
      pcm.samples.push_back(int16_t(8000 * std::sin(i * 0.1)));
    auto bytes = platform::EncodeWav16(pcm);
    return std::string(bytes.begin(), bytes.end());
  }
  void PutWav(const std::string& rel, int rate = 22050) { Put(rel, Tone(rate)); }

  int CountLog(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }

  // The log outlives the system: its last lines arrive while it is torn down.
  std::vector<std::string> log;
  platform::NullAudioDevice* device = nullptr;
  std::unique_ptr<TSoundSystem> system;
};
