/*
 * Unpacks one raw deflate block in a single zlib call, after priming the window with optional
 * history that back-references may reach into. Once init succeeds, each exit path releases the
 * zlib state.
 */
#include "platform/inflate.h"

#include <zlib.h>

namespace platform {

bool InflateRaw(const uint8_t* src, size_t srcSize, const uint8_t* dict, size_t dictSize, uint8_t* dst,
                size_t dstCapacity, size_t* produced, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (produced) *produced = 0;
  if (srcSize > UINT32_MAX || dstCapacity > UINT32_MAX || dictSize > UINT32_MAX) return fail("block too large");
  z_stream zs{};
  // Negative window bits select raw deflate, with no header or checksum expected.
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return fail("inflate init failed");
  if (dictSize > 0) {
    // The window holds 32 KiB; only the tail of a longer history can be referenced.
    if (dictSize > 32768) {
      // For example, a 40000-byte history is advanced by 7232, leaving its last 32768 bytes.
      dict += dictSize - 32768;
      dictSize = 32768;
    }
    if (inflateSetDictionary(&zs, dict, uInt(dictSize)) != Z_OK) {
      inflateEnd(&zs);
      return fail("bad dictionary");
    }
  }
  zs.next_in = const_cast<Bytef*>(src);
  zs.avail_in = uInt(srcSize);
  zs.next_out = dst;
  zs.avail_out = uInt(dstCapacity);
  int rc = inflate(&zs, Z_FINISH);
  // Taken before rc is judged, so a failed call still reports its partial output.
  size_t out = dstCapacity - zs.avail_out;
  inflateEnd(&zs);
  if (produced) *produced = out;
  if (rc == Z_STREAM_END) return true;
  if (rc == Z_BUF_ERROR && zs.avail_out == 0) return fail("block larger than declared");
  if (rc == Z_BUF_ERROR) return fail("truncated compressed block");
  return fail("corrupt compressed data");
}

}  // namespace platform
