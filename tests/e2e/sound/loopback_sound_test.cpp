// The whole sound path (the game's sound routines, the sound system, OpenAL Soft's mixer)
// rendered through the loopback device, and the rendered samples checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/core/sound_effects.h"
#include "game/core/error_log.h"
#include "game/core/settings.h"
#include "platform/audio_decode.h"
#include "platform/audio_device.h"
#include "platform/file_system.h"
#include "sound/sound_system.h"
#include "support/scratch_folder.h"
#include "tools/content/sounds.h"

namespace {

constexpr int kRate = 44100;

class LoopbackSoundTest : public ScratchFolderTest {
protected:
  // The game's sound on a loopback device over the folder `base`.
  void Start(const std::string& base) {
    gameFiles = std::make_unique<platform::FileSystem>(base);
    errorlog = std::make_unique<ErrorLog>(*gameFiles);
    sound = std::make_unique<GameSound>(*gameFiles, *errorlog, settings);
    auto dev = platform::OpenLoopbackAudioDevice(kRate);
    ASSERT_TRUE(dev) << "OpenAL Soft without the loopback extension";
    device = dev.get();
    ASSERT_TRUE(sound->init_sound({}, std::move(dev)));
  }
  // Renders `seconds`, one update step per 20 ms as the game does.
  std::vector<float> Render(double seconds) {
    const size_t step = kRate / 50;
    std::vector<float> out;
    const size_t frames = size_t(seconds * kRate);
    out.resize(frames * 2);
    for (size_t done = 0; done < frames; done += step) {
      sound->update_listener(cam[0], cam[1], cam[2]);
      device->Render(out.data() + done * 2, std::min(step, frames - done));
    }
    return out;
  }
  static double Rms(const std::vector<float>& st, int channel, size_t from = 0, size_t to = SIZE_MAX) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < std::min(to, st.size() / 2); ++i, ++n) sum += double(st[2 * i + channel]) * st[2 * i + channel];
    return n ? std::sqrt(sum / n) : 0;
  }

  Settings settings;
  std::unique_ptr<platform::FileSystem> gameFiles;
  std::unique_ptr<ErrorLog> errorlog;
  std::unique_ptr<GameSound> sound;
  platform::LoopbackAudioDevice* device = nullptr;
  float cam[3] = {20, 12, -4};
};

TEST_F(LoopbackSoundTest, AnEffectToTheRightIsLouderOnTheRight) {
  MakeFolder("sound_e2e");
  Start(PELMORA_BIN_DIR);  // the generated effects, as the game ships them
  settings.Mono = 2;       // 3D effects
  sound->load_soundfx(GameSound::kEffectCount == 67 ? "SoundFX.ini" : "", GameSound::kEffectCount);
  ASSERT_EQ(sound->system()->Count(), 68);
  struct Case {
    float dx;
    bool rightLouder;
  };
  for (const Case c : {Case{5, true}, Case{-5, false}}) {
    sound->update_listener(cam[0], cam[1], cam[2]);
    sound->play_sfx(6, cam[0] + c.dx, 1.0f, 0.0f);  // the coin's bling, at the entity's height 1
    const std::vector<float> out = Render(0.4);
    const double l = Rms(out, 0), r = Rms(out, 1);
    ASSERT_GT(l + r, 1e-3) << "nothing was heard";
    if (c.rightLouder) EXPECT_GT(r, 1.5 * l) << "left " << l << " right " << r;
    else EXPECT_GT(l, 1.5 * r) << "left " << l << " right " << r;
  }
}

TEST_F(LoopbackSoundTest, StreamedMusicLoopsWithoutAGap) {
  MakeFolder("sound_e2e", {"Musix", "SoundFX"});
  // Five seconds of a 441 Hz tone: a whole number of cycles, so a seamless loop is a
  // continuous sine and any gap or click at the loop point shows as a jump.
  platform::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = 22050;
  for (int i = 0; i < 5 * 22050; ++i) pcm.samples.push_back(int16_t(12000 * std::sin(2 * M_PI * 441.0 * i / 22050)));
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(content::EncodeOggVorbis(pcm, 0.6f, ogg));
  Put("Musix/Menu.ogg", std::string(ogg.begin(), ogg.end()));
  Start(dir.string());
  ASSERT_TRUE(sound->load_music("Menu", 0));
  sound->play_music(0);
  const std::vector<float> out = Render(11.0);  // two loop points
  // Per 10 ms block the level stays that of the tone; a dropped buffer is a quiet block.
  const size_t block = kRate / 100;
  const double level = Rms(out, 0, kRate, 2 * kRate);
  ASSERT_GT(level, 0.01);
  for (size_t b = 5; b < out.size() / 2 / block; ++b) {
    const double r = Rms(out, 0, b * block, (b + 1) * block);
    ASSERT_GT(r, 0.7 * level) << "gap at " << double(b * block) / kRate << " s";
    ASSERT_LT(r, 1.3 * level) << "burst at " << double(b * block) / kRate << " s";
  }
  // And no click: neighbouring samples of a 441 Hz sine never jump far.
  const double peak = level * std::sqrt(2.0);
  double jump = 0;
  for (size_t i = kRate / 10; i + 1 < out.size() / 2; ++i) jump = std::max(jump, double(std::fabs(out[2 * (i + 1)] - out[2 * i])));
  EXPECT_LT(jump, 0.2 * peak) << "a step in the waveform";
}

TEST_F(LoopbackSoundTest, GeneratedMenuTrackStaysAudibleOverItsLoopPoint) {
  std::vector<uint8_t> bytes;
  platform::FileSystem bin(PELMORA_BIN_DIR);
  ASSERT_TRUE(bin.ReadFile("Musix\\Menu.ogg", bytes));
  platform::PcmData pcm;
  ASSERT_TRUE(platform::DecodeOgg(bytes.data(), bytes.size(), pcm));
  MakeFolder("sound_e2e");
  Start(PELMORA_BIN_DIR);
  ASSERT_TRUE(sound->load_music("Menu", 0));
  sound->play_music(0);
  const double loop = pcm.seconds();
  const std::vector<float> out = Render(loop + 1.0);
  const size_t block = kRate / 50;
  for (size_t i = size_t((loop - 0.5) * kRate); i + block < size_t((loop + 0.8) * kRate); i += block)
    ASSERT_GT(Rms(out, 0, i, i + block) + Rms(out, 1, i, i + block), 1e-3) << "silence at " << double(i) / kRate;
}

TEST_F(LoopbackSoundTest, AFullPoolGivesUpItsLowestPriorityAndOldIdsReadStopped) {
  MakeFolder("sound_e2e");
  auto dev = platform::OpenLoopbackAudioDevice(kRate);
  ASSERT_TRUE(dev);
  platform::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = 22050;
  pcm.samples.assign(22050, 1000);
  const int sample = dev->LoadSample(platform::EncodeWav16(pcm));
  ASSERT_GE(sample, 1);
  platform::PlayParams low, high;
  low.loop = high.loop = true;
  low.priority = 50;
  high.priority = 128;
  std::vector<int> channels;
  const int music = dev->Play(sample, high);
  for (int i = 0; i < 31; ++i) channels.push_back(dev->Play(sample, low));
  for (int ch : channels) EXPECT_EQ(dev->Status(ch), platform::ChannelStatus::Playing);
  // Full: the next effect takes the oldest of the lowest, never the music.
  const int extra = dev->Play(sample, low);
  EXPECT_GE(extra, 1);
  EXPECT_EQ(dev->Status(channels[0]), platform::ChannelStatus::Stopped);
  EXPECT_EQ(dev->Status(channels[1]), platform::ChannelStatus::Playing);
  EXPECT_EQ(dev->Status(music), platform::ChannelStatus::Playing);
  EXPECT_NE(extra, channels[0]);  // same slot, new generation
  dev->PauseChannel(channels[0], true);  // a stale id changes nothing
  EXPECT_EQ(dev->Status(extra), platform::ChannelStatus::Playing);
  // A play below every busy channel's priority finds no room.
  platform::PlayParams lowest = low;
  lowest.priority = 10;
  EXPECT_LT(dev->Play(sample, lowest), 1);
}

}  // namespace
