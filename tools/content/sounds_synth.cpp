/*
 * Generates sound by adding oscillators and filtered noise into one mono float buffer, then turns
 * that buffer into 16-bit samples. The sources shape their loudness with an envelope and add to
 * what the buffer already holds, so layers can overlap and their sum can pass 1. The filters, the
 * pulse and the room rewrite the buffer in place and affect only what was added before them, so
 * the order of calls is part of the sound. Sources stop at the end of the buffer, which must
 * therefore be long enough for the last tail.
 */
#include "tools/content/sounds_synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {
namespace {
constexpr double kPi = 3.14159265358979323846;

size_t Index(const Buffer& b, double t) { return size_t(std::max(0.0, t) * b.rate + 0.5); }

// One-pole low-pass coefficient for a cut-off.
double OnePole(double hz, int rate) { return 1.0 - std::exp(-2.0 * kPi * hz / rate); }
}  // namespace

// Takes each phase's length off t in turn, so every later test counts from the start of its own
// phase. The strict comparisons allow an attack or release of 0 without dividing by it. With the
// default times, t = 0.055 is halfway through the release and gives exp(-3.45) * 0.5, about 0.016.
double Env::at(double t) const {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  if (t >= release) return 0;
  // Exponential fall that reaches exactly zero at the end (-60 dB curve, then a ramp).
  const double x = t / release;
  return std::exp(-6.9 * x) * (1.0 - x);
}

float Osc(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return float(std::sin(2 * kPi * p));
    case Wave::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw: return float(2 * p - 1);
    case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;
  }
  return 0;
}

void Tone(Buffer& b, double start, double f0, double f1, Wave w, double amp, const Env& env, double vibratoHz,
          double vibratoDepth) {
  const size_t i0 = Index(b, start);
  const size_t n = size_t(env.length() * b.rate);
  double phase = 0;
  for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
    const double t = double(i) / b.rate;
    double f = f0;
    // Equal times multiply the pitch by equal factors, so a glide from 400 to 100 Hz passes 200 Hz
    // halfway. Both pitches must be above zero.
    if (f1 != f0) f *= std::pow(f1 / f0, std::min(1.0, t / std::max(env.length(), 1e-6)));
    if (vibratoHz > 0) f *= 1.0 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
    // Summing the phase keeps the wave continuous while f changes; f * t would give the wrong
    // pitch during a glide.
    phase += f / b.rate;
    b.s[i0 + i] += float(amp * env.at(t) * Osc(w, phase));
  }
}

void BandPass::set(double centreHz, double q, int rate) {
  // The cap keeps the centre below half the sample rate. Only coefficients change here, not the
  // sample history, so the centre can move while sound is running through.
  const double w = 2 * kPi * std::min(centreHz, rate * 0.45) / rate;
  const double alpha = std::sin(w) / (2 * std::max(q, 0.1));
  const double a0 = 1 + alpha;
  b0 = alpha / a0;
  b2 = -alpha / a0;
  a1 = -2 * std::cos(w) / a0;
  a2 = (1 - alpha) / a0;
}

float BandPass::run(float x) {
  const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return float(y);
}

void Noise(Buffer& b, double start, double amp, const Env& env, double lowHz, double highHz, uint32_t seed) {
  Rng rng(seed);
  const size_t i0 = Index(b, start);
  const size_t n = size_t(env.length() * b.rate);
  // A coefficient of 1 makes both poles copy their input, which leaves the upper end open.
  const double lo = highHz > 0 ? OnePole(highHz, b.rate) : 1.0;
  const double hi = lowHz > 0 ? OnePole(lowHz, b.rate) : 0.0;
  double l1 = 0, l2 = 0, h = 0;
  for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
    const double x = rng.bipolar();
    l1 += lo * (x - l1);  // two poles below the upper edge
    l2 += lo * (l1 - l2);
    h += hi * (l2 - h);    // and the part below the lower edge taken away
    const double y = l2 - (lowHz > 0 ? h : 0.0);
    b.s[i0 + i] += float(amp * env.at(double(i) / b.rate) * y);
  }
}

void SweptNoise(Buffer& b, double start, double amp, const Env& env, double f0, double f1, double q, uint32_t seed) {
  Rng rng(seed);
  BandPass bp;
  const size_t i0 = Index(b, start);
  const size_t n = size_t(env.length() * b.rate);
  for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
    const double t = double(i) / b.rate;
    if (i % 32 == 0) bp.set(f0 * std::pow(f1 / f0, t / env.length()), q, b.rate);
    // A narrower band passes less noise power, roughly as 1/q, so sqrt(q) evens out the level.
    b.s[i0 + i] += float(amp * env.at(t) * bp.run(rng.bipolar()) * std::sqrt(q));
  }
}

void Crackle(Buffer& b, double start, double seconds, double perSecond, double amp, double lowHz, uint32_t seed) {
  Rng rng(seed);
  const int count = int(seconds * perSecond);
  for (int c = 0; c < count; ++c) {
    const double at = start + rng.uniform() * seconds;
    const double a = amp * (0.3 + 0.7 * rng.uniform());
    Noise(b, at, a, Env{0.0005, 0.001, 0.004 + 0.01 * rng.uniform()}, lowHz, 0, rng.next());
  }
}

void Voice(Buffer& b, double start, double f0, double f1, double formant1, double formant2, double amp, const Env& env,
           double breath, double vibratoHz, uint32_t seed) {
  Rng rng(seed);
  BandPass p1, p2;
  p1.set(formant1, 6, b.rate);
  p2.set(formant2, 8, b.rate);
  const size_t i0 = Index(b, start);
  const size_t n = size_t(env.length() * b.rate);
  double phase = 0;
  for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
    const double t = double(i) / b.rate;
    double f = f0 * std::pow(f1 / f0, t / env.length());
    f *= 1.0 + 0.02 * std::sin(2 * kPi * vibratoHz * t);
    phase += f / b.rate;
    const double src = Osc(Wave::Saw, phase) + breath * rng.bipolar();
    const double y = p1.run(float(src)) * 1.0 + p2.run(float(src)) * 0.6;
    b.s[i0 + i] += float(amp * env.at(t) * y * 3.0);
  }
}

void Pulse(Buffer& b, double start, double seconds, double hz, double depth) {
  const size_t i0 = Index(b, start);
  const size_t n = size_t(seconds * b.rate);
  for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
    const double t = double(i) / b.rate;
    // m runs from 0 to 1, so a depth of 0.6 swings the gain between 0.4 and 1.
    const double m = 0.5 + 0.5 * std::sin(2 * kPi * hz * t);
    b.s[i0 + i] *= float(1.0 - depth + depth * m);
  }
}

void LowPass(Buffer& b, double hz) {
  const double a = OnePole(hz, b.rate);
  double y = 0;
  for (float& x : b.s) x = float(y += a * (x - y));
}

void HighPass(Buffer& b, double hz) {
  const double a = OnePole(hz, b.rate);
  double low = 0;
  for (float& x : b.s) {
    low += a * (x - low);
    x = float(x - low);
  }
}

// Each echo is taken from the dry copy, so echoes do not echo again. An amount of 0.25 gives gains
// of 0.25, 0.15, 0.09 and 0.054. The buffer does not grow, so it needs silence at its end for the
// echoes to ring out.
void Room(Buffer& b, double amount) {
  static constexpr double kDelays[] = {0.013, 0.027, 0.041, 0.057};
  std::vector<float> dry = b.s;
  for (size_t k = 0; k < 4; ++k) {
    const size_t d = size_t(kDelays[k] * b.rate);
    const double g = amount * std::pow(0.6, double(k));
    for (size_t i = d; i < b.s.size(); ++i) b.s[i] += float(g * dry[i - d]);
  }
}

platform::PcmData Finish(const Buffer& b, double peak) {
  float top = 0;
  for (float x : b.s) top = std::max(top, std::fabs(x));
  // A silent or empty buffer gets gain 0 instead of a division by zero.
  const double gain = top > 0 ? peak / top : 0.0;
  const size_t fade = size_t(0.003 * b.rate);
  platform::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = b.rate;
  pcm.samples.resize(b.s.size());
  for (size_t i = 0; i < b.s.size(); ++i) {
    double g = gain;
    if (i < fade) g *= double(i) / fade;
    // The extra 1 brings the very last sample to exactly zero, as the first one is.
    if (b.s.size() - i <= fade) g *= double(b.s.size() - i - 1) / fade;
    pcm.samples[i] = int16_t(std::lround(std::clamp(b.s[i] * g, -1.0, 1.0) * 32767.0));
  }
  return pcm;
}

}  // namespace content::synth
