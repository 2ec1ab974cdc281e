/*
 * Integer helpers that size power-of-two textures and halve RGBA8 images for their mip chains.
 */
#include "engine/g2_texture_filter.h"

#include <algorithm>

// With the default minimum 100 gives 128, and 128 stays 128. The bound of 1 << 30 keeps the shift
// from overflowing an int.
int G2NextPow2(int v, int minimum) {
  int p = std::max(1, minimum);
  while (p < v && p < (1 << 30)) p <<= 1;
  return p;
}

int G2FullMipCount(int width, int height) {
  int m = std::max(width, height), n = 1;
  while ((m >> n) > 0) ++n;
  return n;
}

std::vector<uint8_t> G2BoxDownsample(const std::vector<uint8_t>& src, int w, int h, int& ow, int& oh) {
  ow = std::max(1, w / 2);
  oh = std::max(1, h / 2);
  std::vector<uint8_t> dst(size_t(ow) * oh * 4);
  // A side already 1 texel long is not halved, so one sample is taken along it and nothing is read
  // past the edge.
  int sx = w > 1 ? 2 : 1, sy = h > 1 ? 2 : 1;
  int n = sx * sy;
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < sy; ++dy)
          for (int dx = 0; dx < sx; ++dx)
            sum += src[(size_t(y * sy + dy) * w + size_t(x * sx + dx)) * 4 + size_t(c)];
        // Adding half the divisor rounds to nearest: four samples summing to 10 give (10 + 2) / 4
        // = 3.
        dst[(size_t(y) * ow + x) * 4 + size_t(c)] = uint8_t((sum + n / 2) / n);
      }
    }
  }
  return dst;
}
