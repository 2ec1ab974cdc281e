#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// TrueType glyph rasterising (FreeType) behind a narrow interface: open a face, set a
// pixel size, render a character to an 8-bit coverage bitmap with its metrics.
namespace platform {

struct GlyphBitmap {
  int width = 0;   // bitmap columns
  int height = 0;  // bitmap rows
  int left = 0;    // bitmap's left edge relative to the pen
  int top = 0;     // rows of the bitmap above the baseline
  int advance = 0; // pen advance in whole pixels
  std::vector<uint8_t> coverage;  // width * height, row 0 at the top
};

struct FaceMetrics {
  int ascender = 0;   // pixels above the baseline (positive)
  int descender = 0;  // pixels below the baseline (positive)
  int lineHeight = 0;
  std::string family;
  std::string style;
};

class FontRasterizer {
public:
  FontRasterizer();
  ~FontRasterizer();
  FontRasterizer(const FontRasterizer&) = delete;
  FontRasterizer& operator=(const FontRasterizer&) = delete;

  // A TrueType/OpenType file. False (with a reason) when it cannot be opened.
  bool Open(const std::string& path, std::string* error = nullptr);
  bool IsOpen() const;

  // Pixel em size; `condense` scales glyphs horizontally (below 1 narrows), `embolden`
  // thickens strokes by that many pixels.
  bool SetPixelSize(int pixels, float condense = 1.0f, float embolden = 0.0f);
  FaceMetrics Metrics() const;

  bool HasChar(uint32_t codepoint) const;
  // Renders a Unicode character antialiased. A character the face lacks renders the
  // face's missing-glyph box; false only on a FreeType failure.
  bool Render(uint32_t codepoint, GlyphBitmap& out);

  // A system font file for a face name: the name as a path when it is one, else a file of
  // the DejaVu family whose name matches (spaces and dashes ignored, "DejaVu Sans Bold" ->
  // DejaVuSans-Bold.ttf), else DejaVu Sans Bold for a bold face, else DejaVu Sans. Empty
  // when not even DejaVu Sans is installed.
  static std::string FindFontFile(const std::string& faceName);

private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace platform
