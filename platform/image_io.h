#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Plain 8-bit RGBA images in memory, top row first, and the PNG/JPEG codecs the game
// and its tools need. Decoders report failure with a reason instead of throwing.
namespace platform {

struct ImageRGBA {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, row 0 at the top
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

// PNG or JPEG by content (not by name). On failure returns false and sets `error`.
bool DecodeImage(const uint8_t* data, size_t size, ImageRGBA& out, std::string* error = nullptr);

// Deterministic encoders: the same pixels always give the same bytes.
bool EncodePNG(const ImageRGBA& img, std::vector<uint8_t>& out);
bool EncodeJPEG(const ImageRGBA& img, int quality, std::vector<uint8_t>& out);

// Convenience for tests and tools: encode and write atomically to a native path.
bool WritePNGFile(const std::string& nativePath, const ImageRGBA& img);

}  // namespace platform
