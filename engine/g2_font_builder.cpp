/*
 * Draws the Windows-1252 characters of a face into one square image and records the box size of
 * each. A first pass rasterises the glyphs and measures box and ink to find a cell size for the
 * whole grid; the image side is then rounded up to a power of two and capped. A second pass
 * centres each glyph in its cell, adds outline and shadow and blends them into pixels. The
 * centring has to agree with the offsets TG2FontMetrics::Build derives from the same sizes, or
 * text would shift against its pen position.
 */
#include "engine/g2_font_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/font_rasterizer.h"

// Outside 0x80 to 0x9F a byte equals its code point. Inside, the table counts from 0x80, so 0x80
// itself reads kHigh[0] = 0x20AC. The builder skips characters that give 0.
uint32_t G2Cp1252ToUnicode(uint8_t c) {
  static constexpr uint16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (c < 0x20 || c == 0x7F) return 0;
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

namespace {

// Carries the measuring pass over to the drawing pass, so a character is rasterised once. An
// absent one keeps a zero box.
struct Glyph {
  platform::GlyphBitmap bmp;
  bool present = false;
  int boxW = 0, boxH = 0;    // the advance box stored in the file
  int inkX0 = 0, inkY0 = 0;  // ink rectangle (with outline and shadow) relative to the box
  int inkX1 = 0, inkY1 = 0;
};

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative char values other than EOF.
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

// The smallest power of two not below v, and at least 1: 592 gives 1024.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

TG2Result G2BuildFontImage(const TG2FontBuildOptions& o, TG2FontBuildResult& out, std::string* error) {
  out = TG2FontBuildResult{};
  std::string file = platform::FontRasterizer::FindFontFile(o.face);
  if (file.empty()) {
    if (error) *error = "no font file for \"" + o.face + "\" and no DejaVu Sans installed";
    return grFail;
  }
  platform::FontRasterizer ft;
  if (!ft.Open(file, error)) return grFail;
  const int size = std::clamp(o.size, 1, 255);
  // A condensed face asked for but not installed: narrow the stand-in about as much.
  float condense = o.condense;
  if (Lower(o.face).find("condensed") != std::string::npos && Lower(file).find("condensed") == std::string::npos)
    condense *= 0.9f;
  if (!ft.SetPixelSize(size, condense, o.embolden)) {
    if (error) *error = "cannot set the pixel size";
    return grFail;
  }
  const platform::FaceMetrics fm = ft.Metrics();
  const int outline = std::clamp(o.outline, 0, 16);
  const int sx = std::clamp(o.shadowX, -16, 16), sy = std::clamp(o.shadowY, -16, 16);
  // Outlines stay inside the advance box on top and bottom; sideways the box grows by one
  // outline width so neighbours' outlines only just touch.
  const int boxH = fm.lineHeight + 2 * outline;
  // Rows count downwards from the top of the box, so a glyph's first row is the baseline minus its
  // top.
  const int baseline = outline + fm.ascender;

  std::vector<Glyph> glyphs(256);
  int cell = 1;
  for (int c = 0; c < 256; ++c) {
    Glyph& g = glyphs[size_t(c)];
    uint32_t u = G2Cp1252ToUnicode(uint8_t(c));
    if (u == 0) continue;
    if (!ft.Render(u, g.bmp)) continue;
    g.present = true;
    g.boxW = g.bmp.advance + outline;
    g.boxH = boxH;
    int halo = outline;
    int x0 = outline + g.bmp.left - halo, x1 = outline + g.bmp.left + g.bmp.width + halo;
    int y0 = baseline - g.bmp.top - halo, y1 = baseline - g.bmp.top + g.bmp.height + halo;
    // A blank glyph such as a space has nothing to outline, so the halo must not count as ink.
    if (g.bmp.width == 0 || g.bmp.height == 0) x0 = x1 = y0 = y1 = 0;
    g.inkX0 = std::min(x0, x0 + sx);
    g.inkX1 = std::max(x1, x1 + sx);
    g.inkY0 = std::min(y0, y0 + sy);
    g.inkY1 = std::max(y1, y1 + sy);
    // The cell centres the box; it must also hold ink that overhangs the box.
    int needW = g.boxW + 2 * std::max({0, -g.inkX0, g.inkX1 - g.boxW}) + 1;
    // Overhang on the worse side counts twice because the box sits in the middle: a box 20 high
    // with ink from -3 to 21 needs 20 + 2 * 3 + 1 = 27.
    int needH = g.boxH + 2 * std::max({0, -g.inkY0, g.inkY1 - g.boxH}) + 1;
    cell = std::max({cell, needW, needH});
  }
  int maxSide = 16;
  while (maxSide * 2 <= std::min(o.maxTextureSize, 4096)) maxSide *= 2;
  // A cell of 37 needs 592 pixels, rounded up to 1024, and then grows to 64. Where the cap wins,
  // the cell ends up smaller than measured and the drawing pass cuts off what falls outside it.
  const int side = std::min(NextPow2(16 * cell), maxSide);
  cell = side / 16;

  out.image.width = out.image.height = side;
  out.image.pixels.assign(size_t(side) * side * 4, 0);
  out.cellSize = cell;
  out.fontFile = file;
  out.family = fm.family + (fm.style.empty() || fm.style == "Book" || fm.style == "Regular" ? "" : " " + fm.style);

  std::vector<float> cov, halo, shadow;
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = glyphs[size_t(c)];
    int w = std::min(g.boxW, std::min(cell, 255)), h = std::min(g.boxH, std::min(cell, 255));
    // Sizes are stored as bytes, hence the limit of 255 above. Absent characters store 0 and do
    // not move the pen.
    out.glyphSizes[size_t(2 * c)] = uint8_t(std::max(w, 0));
    out.glyphSizes[size_t(2 * c + 1)] = uint8_t(std::max(h, 0));
    if (!g.present || g.bmp.coverage.empty()) continue;
    // Box placement matches the reader's offsets: (width - cell) / 2 truncated toward zero.
    const int boxLeft = -((w - cell) / 2), boxTop = -((h - cell) / 2);
    cov.assign(size_t(cell) * cell, 0.0f);
    // For w = 11 and cell = 16, boxLeft is -(-5 / 2) = 2, while the metrics get OffsetX = -2; the
    // quad starts 2 pixels early and the box lands on the pen.
    const int gx = boxLeft + outline + g.bmp.left, gy = boxTop + baseline - g.bmp.top;
    for (int y = 0; y < g.bmp.height; ++y)
      for (int x = 0; x < g.bmp.width; ++x) {
        int cx = gx + x, cy = gy + y;
        if (cx < 0 || cy < 0 || cx >= cell || cy >= cell) continue;
        cov[size_t(cy) * cell + cx] = g.bmp.coverage[size_t(y) * g.bmp.width + x] / 255.0f;
      }
    // Dark outline: the coverage spread over a disc, with a soft rim.
    halo = cov;
    if (outline > 0) {
      const float r = float(outline);
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          float best = 0;
          for (int dy = -outline - 1; dy <= outline + 1; ++dy) {
            int qy = y + dy;
            if (qy < 0 || qy >= cell) continue;
            for (int dx = -outline - 1; dx <= outline + 1; ++dx) {
              int qx = x + dx;
              if (qx < 0 || qx >= cell) continue;
              float v = cov[size_t(qy) * cell + qx];
              // The weight is at most 1, so a sample no stronger than the best so far cannot raise
              // it.
              if (v <= best) continue;
              // Full strength up to half a pixel inside the radius, nothing from half a pixel
              // beyond it: radius 2 gives 1 at distance 1, 0.5 at distance 2 and 0 at distance 3.
              float wgt = std::clamp(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
              best = std::max(best, v * wgt);
            }
          }
          halo[size_t(y) * cell + x] = best;
        }
    }
    shadow.assign(size_t(cell) * cell, 0.0f);
    if (sx != 0 || sy != 0)
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          int qx = x - sx, qy = y - sy;
          // The shadow copies the halo, so it includes the outline.
          if (qx >= 0 && qy >= 0 && qx < cell && qy < cell) shadow[size_t(y) * cell + x] = 0.75f * halo[size_t(qy) * cell + qx];
        }
    // Character 65 goes to column 1, row 4, the cell LayoutPrint addresses with c % 16 and c / 16.
    const int ox = (c % 16) * cell, oy = (c / 16) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        size_t i = size_t(y) * cell + x;
        float ag = cov[i];
        float dark = outline > 0 ? std::max(halo[i], shadow[i]) : shadow[i];
        float a = ag + dark * (1.0f - ag);
        // Empty pixels stay zero, and the division below never sees a = 0.
        if (a <= 0) continue;
        // White over black, with the colour divided by the combined alpha. Coverage 0.5 over full
        // dark gives a = 1, colour 128 and alpha 255; with no dark the colour is 255 and coverage
        // shows in alpha alone.
        uint8_t v = uint8_t(std::lround(255.0f * ag / a));
        uint8_t* p = out.image.at(ox + x, oy + y);
        p[0] = p[1] = p[2] = v;
        p[3] = uint8_t(std::lround(255.0f * a));
      }
  }
  return grOk;
}
