#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio_decode.h"

// A small synthesizer for the game's effects and music: oscillators, filtered noise,
// envelopes and a formant "voice", all on float buffers and all deterministic (the same
// call always gives the same samples; noise comes from our own seeded generator).
namespace content::synth {

struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1u) {}
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float uniform() { return float(next() >> 8) / float(1u << 24); }  // 0..1
  float bipolar() { return uniform() * 2.0f - 1.0f; }              // -1..1
};

enum class Wave { Sine, Triangle, Saw, Square };

// Attack, hold, then exponential release to silence over `release` seconds.
struct Env {
  double attack = 0.005, hold = 0.0, release = 0.1;
  double at(double t) const;  // gain at t seconds from the start, 0 after the end
  double length() const { return attack + hold + release; }
};

struct Buffer {
  int rate = 22050;
  std::vector<float> s;  // mono
  explicit Buffer(double seconds, int r = 22050) : rate(r), s(size_t(seconds * r + 0.5), 0.0f) {}
  double seconds() const { return double(s.size()) / rate; }
};

float Osc(Wave w, double phase);  // phase in cycles

// A tone gliding exponentially from f0 to f1 over its envelope, with optional vibrato.
void Tone(Buffer& b, double start, double f0, double f1, Wave w, double amp, const Env& env,
          double vibratoHz = 0, double vibratoDepth = 0);
// Noise through a band (a resonant band-pass from `lowHz` to `highHz`; 0 = open end).
void Noise(Buffer& b, double start, double amp, const Env& env, double lowHz, double highHz, uint32_t seed);
// A noise whose band centre glides from f0 to f1 (whooshes, hisses).
void SweptNoise(Buffer& b, double start, double amp, const Env& env, double f0, double f1, double q, uint32_t seed);
// Random short clicks, `perSecond` on average (crackle, debris, chitter).
void Crackle(Buffer& b, double start, double seconds, double perSecond, double amp, double lowHz, uint32_t seed);
// A voiced sound: a pulse train at pitch f0 -> f1 through two formants (vowels), rough
// when `breath` > 0.
void Voice(Buffer& b, double start, double f0, double f1, double formant1, double formant2, double amp,
           const Env& env, double breath = 0.1, double vibratoHz = 5, uint32_t seed = 1);
// Amplitude modulation of a stretch by a pulse of `hz` (flutter, buzz, laughter).
void Pulse(Buffer& b, double start, double seconds, double hz, double depth);
// Filters over the whole buffer.
void LowPass(Buffer& b, double hz);
void HighPass(Buffer& b, double hz);
// A small room: a few feedback echoes under 60 ms.
void Room(Buffer& b, double amount);

// Peak-normalised to `peak` (well below full scale: nothing clips), with 3 ms fades so
// no effect starts or ends in a click, as 16-bit PCM.
platform::PcmData Finish(const Buffer& b, double peak = 0.8);

// The biquad band-pass used above, for the music's instruments.
struct BandPass {
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void set(double centreHz, double q, int rate);
  float run(float x);
};

}  // namespace content::synth
