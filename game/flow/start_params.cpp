/*
 * Turns the stored settings into values the device can start with, falling back or clamping where
 * a setting does not fit.
 */
#include "game/flow/start_params.h"

#include <algorithm>
#include <charconv>

#include "game/core/settings.h"

namespace {

bool ToInt(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  // The whole text must be a number: " 1024 " passes, "1024px" and an empty text fail.
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

}  // namespace

StartParams start_params(const Settings& s, const std::vector<int>& offeredSamples) {
  StartParams p;
  const std::string& res = s.Resolution;
  const size_t at = res.find('x');
  std::string w = res.substr(0, at), h = at == std::string::npos ? "" : res.substr(at + 1);
  // "1024" without an "x" is thus read as 1024 x 768. If either part fails the test below, both
  // defaults of StartParams stay.
  if (h.empty()) h = "768";
  int wi = 0, hi = 0;
  if (ToInt(w, wi) && ToInt(h, hi) && wi > 0 && hi > 0 && wi <= 16384 && hi <= 16384) {
    p.width = wi;
    p.height = hi;
  }
  p.fullscreen = s.Fullscreen;
  switch (bpp_to_format(s.bpp)) {
    case BackBufferFormat::A8R8G8B8: p.format = fmtA8R8G8B8; break;
    case BackBufferFormat::X8R8G8B8: p.format = fmtX8R8G8B8; break;
    default: p.format = fmtR5G6B5; break;
  }
  if (s.Antialiasing > 0) {
    // The setting counts from 1, with 0 for off. With offered samples {2, 4}, setting 2 gives 4
    // samples; setting 3 is past the end, so it also gives 4 and is marked as clamped.
    const size_t want = size_t(s.Antialiasing - 1);
    if (offeredSamples.empty()) {
      p.antialiasingClamped = true;
    } else {
      p.antialiasingClamped = want >= offeredSamples.size();
      p.antialiasing = true;
      p.samples = offeredSamples[std::min(want, offeredSamples.size() - 1)];
    }
  }
  return p;
}

bool clamp_resolution(int& width, int& height, int deskW, int deskH) {
  constexpr int kMinW = 640, kMinH = 480;
  // A desktop size of 0 sets no upper limit. The maximum is never below the minimum, which
  // std::clamp requires.
  const int maxW = deskW > 0 ? std::max(deskW, kMinW) : std::max(width, kMinW);
  const int maxH = deskH > 0 ? std::max(deskH, kMinH) : std::max(height, kMinH);
  const int w = std::clamp(width, kMinW, maxW), h = std::clamp(height, kMinH, maxH);
  const bool changed = w != width || h != height;
  width = w;
  height = h;
  return changed;
}

// The result lies between 2 and 8: with 8 device lights, a setting of 0 gives 2, 5 gives 5 and 12
// gives 8.
int32_t clamp_lightcount(int32_t setting, int32_t deviceLights) {
  int32_t n = std::min(setting, deviceLights);
  if (n <= 2) return 2;
  if (n > 7) return 8;
  return n;
}
