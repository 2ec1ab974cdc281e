// The eight music tracks: short loops composed from a chord progression per track, with a
// bass, a pad, an arpeggio, a lead line and hand percussion. Everything that rings past the
// end of the loop is folded back onto its start, so the loop plays on without a seam.
#include <algorithm>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/ini_files.h"
#include "tools/content/sounds.h"
#include "tools/content/sounds_synth.h"

namespace content {
namespace {

using namespace synth;
constexpr int kRate = 22050;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Song {
  const char* name;
  const char* file;
  double bpm;
  int root;                      // MIDI note of the key
  std::vector<int> scale;        // semitones above the root
  std::vector<int> progression;  // scale degree of each bar's chord
  int arp;                       // arpeggio notes per beat (0: none)
  int drums;                     // 0 none, 1 hand drums, 2 driving, 3 sparse
  bool lead;
  Wave leadWave;
  double padLevel;
  uint32_t seed;
};

const std::vector<Song>& Songs() {
  static const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10}, kMajor = {0, 2, 4, 5, 7, 9, 11},
                                kHijaz = {0, 1, 4, 5, 7, 8, 10}, kDorian = {0, 2, 3, 5, 7, 9, 10},
                                kHarmonic = {0, 2, 3, 5, 7, 8, 11};
  static const std::vector<Song> kSongs = {
      // Menu: dusky and curious, an explorer's theme at walking pace.
      {"Menu", "Menu.ogg", 88, 57, kMinor, {0, 5, 3, 4, 0, 5, 6, 4}, 2, 1, true, Wave::Triangle, 0.5, 11},
      // Scores: bright and proud.
      {"Highscore", "Highscore.ogg", 112, 60, kMajor, {0, 4, 5, 3, 0, 4, 3, 4}, 2, 2, true, Wave::Square, 0.4, 12},
      // Game over: slow and falling.
      {"GameOver", "GameOver.ogg", 66, 62, kMinor, {0, 3, 5, 4}, 0, 0, true, Wave::Sine, 0.7, 13},
      // Level tracks: desert heat, stone halls, dripping caves, a chase, a dark temple.
      {"Level1", "Level1.ogg", 96, 52, kHijaz, {0, 0, 1, 0, 0, 6, 1, 0}, 0, 1, true, Wave::Triangle, 0.4, 14},
      {"Level2", "Level2.ogg", 100, 55, kDorian, {0, 3, 0, 6, 0, 3, 4, 6}, 2, 1, true, Wave::Saw, 0.35, 15},
      {"Level3", "Level3.ogg", 76, 61, kMinor, {0, 5, 2, 6}, 1, 3, false, Wave::Sine, 0.6, 16},
      {"Level4", "Level4.ogg", 126, 59, kHarmonic, {0, 0, 5, 4, 0, 0, 3, 4}, 2, 2, true, Wave::Square, 0.3, 17},
      {"Level5", "Level5.ogg", 84, 53, kHarmonic, {0, 5, 3, 4}, 1, 3, true, Wave::Triangle, 0.5, 18},
  };
  return kSongs;
}

struct Stereo {
  std::vector<float> l, r;
  size_t loop;  // frames of one loop; the rest is tail to fold back
};

// Adds a mono note buffer at `start` seconds with a pan of -1 (left) .. 1 (right).
void Mix(Stereo& out, const Buffer& note, double start, double pan, double gain) {
  const size_t i0 = size_t(start * kRate + 0.5);
  const double gl = gain * std::sqrt(0.5 * (1 - pan)), gr = gain * std::sqrt(0.5 * (1 + pan));
  for (size_t i = 0; i < note.s.size(); ++i) {
    const size_t j = i0 + i;
    if (j >= out.l.size()) break;
    out.l[j] += float(gl * note.s[i]);
    out.r[j] += float(gr * note.s[i]);
  }
}

// The degree's note within the scale, octaves carried.
int ScaleNote(const Song& s, int degree) {
  const int n = int(s.scale.size());
  const int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
  return s.root + 12 * oct + s.scale[size_t(degree - oct * n)];
}

void Pad(Stereo& out, double start, double len, double freq, double level) {
  // Held to the bar line and released over the next bar's start, so the chords join
  // without a dip, and the last bar rings on into the loop's first (folded back).
  Buffer b(len + 0.6, kRate);
  const Env env{len * 0.3, len * 0.7, 0.6};
  Tone(b, 0, freq, freq, Wave::Saw, 0.3, env, 0.3, 0.003);
  Tone(b, 0, freq * 1.006, freq * 1.006, Wave::Saw, 0.3, env, 0.25, 0.003);
  LowPass(b, 900);
  Mix(out, b, start, 0, level);
}

void Pluck(Stereo& out, double start, double freq, double pan, double gain, double decay) {
  Buffer b(decay + 0.02, kRate);
  Tone(b, 0, freq, freq, Wave::Triangle, 0.5, Env{0.003, 0, decay});
  Tone(b, 0, freq * 2, freq * 2, Wave::Sine, 0.15, Env{0.002, 0, decay * 0.4});
  Mix(out, b, start, pan, gain);
}

void Bass(Stereo& out, double start, double len, double freq) {
  Buffer b(len + 0.05, kRate);
  Tone(b, 0, freq, freq, Wave::Triangle, 0.6, Env{0.01, len * 0.5, len * 0.5});
  Tone(b, 0, freq, freq, Wave::Sine, 0.5, Env{0.01, len * 0.5, len * 0.5});
  Mix(out, b, start, 0, 0.6);
}

void Lead(Stereo& out, double start, double len, double freq, Wave w) {
  Buffer b(len + 0.3, kRate);
  Tone(b, 0, freq, freq, w, w == Wave::Square ? 0.25 : 0.45, Env{0.04, len * 0.6, len * 0.4 + 0.2}, 5.5, 0.006);
  Noise(b, 0, 0.04, Env{0.04, len * 0.5, 0.1}, 1500, 6000, uint32_t(freq));
  LowPass(b, 3500);
  Mix(out, b, start, 0.15, 0.5);
}

void Drum(Stereo& out, double start, int kind, uint32_t seed) {
  Buffer b(0.35, kRate);
  switch (kind) {
    case 0:  // low hand drum / kick
      Tone(b, 0, 110, 55, Wave::Sine, 0.9, Env{0.002, 0.01, 0.25});
      Noise(b, 0, 0.15, Env{0.001, 0.002, 0.02}, 0, 2000, seed);
      Mix(out, b, start, -0.1, 0.6);
      break;
    case 1:  // high hand drum
      Tone(b, 0, 240, 170, Wave::Sine, 0.6, Env{0.002, 0.005, 0.12});
      Noise(b, 0, 0.25, Env{0.001, 0.003, 0.04}, 800, 5000, seed);
      Mix(out, b, start, 0.3, 0.45);
      break;
    default:  // shaker
      Noise(b, 0, 0.35, Env{0.01, 0.01, 0.05}, 5000, 0, seed);
      Mix(out, b, start, -0.35, 0.25);
      break;
  }
}

platform::PcmData Render(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const int bars = int(s.progression.size());
  const double loopSeconds = bars * 4 * beat;
  Stereo out;
  out.loop = size_t(loopSeconds * kRate + 0.5);
  out.l.assign(out.loop + size_t(3 * kRate), 0.0f);
  out.r = out.l;
  Rng rng(s.seed);
  int melodyDegree = 7;
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = bar * 4 * beat;
    const int chord = s.progression[size_t(bar)];
    const int triad[3] = {ScaleNote(s, chord), ScaleNote(s, chord + 2), ScaleNote(s, chord + 4)};
    for (int n : triad) Pad(out, t0, 4 * beat, Midi(n), s.padLevel * 0.4);
    // Bass: root on the bar, fifth or root again on beat three.
    Bass(out, t0, 1.8 * beat, Midi(triad[0] - 24));
    Bass(out, t0 + 2 * beat, 1.8 * beat, Midi((bar % 2 ? triad[2] : triad[0]) - 24));
    if (s.arp > 0) {
      const int steps = 4 * s.arp;
      for (int i = 0; i < steps; ++i) {
        const int note = triad[size_t(i % 3)] + 12 * ((i / 3) % 2);
        Pluck(out, t0 + i * beat / s.arp, Midi(note), i % 2 ? 0.5 : -0.5, 0.22, 0.35);
      }
    }
    if (s.lead) {
      // A walking melody: steps within the scale, leaning on chord tones at bar starts.
      double t = t0;
      while (t < t0 + 4 * beat - 1e-6) {
        const double len = beat * (rng.uniform() < 0.35 ? 2 : (rng.uniform() < 0.5 ? 1 : 0.5));
        if (t == t0) melodyDegree = chord + 7 + 2 * int(rng.next() % 3);
        else melodyDegree += int(rng.next() % 5) - 2;
        melodyDegree = std::clamp(melodyDegree, 5, 14);
        if (rng.uniform() > 0.15) Lead(out, t, std::min(len, t0 + 4 * beat - t), Midi(ScaleNote(s, melodyDegree)), s.leadWave);
        t += len;
      }
    }
    for (int b8 = 0; b8 < 8; ++b8) {  // eighth notes
      const double t = t0 + b8 * beat / 2;
      const uint32_t seed = s.seed * 100 + uint32_t(bar * 8 + b8);
      switch (s.drums) {
        case 1:
          if (b8 == 0 || b8 == 3 || b8 == 6) Drum(out, t, 0, seed);
          if (b8 == 2 || b8 == 5 || b8 == 7) Drum(out, t, 1, seed);
          Drum(out, t, 2, seed);
          break;
        case 2:
          if (b8 % 2 == 0) Drum(out, t, 0, seed);
          if (b8 == 2 || b8 == 6) Drum(out, t, 1, seed);
          Drum(out, t, 2, seed);
          break;
        case 3:
          if (b8 == 0) Drum(out, t, 0, seed);
          if (b8 == 5 && bar % 2) Drum(out, t, 1, seed);
          break;
        default:
          break;
      }
    }
  }
  // Fold the tail onto the start: the loop's end now rings on into its beginning.
  for (size_t i = out.loop; i < out.l.size(); ++i) {
    out.l[i - out.loop] += out.l[i];
    out.r[i - out.loop] += out.r[i];
  }
  // Where the loop restarts, the music must not change level: a downbeat right after a
  // quiet moment is heard as a gap every time round. The loop is periodic now, so any
  // point may be its start; take the one in the last bar (or, failing that, anywhere)
  // where the 50 ms before and after sound most alike.
  {
    const size_t n = out.loop, w = size_t(kRate / 20), stepFrames = size_t(kRate / 200);
    auto level = [&](size_t from) {  // RMS in dB of frames [from, from + w), wrapping
      double sum = 0;
      for (size_t i = 0; i < w; ++i) {
        const size_t j = (from + i) % n;
        sum += double(out.l[j]) * out.l[j] + double(out.r[j]) * out.r[j];
      }
      return 10 * std::log10(std::max(sum / double(2 * w), 1e-18));
    };
    const size_t lastBar = n - std::min(n, size_t(4 * beat * kRate));
    size_t best = 0;
    double bestDiff = 1e9;
    for (size_t o = n; o > stepFrames; o -= stepFrames) {
      const double d = std::fabs(level(o - w) - level(o % n));
      const bool inLastBar = o >= lastBar;
      if (d < bestDiff - (inLastBar ? 0.0 : 1.0)) bestDiff = d, best = o % n;
      if (o < lastBar && bestDiff < 1.0) break;
    }
    std::rotate(out.l.begin(), out.l.begin() + long(best), out.l.begin() + long(n));
    std::rotate(out.r.begin(), out.r.begin() + long(best), out.r.begin() + long(n));
  }
  float top = 0;
  for (size_t i = 0; i < out.loop; ++i) top = std::max({top, std::fabs(out.l[i]), std::fabs(out.r[i])});
  const double gain = top > 0 ? 0.7 / top : 0;
  platform::PcmData pcm;
  pcm.channels = 2;
  pcm.rate = kRate;
  pcm.samples.resize(out.loop * 2);
  for (size_t i = 0; i < out.loop; ++i) {
    pcm.samples[2 * i] = int16_t(std::lround(out.l[i] * gain * 32767));
    pcm.samples[2 * i + 1] = int16_t(std::lround(out.r[i] * gain * 32767));
  }
  return pcm;
}

}  // namespace

const std::vector<TrackInfo>& TrackTable() {
  static const std::vector<TrackInfo> kTracks = [] {
    std::vector<TrackInfo> t;
    for (const Song& s : Songs()) t.push_back({s.name, s.file});
    return t;
  }();
  return kTracks;
}

platform::PcmData MakeTrack(int index) { return Render(Songs()[size_t(index)]); }

std::string MusixIni() {
  IniSection section{"Pelmora2", {}};
  for (const TrackInfo& t : TrackTable()) section.keys.push_back({t.name, t.file});
  return FormatIni({section});
}

void WriteMusic(ContentTree& tree) {
  for (size_t i = 0; i < TrackTable().size(); ++i) {
    std::vector<uint8_t> ogg;
    if (!EncodeOggVorbis(MakeTrack(int(i)), 0.2f, ogg)) {
      tree.Fail(std::string("cannot encode ") + TrackTable()[i].file);
      continue;
    }
    tree.WriteBytes(std::string("Musix\\") + TrackTable()[i].file, ogg);
  }
  tree.WriteText("Musix\\Musix.ini", MusixIni());
}

}  // namespace content
