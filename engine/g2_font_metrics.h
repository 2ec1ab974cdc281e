#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Per-character metrics of a bitmap font and the text layout built on them, kept apart
// from the texture so layout can be checked without a GPU. Every byte 0..255 is a glyph;
// glyph c sits in cell (c mod 16, c div 16) of the font image.
struct TG2CharProps {
  int32_t Width = 0;    // advance
  int32_t Height = 0;
  int32_t OffsetX = 0;  // where the cell's left edge sits relative to the pen (<= 0)
  int32_t OffsetY = 0;
};

// One glyph quad in screen pixels and texture coordinates.
struct TG2GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// One line of a paragraph: characters First..Last (inclusive) printed at pen y.
struct TG2ParagraphLine {
  size_t First;
  size_t Last;
  float Y;
};

class TG2FontMetrics {
public:
  // `glyphSizes`: width and height of character c at [2c] and [2c + 1]. The cells are the
  // image divided 16 x 16; texture coordinates are relative to the texture's real
  // (power-of-two) size, which may exceed the image.
  void Build(int imageWidth, int imageHeight, int textureWidth, int textureHeight, const uint8_t* glyphSizes);

  const TG2CharProps& Props(uint8_t c) const { return m_Props[c]; }
  int32_t CharWidth() const { return m_CharWidth; }
  int32_t CharHeight() const { return m_CharHeight; }
  float CharTU() const { return m_CharTU; }
  float CharTV() const { return m_CharTV; }

  // Sum of the characters' widths.
  int GetTextWidth(std::string_view text) const;
  // Largest character height; 0 for an empty text.
  int GetTextHeight(std::string_view text) const;

  // Appends the quads of characters posStart..posEnd (0-based, inclusive, clamped to the
  // text); nothing when posStart > posEnd. Each glyph's whole cell is centred on its
  // advance box; the pen moves by the glyph's own width.
  void LayoutPrint(float x, float y, float scaleX, float scaleY, std::string_view text, int posStart, int posEnd,
                   std::vector<TG2GlyphQuad>& out) const;

  // The word-wrapping walk: lines break after the last space or carriage return before
  // the line grows to `width`; a carriage return always breaks and two in a row leave an
  // empty line; lines stop once the pen would start below y + height. A word wider than
  // the box is broken where it overflows (at least one character per line), so nothing
  // is lost and the walk always ends.
  void LayoutParagraph(float x, float y, float width, float height, std::string_view text,
                       std::vector<TG2ParagraphLine>& out) const;

  // The line advance of paragraphs: the height of "A", or the cell height when the font
  // has no "A".
  int LineHeight() const;

private:
  std::array<TG2CharProps, 256> m_Props{};
  int32_t m_CharWidth = 0;
  int32_t m_CharHeight = 0;
  float m_CharTU = 0;
  float m_CharTV = 0;
};
