/*
 * Checks that the mesh loader reads the binary token form of an X file just as it reads the text
 * form, and that damaged binary input ends in an error. TokenWriter appends tokens to a byte
 * string, BinaryFixture uses it to spell out the same scene as kText, and the first test loads
 * both and compares the results. The other tests cut that byte string short or append raw tokens
 * with false lengths. kText and BinaryFixture must change together, value for value, or the
 * comparison fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/g2_xfile_reader.h"
#include "meshx_support.h"

using namespace meshx_test;

namespace {

// Writes the binary token encoding, so the same fixture can be given as text and as tokens.
class TokenWriter {
public:
  // The last four header characters give the float width in bits, so they must agree with the
  // width Floats writes: 8 bytes for 0064, 4 for 0032.
  explicit TokenWriter(bool doubles) : m_Doubles(doubles) {
    m_Out = std::string("xof 0303bin ") + (doubles ? "0064" : "0032");
  }
  TokenWriter& Name(const std::string& s) {
    Word(1);
    Dword(uint32_t(s.size()));
    m_Out += s;
    return *this;
  }
  // Laid out like a name, but closed by a separator token, which Name does not write.
  TokenWriter& String(const std::string& s) {
    Word(2);
    Dword(uint32_t(s.size()));
    m_Out += s;
    Word(20);  // ';'
    return *this;
  }
  TokenWriter& Open() { return Word(10); }
  TokenWriter& Close() { return Word(11); }
  TokenWriter& Ref(const std::string& s) { return Open().Name(s).Close(); }
  // One token and one count cover the whole run, so {0, 2, 0, 4} becomes token 6, count 4, then
  // four 32-bit values.
  TokenWriter& Ints(std::initializer_list<uint32_t> v) {
    Word(6);
    Dword(uint32_t(v.size()));
    for (uint32_t x : v) Dword(x);
    return *this;
  }
  TokenWriter& Floats(std::initializer_list<double> v) {
    Word(7);
    Dword(uint32_t(v.size()));
    for (double x : v) {
      if (m_Doubles) {
        char b[8];
        std::memcpy(b, &x, 8);
        m_Out.append(b, 8);
      } else {
        float f = float(x);
        char b[4];
        std::memcpy(b, &f, 4);
        m_Out.append(b, 4);
      }
    }
    return *this;
  }
  // Declares a template with a single DWORD member; the separator token ends that member before
  // the closing brace.
  TokenWriter& Template(const std::string& name) {
    Word(31);
    Name(name).Open();
    Word(5);
    m_Out.append(16, '\x11');  // a GUID
    Word(41);                  // DWORD
    Name("value");
    Word(20);
    return Close();
  }
  const std::string& Bytes() const { return m_Out; }

private:
  TokenWriter& Word(uint16_t w) {
    m_Out += char(w & 0xFF);
    m_Out += char(w >> 8);
    return *this;
  }
  // Low byte first: 60 goes out as 3C 00 00 00.
  void Dword(uint32_t d) {
    for (int i = 0; i < 4; ++i) m_Out += char((d >> (8 * i)) & 0xFF);
  }
  bool m_Doubles;
  std::string m_Out;
};

// The reference scene: a quad under Root, with vertices 1 and 2 weighted to Arm, and a swing that
// takes Arm a quarter turn about z in 60 ticks.
const char* kText = R"(xof 0303txt 0032
template Custom { <11111111-1111-1111-1111-111111111111> DWORD value; }
AnimTicksPerSecond { 60; }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0.5,0.25,2,1;; }
  Frame Arm { FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 1,0,0,1;; } }
  Mesh Body {
    4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
    1; 4; 0,3,2,1;;
    MeshNormals { 1; 0;0;-1;; 1; 4; 0,0,0,0;; }
    MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }
    Custom { 7; }
    SkinWeights { "Arm"; 2; 1,2; 0.75,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1;; }
  }
}
AnimationSet Swing {
  Animation { {Arm}
    AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 60; 4; 0.70710678,0,0,-0.70710678;;; }
    AnimationKey { 2; 1; 0; 3; 1,0,0;;; }
  }
}
)";

std::string BinaryFixture(bool doubles) {
  TokenWriter w(doubles);
  w.Template("Custom");
  w.Name("AnimTicksPerSecond").Open().Ints({60}).Close();
  w.Name("Frame").Name("Root").Open();
  w.Name("FrameTransformMatrix").Open().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0.25, 2, 1}).Close();
  w.Name("Frame").Name("Arm").Open();
  w.Name("FrameTransformMatrix").Open().Floats({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}).Close();
  w.Close();
  w.Name("Mesh").Name("Body").Open();
  // Counts and indices that follow each other share one list: 1 face, 4 corners, then corners 0,
  // 3, 2, 1.
  w.Ints({4}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}).Ints({1, 4, 0, 3, 2, 1});
  w.Name("MeshNormals").Open().Ints({1}).Floats({0, 0, -1}).Ints({1, 4, 0, 0, 0, 0}).Close();
  w.Name("MeshTextureCoords").Open().Ints({4}).Floats({0, 1, 1, 1, 1, 0, 0, 0}).Close();
  w.Name("Custom").Open().Ints({7}).Close();
  w.Name("SkinWeights").Open().String("Arm").Ints({2, 1, 2});
  // The first two floats are the weights of vertices 1 and 2, the other sixteen the offset matrix.
  w.Floats({0.75, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}).Close();
  w.Close();
  w.Close();
  w.Name("AnimationSet").Name("Swing").Open().Name("Animation").Open().Ref("Arm");
  // Reads as key type 0, two keys, then time 0 with 4 values; the second key's time 60 and its
  // count need a new integer list after the floats.
  w.Name("AnimationKey").Open().Ints({0, 2, 0, 4}).Floats({1, 0, 0, 0}).Ints({60, 4});
  w.Floats({0.70710678, 0, 0, -0.70710678}).Close();
  w.Name("AnimationKey").Open().Ints({2, 1, 0, 3}).Floats({1, 0, 0}).Close();
  w.Close().Close();
  return w.Bytes();
}

TEST(BinaryEncoding, TokensGiveTheSameDataAsText) {
  Loaded text = LoadBytes(kText);
  ASSERT_TRUE(text.ok) << text.error;
  ASSERT_EQ(text.data.GeomCount(), 1u);
  // The quad's four corners split into two triangles.
  EXPECT_EQ(text.data.Geoms[0].FCount(), 2u);
  // 60 ticks at 60 per second last one second; 31 frames are 30 steps plus the starting frame.
  EXPECT_EQ(text.data.Anims.at(0).FrameCount, 31u);
  for (bool doubles : {false, true}) {
    SCOPED_TRACE(doubles ? "64-bit floats" : "32-bit floats");
    CapturedLog log(doubles ? "binary64" : "binary32");
    Loaded bin = LoadBytes(BinaryFixture(doubles), log.Log());
    ASSERT_TRUE(bin.ok) << bin.error;
    ExpectSameMeshData(text.data, bin.data);
    EXPECT_EQ(log.LinesWith("(W) Template ignored in Mesh (Body): Custom").size(), 1u);
  }
}

TEST(BinaryEncoding, TruncationAnywhereFailsCleanly) {
  std::string full = BinaryFixture(false);
  // Every prefix must either fail with a reason or (at object boundaries) load; never crash.
  int failed = 0;
  for (size_t n = 0; n < full.size(); ++n) {
    // Each prefix in a heap block of exactly its size, so a read past the cut is a read
    // past the block, which the sanitizer build reports.
    std::unique_ptr<uint8_t[]> cut(new uint8_t[n ? n : 1]);
    std::memcpy(cut.get(), full.data(), n);
    TG2MeshLoaderX loader(nullptr);
    bool ok = G2ResOk(loader.LoadStream(cut.get(), n, "cut.x"));
    if (!ok) {
      ++failed;
      EXPECT_FALSE(loader.Error().empty()) << n;
    }
  }
  // At most nine of the prefixes may load, so a loader that quietly accepted cut-off data would
  // fail here.
  EXPECT_GT(failed, int(full.size()) - 10);
}

// A name or string whose length runs past the bytes left, by one byte and by far, in a
// block of exactly the file's size.
TEST(BinaryEncoding, NamesLongerThanTheBytesLeftFailCleanly) {
  struct Case {
    const char* what;
    uint16_t token;
    uint32_t claimed;  // with 3 bytes behind the length
  } cases[] = {{"name one byte over", 1, 4}, {"name far over", 1, 0x7fffffff}, {"string one byte over", 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TokenWriter w(false);
    w.Template("Header");
    // A copy, so that a token with a false length can be appended, which the writer itself cannot
    // produce.
    std::string bytes = w.Bytes();
    bytes += char(c.token & 0xff);
    bytes += char(c.token >> 8);
    for (int i = 0; i < 4; ++i) bytes += char((c.claimed >> (8 * i)) & 0xff);
    bytes += "abc";
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    TG2MeshLoaderX loader(nullptr);
    EXPECT_FALSE(G2ResOk(loader.LoadStream(exact.get(), bytes.size(), "long.x")));
    EXPECT_NE(loader.Error().find("past the end"), std::string::npos) << loader.Error();
  }
}

TEST(BinaryEncoding, ListCountsAreCheckedAgainstTheBytesLeft) {
  TokenWriter w(false);
  w.Name("Mesh").Open();
  std::string bytes = w.Bytes();
  // An integer list claiming 2^30 entries with four bytes behind it.
  bytes += std::string("\x06\x00\x00\x00\x00\x40\x01\x00\x00\x00", 10);
  TG2XFileReader r;
  ASSERT_TRUE(r.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  std::string t, n;
  ASSERT_EQ(r.Next(t, n), TG2XFileReader::TItem::Object);
  uint32_t v;
  // Fails although the first entry's four bytes are present, because the count is checked for the
  // whole list. 2^30 entries of 4 bytes make 2^32, which would wrap to 0 in 32-bit arithmetic and
  // seem to fit.
  EXPECT_FALSE(r.ReadDword(v));
  EXPECT_NE(r.Error().find("list runs past the end"), std::string::npos) << r.Error();
}

}  // namespace
