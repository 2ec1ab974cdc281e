/*
 * Exercises the way from a face name to a finished glyph grid: character mapping, font file
 * lookup, G2BuildFontImage and the command-line tool. The build tests compare two outputs with
 * each other: the image, whose 16 x 16 cells CellInk measures by summing alpha, and glyphSizes,
 * which stores a width and then a height for each of the 256 codes. Most tests skip when DejaVu
 * Sans cannot be found, since their expectations need a real face. The tool test runs the separate
 * program and sends its output through the file reader, the image decoder and the metrics.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/g2_font_builder.h"
#include "engine/g2_font_file.h"
#include "engine/g2_font_metrics.h"
#include "platform/font_rasterizer.h"
#include "platform/image_io.h"

namespace {

bool HaveDejaVu() { return !platform::FontRasterizer::FindFontFile("DejaVu Sans").empty(); }

// This has to be a macro: GTEST_SKIP returns from the function it is expanded in, so inside a
// helper function it would leave the helper and let the test run on.
#define REQUIRE_DEJAVU() \
  if (!HaveDejaVu()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)"

// Alpha coverage summed over one glyph cell.
long CellInk(const platform::ImageRGBA& img, int cell, int c, bool whiteOnly) {
  long sum = 0;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      // Code c sits in column c % 16 and row c / 16. 'A' is 65, so column 1, row 4; with 32-pixel
      // cells its top left pixel is (32, 128).
      const uint8_t* p = img.at((c % 16) * cell + x, (c / 16) * cell + y);
      // The red channel tells the white glyph body from a dark outline or shadow. Alpha is summed
      // instead of counting pixels, so antialiased edges weigh in partially.
      if (!whiteOnly || p[0] > 200) sum += p[3];
    }
  return sum;
}

}  // namespace

TEST(FontBuilder, Windows1252Characters) {
  EXPECT_EQ(G2Cp1252ToUnicode('A'), uint32_t('A'));
  EXPECT_EQ(G2Cp1252ToUnicode(0x80), 0x20ACu);  // euro sign
  EXPECT_EQ(G2Cp1252ToUnicode(0x9F), 0x178u);
  EXPECT_EQ(G2Cp1252ToUnicode(0xE4), 0xE4u);
  // Zero means no character. The list holds the five codes that Windows-1252 leaves unassigned and
  // three control codes.
  for (uint8_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x0D, 0x00, 0x7F})
    EXPECT_EQ(G2Cp1252ToUnicode(undefined), 0u) << int(undefined);
}

TEST(FontBuilder, FallsBackToDejaVuForUnknownFaces) {
  REQUIRE_DEJAVU();
  std::string latin = platform::FontRasterizer::FindFontFile("Latin");
  EXPECT_EQ(std::filesystem::path(latin).filename(), "DejaVuSans.ttf");
  std::string bold = platform::FontRasterizer::FindFontFile("DejaVu Sans Bold");
  EXPECT_EQ(std::filesystem::path(bold).filename(), "DejaVuSans-Bold.ttf");
  // The weight must survive the fallback: an unknown name ending in Bold gets the bold file, not
  // the regular one.
  std::string boldish = platform::FontRasterizer::FindFontFile("Arial Black Bold");
  EXPECT_EQ(std::filesystem::path(boldish).filename(), "DejaVuSans-Bold.ttf");
}

TEST(FontBuilder, MissingCondensedFaceIsNarrowedStandIn) {
  REQUIRE_DEJAVU();
  auto widthOfM = [](const char* face) {
    TG2FontBuildOptions o;
    o.face = face;
    o.size = 40;
    TG2FontBuildResult r;
    // EXPECT is required here because a fatal ASSERT expands to a plain return, which does not
    // compile in a lambda that returns int.
    EXPECT_EQ(G2BuildFontImage(o, r), grOk) << face;
    return int(r.glyphSizes[2 * 'M']);
  };
  const int bold = widthOfM("DejaVu Sans Bold"), standIn = widthOfM("Nowhere Condensed Bold");
  EXPECT_LT(standIn, bold);
  // Integer arithmetic rounds the lower bound down: for a bold width of 37 it is 37 * 8 / 10 = 29.
  EXPECT_GE(standIn, bold * 8 / 10);
}

TEST(FontBuilder, GridHoldsEveryGlyphInItsCell) {
  REQUIRE_DEJAVU();
  TG2FontBuildOptions o;
  o.face = "Latin";
  o.size = 24;
  TG2FontBuildResult r;
  std::string err;
  ASSERT_EQ(G2BuildFontImage(o, r, &err), grOk) << err;
  const int side = r.image.width;
  EXPECT_EQ(r.image.height, side);
  // A power of two has a single bit set, so clearing the lowest bit leaves nothing: 512 & 511 is
  // 0.
  EXPECT_EQ(side & (side - 1), 0) << "power of two";
  EXPECT_EQ(r.cellSize, side / 16);
  // Widths follow the face: W wider than i, space has an advance but no ink, controls nothing.
  auto w = [&](int c) { return int(r.glyphSizes[size_t(2 * c)]); };
  auto h = [&](int c) { return int(r.glyphSizes[size_t(2 * c + 1)]); };
  EXPECT_GT(w('W'), w('i'));
  EXPECT_GT(w(' '), 0);
  EXPECT_EQ(w(13), 0);
  EXPECT_GE(h('A'), 24);
  EXPECT_LE(w('W'), r.cellSize);
  EXPECT_GT(CellInk(r.image, r.cellSize, 'A', false), 0);
  // Cells are indexed by the Windows-1252 byte, not by the Unicode value: the euro sign is drawn
  // in cell 0x80, column 0 of row 8.
  EXPECT_GT(CellInk(r.image, r.cellSize, 0x80, false), 0);
  EXPECT_EQ(CellInk(r.image, r.cellSize, ' ', false), 0);
  EXPECT_EQ(CellInk(r.image, r.cellSize, 13, false), 0);
  // Plain fonts are white through and through.
  EXPECT_EQ(CellInk(r.image, r.cellSize, 'A', false), CellInk(r.image, r.cellSize, 'A', true));
}

TEST(FontBuilder, OutlineAndShadowAreDark) {
  REQUIRE_DEJAVU();
  TG2FontBuildOptions o;
  o.face = "DejaVu Sans Bold";
  o.size = 32;
  o.outline = 2;
  o.shadowX = o.shadowY = 2;
  o.condense = 0.88f;
  TG2FontBuildResult r;
  ASSERT_EQ(G2BuildFontImage(o, r), grOk);
  // The difference between the two sums is the coverage of the outline and shadow alone.
  long all = CellInk(r.image, r.cellSize, 'H', false), white = CellInk(r.image, r.cellSize, 'H', true);
  EXPECT_GT(white, 0);
  EXPECT_GT(all, white * 3 / 2) << "the dark rim should add a good deal of coverage";
  // The glyph's ink stays inside its cell: the cell's outer ring is empty.
  const int cell = r.cellSize, c = 'W';
  // 'W' is 87, so its cell is column 7, row 5. i runs along the cell's top row and down its left
  // column, where ink would touch the neighbouring cell.
  for (int i = 0; i < cell; ++i) {
    EXPECT_EQ(r.image.at((c % 16) * cell + i, (c / 16) * cell)[3], 0);
    EXPECT_EQ(r.image.at((c % 16) * cell, (c / 16) * cell + i)[3], 0);
  }
}

TEST(FontBuilder, TextureSizeIsCapped) {
  REQUIRE_DEJAVU();
  TG2FontBuildOptions o;
  o.size = 200;
  o.maxTextureSize = 1000;  // not a power of two: the largest one below it
  TG2FontBuildResult r;
  ASSERT_EQ(G2BuildFontImage(o, r), grOk);
  EXPECT_EQ(r.image.width, 512);
  // 512 / 16 leaves 32-pixel cells for a requested size of 200, so the glyphs must be reduced
  // until every width fits.
  for (int c = 0; c < 256; ++c) EXPECT_LE(r.glyphSizes[size_t(2 * c)], r.cellSize);
}

TEST(FontBuilder, MissingFontFileFails) {
  platform::FontRasterizer ft;
  std::string err;
  EXPECT_FALSE(ft.Open("/nonexistent/face.ttf", &err));
  EXPECT_FALSE(err.empty());
  platform::GlyphBitmap g;
  // Rendering after a failed Open must report failure too, since there is no face to draw from.
  EXPECT_FALSE(ft.Render('A', g));
}

// The command-line tool end to end: its file reads back and its image decodes to the
// advertised grid.
TEST(FontTool, WritesAReadableFile) {
  REQUIRE_DEJAVU();
  std::filesystem::path tool = std::filesystem::path(PELMORA_BIN_DIR) / "pelmora-fonttool";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "pelmora-fonttool is not built";
  std::filesystem::path out = std::filesystem::path(PELMORA_TEST_OUTPUT) / "fonttool_test.g2f";
  // The face name contains spaces, so it is quoted for the shell. --name replaces the face stored
  // in the file, which is why KRFont is read back below and not DejaVu Sans Bold.
  std::string cmd = tool.string() + " --face \"DejaVu Sans Bold\" --name KRFont --size 30 --condense 0.9 " +
                    "--outline 2 --shadow 1 1 " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(out, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TG2FontFileData f;
  ASSERT_EQ(G2ReadFontFile(bytes.data(), bytes.size(), f), grOk);
  EXPECT_EQ(f.face, "KRFont");
  EXPECT_EQ(f.size, 30);
  platform::ImageRGBA img;
  ASSERT_TRUE(platform::DecodeImage(f.image.data(), f.image.size(), img));
  TG2FontMetrics m;
  // Image and texture size are the same here, so the grid covers the whole texture.
  m.Build(img.width, img.height, img.width, img.height, f.glyphSizes.data());
  EXPECT_EQ(m.CharWidth() * 16, img.width);
  EXPECT_GT(m.GetTextWidth("Pelmora"), m.GetTextWidth("Pel"));
  // The offset is half of glyph width minus cell width, so it cannot be positive while the glyph
  // fits its cell.
  EXPECT_LE(m.Props('M').OffsetX, 0);
  // A size of 0 must end in a nonzero exit status. The redirection keeps the expected error
  // message out of the test output.
  EXPECT_EQ(std::system((tool.string() + " --size 0 x.g2f 2>/dev/null").c_str()) != 0, true);
}
