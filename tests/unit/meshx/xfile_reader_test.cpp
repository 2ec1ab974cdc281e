/*
 * Drives TG2XFileReader directly on small text files held in strings. Each test opens a buffer,
 * calls Next to enter an object, and then reads its values or nested items in file order, since
 * the reader moves forward with every call. The strings must outlive the reading, so each is kept
 * in a local.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/g2_xfile_reader.h"

namespace {

// Text numbers against the C library, in every length the eight-at-a-time path can meet.
TEST(XFileReader, TextNumbersReadLikeStrtod) {
  // Digit runs stop just at and just past eight, as in 12345678 and 123456789, before and after
  // the point. The 20-digit number is too large for a signed 64-bit integer.
  const char* numbers[] = {
      "0", "7", "-0.5", "+2.25", "1.000000", "-0.707107", "12345678", "123456789", "0.12345678",
      "0.123456789012", "3.14159265358979", "123456789.123456789", "12345678901234567890",
      "0.000001", "1e3", "1.5E-2", "-2.5e+10", "000000000001", ".5", "99999999.99999999", "1e-30",
  };
  std::string text = "xof 0303txt 0032\nData {\n";
  for (const char* n : numbers) text += std::string(n) + ";\n";
  text += "-1.#IND00; 1.#INF00; }";
  TG2XFileReader r;
  ASSERT_TRUE(r.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  std::string t, n;
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Object);
  for (const char* s : numbers) {
    // No number in the list has this value, so a read that leaves v untouched shows up.
    float v = -12345;
    ASSERT_TRUE(r.ReadFloat(v)) << s << ": " << r.Error();
    // Allows the 4 units in the last place of EXPECT_FLOAT_EQ, so the reader need not round
    // exactly as strtof does.
    EXPECT_FLOAT_EQ(v, std::strtof(s, nullptr)) << s;
  }
  // Printed infinities and NaNs read as zero.
  for (int i = 0; i < 2; ++i) {
    float v = -1;
    ASSERT_TRUE(r.ReadFloat(v));
    EXPECT_EQ(v, 0.0f);
  }
  EXPECT_EQ(r.Next(t, n), TG2XFileReader::TItem::End);
  EXPECT_EQ(r.Next(t, n), TG2XFileReader::TItem::Eof);
}

TEST(XFileReader, IntegersAndTheirLimits) {
  // Covers both ends of the unsigned 32-bit range, then a whole number written with a point, which
  // is accepted, and a negative one, which is refused.
  std::string text = "xof 0303txt 0032 Data { 0; 4294967295; 17.0; -1; }";
  TG2XFileReader r;
  ASSERT_TRUE(r.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  std::string t, n;
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Object);
  uint32_t v = 1;
  ASSERT_TRUE(r.ReadDword(v));
  EXPECT_EQ(v, 0u);
  ASSERT_TRUE(r.ReadDword(v));
  EXPECT_EQ(v, 4294967295u);
  ASSERT_TRUE(r.ReadDword(v));
  EXPECT_EQ(v, 17u);
  // Comes last because the read fails and leaves an error behind.
  EXPECT_FALSE(r.ReadDword(v));
  EXPECT_NE(r.Error().find("integer out of range"), std::string::npos) << r.Error();
}

TEST(XFileReader, NamesCommentsAndReferences) {
  // The names hold a dash and a dot, which must not end them, and the GUID after the frame's name
  // must not become part of it.
  std::string text = "xof 0303txt 0032\n// comment\n# another\nFrame Bip01-L.Hand <12345678-1234-1234-1234-123456789012> {"
                     " { Bip01 } {<12345678-1234-1234-1234-123456789012>} Mesh \"quoted name\" { } }";
  TG2XFileReader r;
  ASSERT_TRUE(r.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  std::string t, n;
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Object);
  EXPECT_EQ(t, "Frame");
  EXPECT_EQ(n, "Bip01-L.Hand");
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Reference);
  EXPECT_EQ(n, "Bip01");
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Reference);
  // A reference by GUID alone is still reported as a reference, with no name.
  EXPECT_EQ(n, "");
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Object);
  EXPECT_EQ(n, "quoted name");
  // The first End closes the empty Mesh, the second the Frame around it.
  EXPECT_EQ(r.Next(t, n), TG2XFileReader::TItem::End);
  EXPECT_EQ(r.Next(t, n), TG2XFileReader::TItem::End);
  EXPECT_EQ(r.Next(t, n), TG2XFileReader::TItem::Eof);
}

}  // namespace
