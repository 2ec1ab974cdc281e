/*
 * Checks that the font file writer and reader agree and that the reader turns down damaged input.
 * SampleBytes serialises SampleFont, and the failure tests patch or shorten those bytes before
 * they call G2ReadFontFile. Their fixed offsets depend on the layout: magic, version,
 * zero-terminated face, size, 64-bit image byte count, 512 glyph bytes, then the image.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/g2_font_file.h"

namespace {

TG2FontFileData SampleFont() {
  TG2FontFileData f;
  f.face = "Test Face";
  f.size = 40;
  for (int c = 0; c < 256; ++c) {
    // Width and height run in opposite directions, so a swapped pair or a table shifted by a byte
    // cannot compare equal.
    f.glyphSizes[size_t(2 * c)] = uint8_t(c);
    f.glyphSizes[size_t(2 * c + 1)] = uint8_t(255 - c);
  }
  // Only the start resembles a PNG. The reader hands the image bytes back without decoding them,
  // so these nine are enough.
  f.image = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
  return f;
}

std::vector<uint8_t> SampleBytes() {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(G2WriteFontFile(SampleFont(), bytes), grOk);
  return bytes;
}

// Offset of the 64-bit image byte count: magic, version, face + zero, size.
constexpr size_t kDataSizeAt = 8 + 10 + 4;

void PutI64(std::vector<uint8_t>& b, size_t at, int64_t v) {
  // Stores the lowest byte first. The shift is done on the unsigned value, so -9 becomes F7
  // followed by seven FF bytes.
  for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(uint64_t(v) >> (8 * i));
}

}  // namespace

TEST(FontFile, RoundTripKeepsEveryField) {
  std::vector<uint8_t> bytes = SampleBytes();
  // 21 is magic 4, version 4, face terminator 1, size 4 and image count 8. The face adds 9, the
  // glyph table 512 and the image 9, 551 in all.
  ASSERT_EQ(bytes.size(), 21u + 9 + 512 + 9);
  EXPECT_EQ(std::memcmp(bytes.data(), "G2F \x01\x00\x01\x00", 8), 0);
  TG2FontFileData back;
  ASSERT_EQ(G2ReadFontFile(bytes.data(), bytes.size(), back), grOk);
  TG2FontFileData want = SampleFont();
  EXPECT_EQ(back.version, 0x10001u);
  EXPECT_EQ(back.face, want.face);
  EXPECT_EQ(back.size, 40);
  EXPECT_EQ(back.glyphSizes, want.glyphSizes);
  EXPECT_EQ(back.image, want.image);
}

TEST(FontFile, AcceptsBothVersionsAndIgnoresTrailingBytes) {
  for (uint32_t version : {0x10000u, 0x10001u}) {
    TG2FontFileData f = SampleFont();
    f.version = version;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(G2WriteFontFile(f, bytes), grOk);
    bytes.insert(bytes.end(), {'j', 'u', 'n', 'k'});
    TG2FontFileData back;
    ASSERT_EQ(G2ReadFontFile(bytes.data(), bytes.size(), back), grOk) << std::hex << version;
    EXPECT_EQ(back.version, version);
    EXPECT_EQ(back.image, f.image);
  }
}

TEST(FontFile, RejectsCorruptFiles) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
  };
  // The sample has nine image bytes, so a count of 10 overruns by one, while 2^62 and -9 probe the
  // bounds check for overflow and sign mistakes. Cutting to 13 bytes leaves "Test " without its
  // zero.
  const Case cases[] = {
      {"wrong magic", [](std::vector<uint8_t>& b) { b[3] = 'X'; }},
      {"version 0x10002", [](std::vector<uint8_t>& b) { b[4] = 2; }},
      {"version 0", [](std::vector<uint8_t>& b) { std::memset(&b[4], 0, 4); }},
      {"face without terminator", [](std::vector<uint8_t>& b) { b.resize(8 + 5); }},
      {"image count one past the end", [](std::vector<uint8_t>& b) { PutI64(b, kDataSizeAt, 10); }},
      {"image count 2^62", [](std::vector<uint8_t>& b) { PutI64(b, kDataSizeAt, int64_t(1) << 62); }},
      {"negative image count", [](std::vector<uint8_t>& b) { PutI64(b, kDataSizeAt, -9); }},
      {"empty image", [](std::vector<uint8_t>& b) {
         // The nine image bytes stay in place and count as trailing data, which is allowed, so the
         // zero count alone must cause the rejection.
         PutI64(b, kDataSizeAt, 0);
       }},
      {"glyph table cut short", [](std::vector<uint8_t>& b) { b.resize(kDataSizeAt + 8 + 100); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = SampleBytes();
    c.damage(bytes);
    TG2FontFileData out;
    std::string why;
    EXPECT_EQ(G2ReadFontFile(bytes.data(), bytes.size(), out, &why), grFail) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(FontFile, EveryTruncationFails) {
  std::vector<uint8_t> bytes = SampleBytes();
  // The buffer stays whole and only the stated length shrinks, from 550 down to nothing across the
  // runs, so the reader has to go by the length it is given.
  for (size_t n = 0; n < bytes.size(); ++n) {
    TG2FontFileData out;
    EXPECT_EQ(G2ReadFontFile(bytes.data(), n, out), grFail) << "length " << n;
  }
  TG2FontFileData out;
  EXPECT_EQ(G2ReadFontFile(nullptr, 0, out), grFail);
}
