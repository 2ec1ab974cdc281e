#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_result.h"

// The engine's own font file, "G2F " (little-endian): magic, version, zero-terminated face
// name, signed 32-bit size, signed 64-bit image byte count, width and height of each of
// the 256 glyphs, then an image file (PNG) with the glyphs in a 16 x 16 grid.
struct TG2FontFileData {
  static constexpr uint32_t kVersion0 = 0x10000;
  static constexpr uint32_t kVersion1 = 0x10001;

  uint32_t version = kVersion1;
  std::string face;
  int32_t size = 0;
  // Character c: width at [2c], height at [2c + 1], in pixels.
  std::array<uint8_t, 512> glyphSizes{};
  std::vector<uint8_t> image;  // the embedded image file, undecoded
};

// Parses a whole file held in memory. Fails on a wrong magic or version and on anything
// that would read past the end: the image's byte count must fit in what is left of the
// file (a damaged count must not turn into a huge allocation). Bytes after the image are
// ignored. `error` (optional) gets a short reason.
TG2Result G2ReadFontFile(const uint8_t* data, size_t size, TG2FontFileData& out, std::string* error = nullptr);

// The inverse; the face name must not contain a zero byte.
TG2Result G2WriteFontFile(const TG2FontFileData& in, std::vector<uint8_t>& out);
