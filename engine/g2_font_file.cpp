/*
 * Converts between the bytes of a font file and TG2FontFileData. Reading takes the fields in file
 * order through Reader, which refuses to go past the end, and collects them in a local object that
 * replaces the output last, so a failed read leaves the output as it was. Writing emits the same
 * fields in the same order, so the two functions have to change together.
 */
#include "engine/g2_font_file.h"

#include <cstring>

namespace {

// Bounds-checked little-endian reading over a byte span.
class Reader {
public:
  Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
  size_t Left() const { return m_Size - m_Pos; }
  bool Bytes(void* dst, size_t n) {
    // Comparing with what is left, instead of adding to the position, cannot overflow for a huge
    // n. A refused read does not move the position.
    if (n > Left()) return false;
    if (n) std::memcpy(dst, m_Data + m_Pos, n);
    m_Pos += n;
    return true;
  }
  bool U32(uint32_t& v) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    // Each byte is widened before its shift, so the top one cannot run into a sign bit. Bytes 00
    // 00 01 00 give 0x10000.
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  }
  bool I64(int64_t& v) {
    uint32_t lo, hi;
    if (!U32(lo) || !U32(hi)) return false;
    v = int64_t(uint64_t(lo) | uint64_t(hi) << 32);
    return true;
  }
  bool CString(std::string& s) {
    const void* end = m_Size > m_Pos ? std::memchr(m_Data + m_Pos, 0, Left()) : nullptr;
    // A name with no terminator before the end is an error.
    if (!end) return false;
    size_t n = static_cast<const uint8_t*>(end) - (m_Data + m_Pos);
    s.assign(reinterpret_cast<const char*>(m_Data + m_Pos), n);
    m_Pos += n + 1;
    return true;
  }

private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

TG2Result Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return grFail;
}

}  // namespace

TG2Result G2ReadFontFile(const uint8_t* data, size_t size, TG2FontFileData& out, std::string* error) {
  Reader r(data, size);
  char magic[4];
  if (!r.Bytes(magic, 4) || std::memcmp(magic, "G2F ", 4) != 0) return Fail(error, "not a G2F font");
  uint32_t version = 0;
  if (!r.U32(version)) return Fail(error, "truncated header");
  if (version != TG2FontFileData::kVersion0 && version != TG2FontFileData::kVersion1)
    return Fail(error, "unknown version");
  TG2FontFileData f;
  f.version = version;
  if (!r.CString(f.face)) return Fail(error, "truncated face name");
  uint32_t sizeBits = 0;
  if (!r.U32(sizeBits)) return Fail(error, "truncated size");
  f.size = int32_t(sizeBits);
  int64_t dataSize = 0;
  if (!r.I64(dataSize)) return Fail(error, "truncated image size");
  if (!r.Bytes(f.glyphSizes.data(), f.glyphSizes.size())) return Fail(error, "truncated glyph sizes");
  // The glyph sizes are already consumed, so Left() is the room for the image, and the read below
  // cannot fail. A count of zero is refused too.
  if (dataSize <= 0 || uint64_t(dataSize) > r.Left()) return Fail(error, "image size does not fit the file");
  f.image.resize(size_t(dataSize));
  r.Bytes(f.image.data(), f.image.size());
  out = std::move(f);
  return grOk;
}

TG2Result G2WriteFontFile(const TG2FontFileData& in, std::vector<uint8_t>& out) {
  // Readers end the name at the first zero byte, so one inside it would shift the fields after it.
  if (in.face.find('\0') != std::string::npos) return grInvalidCall;
  out.clear();
  // The 21 bytes are magic 4, version 4, name terminator 1, size 4 and image count 8.
  out.reserve(21 + in.face.size() + 512 + in.image.size());
  out.insert(out.end(), {'G', '2', 'F', ' '});
  PutU32(out, in.version);
  out.insert(out.end(), in.face.begin(), in.face.end());
  out.push_back(0);
  PutU32(out, uint32_t(in.size));
  uint64_t n = in.image.size();
  PutU32(out, uint32_t(n));
  PutU32(out, uint32_t(n >> 32));
  out.insert(out.end(), in.glyphSizes.begin(), in.glyphSizes.end());
  out.insert(out.end(), in.image.begin(), in.image.end());
  return grOk;
}
