/*
 * Pins down the arithmetic of TG2FontMetrics without a font file or a device. Size tables are
 * filled by hand, a width and then a height per code, and Build must run on them before text is
 * measured or laid out. EvenFont makes nearly every expected position a multiple of 10 or 16, and
 * Lines flattens a paragraph layout into one string so that the breaking rules can be listed as a
 * table.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/g2_font_metrics.h"

namespace {

// A 256 x 256 image (16-pixel cells): every glyph 10 wide and 16 high unless changed.
TG2FontMetrics EvenFont(int width = 10, int height = 16, int image = 256) {
  std::array<uint8_t, 512> sizes{};
  for (int c = 0; c < 256; ++c) {
    sizes[size_t(2 * c)] = uint8_t(width);
    sizes[size_t(2 * c + 1)] = uint8_t(height);
  }
  TG2FontMetrics m;
  m.Build(image, image, image, image, sizes.data());
  return m;
}

std::string Lines(const TG2FontMetrics& m, const std::string& text, float width, float height) {
  std::vector<TG2ParagraphLine> lines;
  // The box starts at y = 100 and Lines subtracts that again, so the printed offsets are right
  // only if the layout adds the box's top.
  m.LayoutParagraph(0, 100, width, height, text, lines);
  std::string s;
  for (const auto& l : lines) {
    // First and Last are both inclusive, hence the + 1.
    std::string t = text.substr(l.First, l.Last - l.First + 1);
    for (char& ch : t)
      if (ch == '\r') ch = '|';
    s += "[" + t + "]@" + std::to_string(int(l.Y) - 100) + " ";
  }
  return s;
}

}  // namespace

TEST(FontMetrics, CellsAndOffsetsFromTheImage) {
  std::array<uint8_t, 512> sizes{};
  sizes[2 * 'A'] = 20, sizes[2 * 'A' + 1] = 30;
  sizes[2 * 'i'] = 31, sizes[2 * 'i' + 1] = 5;
  TG2FontMetrics m;
  m.Build(512, 512, 512, 512, sizes.data());
  EXPECT_EQ(m.CharWidth(), 32);
  EXPECT_EQ(m.CharHeight(), 32);
  EXPECT_FLOAT_EQ(m.CharTU(), 1.0f / 16);
  // The cell is 512 / 16 = 32 pixels, so 'A' at 20 x 30 gets (20 - 32) / 2 = -6 and (30 - 32) / 2
  // = -1.
  EXPECT_EQ(m.Props('A').OffsetX, -6);
  EXPECT_EQ(m.Props('A').OffsetY, -1);
  // Truncation toward zero, not floor: (31 - 32) / 2 is 0 and (5 - 32) / 2 is -13.
  EXPECT_EQ(m.Props('i').OffsetX, 0);
  EXPECT_EQ(m.Props('i').OffsetY, -13);
  // 'Z' has no entry in the table; a zero width still gives an offset, (0 - 32) / 2 = -16.
  EXPECT_EQ(m.Props('Z').OffsetX, -16);
}

TEST(FontMetrics, TextureCoordinatesUseTheTexturesRealSize) {
  std::array<uint8_t, 512> sizes{};
  TG2FontMetrics m;
  // Cells are cut from the image, 320 / 16 = 20 by 160 / 16 = 10, while texture coordinates divide
  // by the 512 x 256 texture.
  m.Build(320, 160, 512, 256, sizes.data());  // an image that does not fill its texture
  EXPECT_EQ(m.CharWidth(), 20);
  EXPECT_EQ(m.CharHeight(), 10);
  EXPECT_FLOAT_EQ(m.CharTU(), 20.0f / 512);
  EXPECT_FLOAT_EQ(m.CharTV(), 10.0f / 256);
}

TEST(FontMetrics, TextWidthAndHeight) {
  std::array<uint8_t, 512> sizes{};
  sizes[2 * 'A'] = 12, sizes[2 * 'A' + 1] = 18;
  sizes[2 * 'B'] = 7, sizes[2 * 'B' + 1] = 21;
  sizes[2 * 0xE9] = 9, sizes[2 * 0xE9 + 1] = 25;  // high bytes are glyphs like any other
  TG2FontMetrics m;
  m.Build(256, 256, 256, 256, sizes.data());
  EXPECT_EQ(m.GetTextWidth(""), 0);
  EXPECT_EQ(m.GetTextHeight(""), 0);
  EXPECT_EQ(m.GetTextWidth("AB"), 19);
  // Widths add up, 12 + 7 = 19, but the height is that of the tallest glyph, 21.
  EXPECT_EQ(m.GetTextHeight("AB"), 21);
  // Where char is signed, \xE9 is negative, so the lookup must go through an unsigned value to
  // reach entry 233.
  EXPECT_EQ(m.GetTextWidth("A\xE9"), 21);
  EXPECT_EQ(m.GetTextHeight("A\xE9"), 25);
}

TEST(FontMetrics, PrintLaysCellsCentredOnTheAdvance) {
  std::array<uint8_t, 512> sizes{};
  sizes[2 * 'A'] = 10, sizes[2 * 'A' + 1] = 12;
  sizes[2 * 'B'] = 6, sizes[2 * 'B' + 1] = 16;
  TG2FontMetrics m;
  m.Build(256, 256, 256, 256, sizes.data());  // 16-pixel cells
  std::vector<TG2GlyphQuad> q;
  m.LayoutPrint(100, 50, 2, 1, "AB", 0, 1, q);
  ASSERT_EQ(q.size(), 2u);
  // A: offset x (10 - 16) / 2 = -3 (scaled 2), offset y -2; cell 16 x 16 scaled 2 x 1.
  EXPECT_FLOAT_EQ(q[0].x0, 94);
  // x0 is 100 - 3 * 2 = 94 and the cell is 16 * 2 = 32 wide. The quad covers the whole cell, not
  // just the glyph's 10 pixels.
  EXPECT_FLOAT_EQ(q[0].x1, 126);
  EXPECT_FLOAT_EQ(q[0].y0, 48);
  EXPECT_FLOAT_EQ(q[0].y1, 64);
  // 'A' is 65, which is column 1 and row 4 of the grid: u0 = 1/16, v0 = 4/16.
  EXPECT_FLOAT_EQ(q[0].u0, ('A' % 16) / 16.0f);
  EXPECT_FLOAT_EQ(q[0].v0, ('A' / 16) / 16.0f);
  EXPECT_FLOAT_EQ(q[0].u1 - q[0].u0, 1 / 16.0f);
  // B starts after A's own width (10 x 2), offset x -5.
  EXPECT_FLOAT_EQ(q[1].x0, 100 + 20 - 10);
  // B is as high as its cell, so its vertical offset is 0 and the quad starts at the pen's y.
  EXPECT_FLOAT_EQ(q[1].y0, 50);
}

TEST(FontMetrics, PrintRangeIsInclusiveAndClamped) {
  TG2FontMetrics m = EvenFont();
  struct Case {
    int start, end;
    size_t quads;
    float firstX0;
  };
  // "Hello" has indices 0 to 4. 3..99 is cut to 3..4 and -5..0 to the first letter, while a
  // reversed range or one past the end yields nothing. The -3 is (10 - 16) / 2.
  const Case cases[] = {{0, 4, 5, -3}, {1, 2, 2, -3}, {3, 99, 2, -3}, {-5, 0, 1, -3}, {2, 1, 0, 0}, {5, 9, 0, 0}};
  for (const Case& c : cases) {
    std::vector<TG2GlyphQuad> q;
    m.LayoutPrint(0, 0, 1, 1, "Hello", c.start, c.end, q);
    ASSERT_EQ(q.size(), c.quads) << c.start << ".." << c.end;
    if (!q.empty()) {
      EXPECT_FLOAT_EQ(q[0].x0, c.firstX0);  // the pen starts at 0 whatever PosStart is
    }
  }
  std::vector<TG2GlyphQuad> q;
  m.LayoutPrint(0, 0, 1, 1, "", 0, 0, q);
  EXPECT_TRUE(q.empty());
}

TEST(FontMetrics, ParagraphBreaking) {
  TG2FontMetrics m = EvenFont();  // every glyph 10 wide, lines 16 apart
  struct Case {
    const char* what;
    const char* text;
    float width, height;
    const char* lines;
  };
  // In a 35-wide box "ab " takes 30 and a fourth glyph would need 40, so the line breaks; a width
  // of exactly 30 still fits. An empty line is not listed but moves the next one down by 16. A
  // line is kept while its top is no lower than the box's bottom, and each line takes at least one
  // glyph, however narrow the box.
  const Case cases[] = {
      {"word and space fit, next word wraps", "ab cd", 35, 200, "[ab ]@0 [cd]@16 "},
      {"the space that fills the line exactly still ends it", "ab cd", 30, 200, "[ab ]@0 [cd]@16 "},
      {"everything fits", "ab cd", 1000, 200, "[ab cd]@0 "},
      {"carriage return breaks", "ab\rcd", 1000, 200, "[ab|]@0 [cd]@16 "},
      {"two carriage returns leave an empty line", "ab\r\rcd", 1000, 200, "[ab|]@0 [cd]@32 "},
      {"line feed is an ordinary glyph", "ab\ncd", 1000, 200, "[ab\ncd]@0 "},
      {"stops below the box", "a\rb\rc\rd", 1000, 20, "[a|]@0 [b|]@16 "},
      {"last line may start on the bottom edge", "a\rb\rc", 1000, 32, "[a|]@0 [b|]@16 [c]@32 "},
      {"a word wider than the box is broken", "abcdefgh", 35, 200, "[abc]@0 [def]@16 [gh]@32 "},
      {"a long word after a short one", "ab cdefghij", 35, 200, "[ab ]@0 [cde]@16 [fgh]@32 [ij]@48 "},
      {"a box narrower than one glyph", "abc", 5, 200, "[a]@0 [b]@16 [c]@32 "},
      {"empty text", "", 100, 100, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(m, c.text, c.width, c.height), c.lines) << c.what;
}

TEST(FontMetrics, ParagraphWithoutLineHeightStillEnds) {
  // No "A" and no height anywhere: the walk must neither hang nor lose text.
  TG2FontMetrics flat = EvenFont(10, 0, 8);
  // An 8-pixel image gives 8 / 16 = 0 pixel cells, so y never advances and the bottom of the box
  // cannot end the walk; only the end of the text can.
  std::string text(400, 'x');
  std::vector<TG2ParagraphLine> lines;
  flat.LayoutParagraph(0, 0, 35, 10, text, lines);
  // Three 10-wide glyphs fit in 35, so 400 glyphs need 133 full lines and one holding the last
  // glyph.
  ASSERT_EQ(lines.size(), 134u);
  EXPECT_EQ(lines.back().Last, text.size() - 1);

  // Glyphs without height but with cells: lines step by the cell height.
  TG2FontMetrics noA = EvenFont(10, 0, 256);
  EXPECT_EQ(noA.LineHeight(), 16);
  EXPECT_EQ(Lines(noA, "ab cd", 35, 200), "[ab ]@0 [cd]@16 ");
}
