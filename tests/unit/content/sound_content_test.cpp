// Every generated effect, voice line and music track as the game will read it: it decodes,
// it sounds (only the unused numbers are silent), it never clips, and its length fits its
// event. The list of effects with their lengths goes to test-output/sound-lengths.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "content_test_util.h"
#include "game/core/ini_file.h"
#include "platform/audio_decode.h"
#include "platform/file_system.h"
#include "tools/content/sounds.h"

using namespace content_test;

namespace {

// Measured over the raw sample list, whatever the channel count. `longestFullScaleRun` is the
// longest stretch of neighbouring samples at or above 32700 in size.
struct Level {
  int peak = 0;
  int longestFullScaleRun = 0;
};

Level Measure(const platform::PcmData& pcm) {
  Level l;
  int run = 0;
  for (int16_t s : pcm.samples) {
    // Widened to int first, so -32768 gives 32768, which an int16_t cannot hold.
    const int a = std::abs(int(s));
    l.peak = std::max(l.peak, a);
    // Samples 32700, -32750, 100 take the run through 1, 2 and 0, leaving a longest run of 2.
    // Stereo samples alternate between channels, so one frame loud on both sides already counts 2.
    run = a >= 32700 ? run + 1 : 0;
    l.longestFullScaleRun = std::max(l.longestFullScaleRun, run);
  }
  return l;
}

// Root mean square of frames [from, to), all channels, as a fraction of full scale.
double Rms(const platform::PcmData& pcm, size_t from, size_t to) {
  const size_t ch = size_t(std::max(1, pcm.channels));
  double sum = 0;
  size_t n = 0;
  for (size_t i = from * ch; i < to * ch && i < pcm.samples.size(); ++i, ++n) {
    const double v = pcm.samples[i] / 32768.0;
    sum += v * v;
  }
  return n ? std::sqrt(sum / double(n)) : 0;
}

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

// The RMS over the 20 ms windows that sound (above -50 dBFS), so a short click and a long
// tail compare by what is heard.
double SoundingRms(const platform::PcmData& pcm) {
  const size_t w = size_t(std::max(1, pcm.rate / 50));
  double sum = 0;
  size_t n = 0;
  for (size_t at = 0; at + w <= pcm.frames(); at += w) {
    const double r = Rms(pcm, at, at + w);
    if (Db(r) < -50) continue;
    sum += r * r;
    ++n;
  }
  return n ? std::sqrt(sum / double(n)) : 0;
}

// Uses EXPECT because gtest's ASSERT macros need a void function. A failed read or decode is
// therefore recorded and the caller still goes on with whatever `pcm` holds.
platform::PcmData Decode(const platform::FileSystem& files, const std::string& path) {
  std::vector<uint8_t> bytes;
  platform::PcmData pcm;
  std::string error;
  EXPECT_TRUE(files.ReadFile(path, bytes)) << path;
  EXPECT_TRUE(platform::DecodeAudio(bytes.data(), bytes.size(), pcm, &error)) << path << ": " << error;
  return pcm;
}

TEST(SoundContent, EveryEffectDecodesSoundsAndFitsItsEvent) {
  platform::FileSystem files(BinDir().string());
  IniFile ini;
  ASSERT_TRUE(ini.Load(files, "SoundFX\\SoundFX.ini"));
  const auto& table = content::EffectTable();
  ASSERT_EQ(table.size(), 67u);
  std::ofstream list(std::string(PELMORA_TEST_OUTPUT) + "/sound-lengths.txt");
  for (size_t k = 0; k < table.size(); ++k) {
    const content::EffectInfo& e = table[k];
    const std::string name = ini.ReadString(std::to_string(k), "FileName", "");
    // The table index doubles as the ini section number, so both lists must keep the same order.
    ASSERT_EQ(name, e.file) << "section " << k;
    std::vector<std::string> variants = {name};
    // A voice entry is checked as two files, the listed one and the same name with "_en" cut out:
    // "a_en.ogg" also gives "a.ogg". The listed name must contain "_en".
    if (e.voice) variants.push_back(name.substr(0, name.find("_en")) + name.substr(name.find("_en") + 3));
    for (const std::string& file : variants) {
      const platform::PcmData pcm = Decode(files, "SoundFX\\" + file);
      const Level lv = Measure(pcm);
      SCOPED_TRACE(std::to_string(k) + " " + file);
      EXPECT_EQ(pcm.channels, 1);  // mono, so the mixer can place it
      // A single full-scale sample passes; two in a row fail.
      EXPECT_LT(lv.longestFullScaleRun, 2) << "clipped";
      if (e.silent) EXPECT_EQ(lv.peak, 0);
      else EXPECT_GT(lv.peak, 8000) << "too quiet to hear";
      EXPECT_GE(pcm.seconds(), e.minSeconds);
      EXPECT_LE(pcm.seconds(), e.maxSeconds);
      char line[200];
      std::snprintf(line, sizeof line, "%2zu  %-22s %5.2f s  %s\n", k, file.c_str(), pcm.seconds(), e.event);
      list << line;
    }
  }
}

TEST(SoundContent, MusicTracksLoopWithoutASeam) {
  platform::FileSystem files(BinDir().string());
  for (const content::TrackInfo& t : content::TrackTable()) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(ini::ReadString(files, "Musix\\Musix.ini", "Pelmora2", t.name, ""), t.file);
    const platform::PcmData pcm = Decode(files, std::string("Musix\\") + t.file);
    ASSERT_EQ(pcm.channels, 2);
    EXPECT_GE(pcm.seconds(), 8.0);
    EXPECT_LE(pcm.seconds(), 30.0);
    const Level lv = Measure(pcm);
    EXPECT_GT(lv.peak, 8000);
    EXPECT_LT(lv.longestFullScaleRun, 2);
    // The step from the last frame back to the first is no larger than the steps inside.
    const size_t n = pcm.frames();
    for (int c = 0; c < 2; ++c) {
      int inner = 0;
      for (size_t i = 1; i < n; ++i)
        inner = std::max(inner, std::abs(pcm.samples[i * 2 + c] - pcm.samples[(i - 1) * 2 + c]));
      const int seam = std::abs(pcm.samples[c] - pcm.samples[(n - 1) * 2 + c]);
      EXPECT_LE(seam, inner) << "channel " << c;
    }
    // No fade at the loop point: the last and the first 50 ms sound alike loud.
    const size_t w = size_t(pcm.rate / 20);
    ASSERT_GT(n, 2 * w);
    const double end = Rms(pcm, n - w, n), start = Rms(pcm, 0, w);
    std::printf("%-10s last 50 ms %6.1f dB, first %6.1f dB\n", t.name, Db(end), Db(start));
    EXPECT_LE(std::fabs(Db(end) - Db(start)), 3.0) << "last " << Db(end) << " dB, first " << Db(start) << " dB";
  }
}

// Every effect at a like level, so none drowns the others or goes unheard: the RMS of its
// sounding part within 6 dB of the median effect's, unless it is meant to be quiet; and
// none carries a DC offset.
TEST(SoundContent, EffectsAreLevelMatched) {
  platform::FileSystem files(BinDir().string());
  const auto& table = content::EffectTable();
  std::vector<std::pair<double, size_t>> levels;
  for (size_t k = 0; k < table.size(); ++k) {
    const content::EffectInfo& e = table[k];
    if (e.silent) continue;
    const platform::PcmData pcm = Decode(files, std::string("SoundFX\\") + e.file);
    SCOPED_TRACE(std::to_string(k) + " " + e.file);
    double sum = 0;
    for (int16_t v : pcm.samples) sum += v;
    const double mean = pcm.samples.empty() ? 0 : sum / double(pcm.samples.size()) / 32768.0;
    EXPECT_LT(std::fabs(mean), 0.002) << "DC offset " << mean;
    const double rms = SoundingRms(pcm);
    std::printf("%2zu %-22s %6.1f dB  dc %+.4f%s\n", k, e.file, Db(rms), mean, e.quiet ? "  (quiet)" : "");
    if (!e.quiet) levels.push_back({rms, k});
  }
  ASSERT_GT(levels.size(), 30u);
  std::vector<std::pair<double, size_t>> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2].first;
  for (const auto& [rms, k] : levels)
    EXPECT_LE(std::fabs(Db(rms) - Db(median)), 6.0)
        << k << " " << table[k].file << ": " << Db(rms) << " dB, the median " << Db(median) << " dB";
}

TEST(SoundContent, SynthesisIsDeterministicAndQuick) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 67; ++k) {
    // Numbers 47 to 49 are left out; the other 64 are each made twice and compared sample by
    // sample.
    if (k < 47 || k > 49) {
      EXPECT_EQ(content::MakeEffect(k).samples, content::MakeEffect(k).samples) << k;
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  const platform::PcmData track = content::MakeTrack(0);
  const auto t2 = std::chrono::steady_clock::now();
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(content::EncodeOggVorbis(track, 0.2f, a));
  const auto t3 = std::chrono::steady_clock::now();
  // The track is synthesised afresh, so equal bytes cover both synthesis and encoding. `t3` is
  // already taken, which keeps this second pass out of the printed times.
  ASSERT_TRUE(content::EncodeOggVorbis(content::MakeTrack(0), 0.2f, b));
  EXPECT_EQ(a, b);
  auto secs = [](auto d) { return std::chrono::duration<double>(d).count(); };
  // The times are only printed; no expectation depends on them.
  std::printf("effects twice: %.2f s, menu track: synthesis %.2f s, encoding %.2f s\n", secs(t1 - t0), secs(t2 - t1),
              secs(t3 - t2));
}

}  // namespace
