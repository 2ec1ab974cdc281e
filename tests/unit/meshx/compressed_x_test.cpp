/*
 * Checks that compressed .x files load like their plain form and that damaged ones are refused
 * with a fitting reason. A generated text mesh is packed block by block with zlib. A helper first
 * shows that the second block cannot be inflated alone, so that comparing both loads really covers
 * the history carried between blocks. The damage test alters chosen bytes of the packed form, so
 * its offsets rest on the layout the packer writes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "meshx_support.h"

using namespace meshx_test;

namespace {

// A text mesh of a few hundred kilobytes: a grid strip with normals and texture
// coordinates, so every part of the geometry crosses several 32 KiB blocks.
std::string BigTextMesh(int columns) {
  // Column c owns vertices 2c and 2c+1, so quad c joins 2c, 2c+1, 2c+3 and 2c+2. With 2500 columns
  // that is 5002 vertices and 2500 quads, or 5000 triangles.
  std::ostringstream s;
  s << "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n";
  s << " Mesh Strip {\n  " << (columns + 1) * 2 << ";\n";
  for (int c = 0; c <= columns; ++c)
    for (int r = 0; r < 2; ++r)
      s << "  " << c * 0.125f << ";" << r * 0.5f << ";" << (c % 7) * 0.01f << ";" << (c == columns && r == 1 ? ";" : ",") << "\n";
  s << "  " << columns << ";\n";
  for (int c = 0; c < columns; ++c)
    s << "  4;" << c * 2 << "," << c * 2 + 1 << "," << c * 2 + 3 << "," << c * 2 + 2 << ";" << (c + 1 == columns ? ";" : ",") << "\n";
  s << "  MeshNormals { 1; 0;0;-1;; " << columns << ";\n";
  for (int c = 0; c < columns; ++c) s << "   4;0,0,0,0;" << (c + 1 == columns ? ";" : ",") << "\n";
  s << "  }\n  MeshTextureCoords { " << (columns + 1) * 2 << ";\n";
  for (int c = 0; c <= columns; ++c)
    for (int r = 0; r < 2; ++r)
      s << "   " << float(c) / float(columns) << ";" << float(r) << ";" << (c == columns && r == 1 ? ";" : ",") << "\n";
  s << "  }\n }\n}\n";
  return s.str();
}

// MSZIP as the format's writers make it: the whole inflated size, then blocks of at
// most 32 KiB, each a raw deflate stream primed with the 32 KiB before it.
std::string Compress(const std::string& plain, const char* format) {
  // These 16 header bytes stay uncompressed, but the total that follows counts them too.
  std::string out = std::string("xof 0303") + format + "0032";
  const uint32_t total = uint32_t(plain.size());
  for (int i = 0; i < 4; ++i) out += char((total >> (8 * i)) & 0xff);
  const std::string body = plain.substr(16);
  for (size_t at = 0; at < body.size(); at += 32768) {
    const size_t n = std::min<size_t>(32768, body.size() - at);
    z_stream z{};
    // Negative window bits make zlib write raw deflate data, with no header or checksum. The
    // window is 2^15 bytes, the same as the block size.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    if (at > 0) {
      const size_t history = std::min<size_t>(at, 32768);
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(body.data() + at - history), uInt(history));
    }
    // deflateBound gives enough room to finish in a single call, which the Z_STREAM_END check
    // below relies on.
    std::string packed(deflateBound(&z, uLong(n)), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
    z.avail_in = uInt(n);
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    packed.resize(z.total_out);
    deflateEnd(&z);
    // The stored size includes the two bytes of "CK", so adding it to the end of the two size
    // fields leads to the next block.
    const uint16_t stored = uint16_t(packed.size() + 2);
    out += char(n & 0xff);
    out += char(n >> 8);
    out += char(stored & 0xff);
    out += char(stored >> 8);
    out += "CK" + packed;
  }
  return out;
}

// True when a block's deflate data reaches back into the block before it: only then does
// the test show that the reader primes each block with the previous output.
bool SecondBlockNeedsTheFirst(const std::string& compressed) {
  size_t p = 20;
  p += 4 + (uint8_t(compressed[p + 2]) | uint8_t(compressed[p + 3]) << 8);
  const size_t stored = uint8_t(compressed[p + 2]) | uint8_t(compressed[p + 3]) << 8;
  // There is room for a whole block, so inflate cannot stop merely because the output is full,
  // which would look like a missing history.
  std::string out(32768, '\0');
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + p + 6));
  z.avail_in = uInt(stored - 2);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int r = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return r != Z_STREAM_END;
}

TEST(CompressedX, ATextFileOverManyBlocksLoadsAsItsPlainForm) {
  const std::string plain = BigTextMesh(2500);
  ASSERT_GT(plain.size(), 3u * 32768u);
  const std::string packed = Compress(plain, "tzip");
  ASSERT_TRUE(SecondBlockNeedsTheFirst(packed)) << "fixture does not exercise the block history";

  Loaded a = LoadBytes(plain), b = LoadBytes(packed);
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  ASSERT_EQ(a.data.GeomCount(), 1u);
  EXPECT_EQ(a.data.Geoms[0].FCount(), 5000u);
  ExpectSameMeshData(a.data, b.data);
}

TEST(CompressedX, DamagedBlocksFailWithAReason) {
  const std::string packed = Compress(BigTextMesh(2500), "tzip");
  const size_t second = 20 + 4 + (uint8_t(packed[22]) | uint8_t(packed[23]) << 8);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::string noSignature = packed, badSize = packed, badData = packed;
  noSignature[second + 4] = 'X';
  badSize[16] = char(badSize[16] + 1);
  // The sizes and "CK" stay intact, so that inflate itself has to fail. The first 0xFF is enough:
  // its low three bits announce a last block of the reserved type 3.
  for (size_t i = second + 6; i < second + 40; ++i) badData[i] = char(0xff);
  const Case cases[] = {
      {"no CK in the second block", noSignature, "signature"},
      {"total size off by one", badSize, "does not match its blocks"},
      {"second block's data garbled", badData, "compressed block 1"},
      {"cut inside the second block", packed.substr(0, second + 100), "runs past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded r = LoadBytes(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

}  // namespace
