#pragma once
#include <cstdint>
#include <vector>

// Texture sizing and the box filter that fills mip levels.

// The smallest power of two not below `v`, starting from `minimum` (a power of two).
int G2NextPow2(int v, int minimum = 1);
// Levels of a full chain: 1 + log2 of the larger dimension.
int G2FullMipCount(int width, int height);
// The next level of an RGBA8 image: each texel the rounded mean of the 2 x 2 (or 2 x 1)
// block above it.
std::vector<uint8_t> G2BoxDownsample(const std::vector<uint8_t>& rgba, int width, int height, int& outWidth,
                                     int& outHeight);
