/*
 * Converts between PNG or JPEG bytes and RGBA pixels through stb. Decoding reads the header first,
 * so the dimensions are checked before the pixels are unpacked, then copies stb's buffer into the
 * caller's image. Both encoders collect their output through one append callback, and the file
 * writer finishes encoding in memory before it touches the disk.
 */
#include "platform/image_io.h"

#include <cstring>

#include "platform/file_system.h"

#define STBI_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

namespace platform {

bool DecodeImage(const uint8_t* data, size_t size, ImageRGBA& out, std::string* error) {
  out = ImageRGBA{};
  // stb takes the length as an int, so a size above 2^31 - 1 would not survive the casts below.
  if (!data || size == 0 || size > 0x7fffffff) {
    if (error) *error = "empty or oversized image data";
    return false;
  }
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
    return false;
  }
  // Bound the allocation by what a texture could ever hold.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    if (error) *error = "image size out of range";
    return false;
  }
  // The final 4 forces RGBA output whatever the file stores; comp still receives the file's own
  // channel count.
  stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
  if (!px) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "decode failed";
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(px, px + size_t(w) * h * 4);
  stbi_image_free(px);
  return true;
}

// stb may deliver the output in several consecutive pieces, so each must be appended.
static void AppendBytes(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  v->insert(v->end(), p, p + size);
}

bool EncodePNG(const ImageRGBA& img, std::vector<uint8_t>& out) {
  out.clear();
  if (img.empty()) return false;
  return stbi_write_png_to_func(AppendBytes, &out, img.width, img.height, 4, img.pixels.data(),
                                img.width * 4) != 0;
}

// JPEG carries no alpha, so the fourth channel is dropped.
bool EncodeJPEG(const ImageRGBA& img, int quality, std::vector<uint8_t>& out) {
  out.clear();
  if (img.empty()) return false;
  return stbi_write_jpg_to_func(AppendBytes, &out, img.width, img.height, 4, img.pixels.data(),
                                quality) != 0;
}

bool WritePNGFile(const std::string& nativePath, const ImageRGBA& img) {
  std::vector<uint8_t> bytes;
  if (!EncodePNG(img, bytes)) return false;
  return WriteFileAtomicNative(nativePath, bytes.data(), bytes.size());
}

}  // namespace platform
