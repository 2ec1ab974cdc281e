/*
 * Opens a scalable font with FreeType and renders single characters into 8-bit coverage bitmaps,
 * optionally narrowed or thickened. FindFontFile turns a face name into a path for Open;
 * SetPixelSize must then follow each Open before Metrics or Render give useful results. Size and
 * narrowing are stored in the FreeType face, while the thickening is kept here and applied glyph
 * by glyph.
 */
#include "platform/font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

struct FontRasterizer::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  float condense = 1.0f;
  float embolden = 0.0f;
};

FontRasterizer::FontRasterizer() : m(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&m->lib) != 0) m->lib = nullptr;
}

FontRasterizer::~FontRasterizer() {
  // The face goes first: closing the library also destroys its faces, and the handle would then
  // dangle.
  if (m->face) FT_Done_Face(m->face);
  if (m->lib) FT_Done_FreeType(m->lib);
}

bool FontRasterizer::Open(const std::string& path, std::string* error) {
  if (!m->lib) {
    if (error) *error = "FreeType failed to start";
    return false;
  }
  // The old face is released before the new one is tried, so a failed Open leaves no font open.
  if (m->face) {
    FT_Done_Face(m->face);
    m->face = nullptr;
  }
  if (FT_New_Face(m->lib, path.c_str(), 0, &m->face) != 0) {
    m->face = nullptr;
    if (error) *error = "cannot open font face " + path;
    return false;
  }
  if (!FT_IS_SCALABLE(m->face)) {
    FT_Done_Face(m->face);
    m->face = nullptr;
    if (error) *error = "not a scalable font: " + path;
    return false;
  }
  FT_Select_Charmap(m->face, FT_ENCODING_UNICODE);
  return true;
}

bool FontRasterizer::IsOpen() const { return m->face != nullptr; }

bool FontRasterizer::SetPixelSize(int pixels, float condense, float embolden) {
  if (!m->face || pixels <= 0) return false;
  if (FT_Set_Pixel_Sizes(m->face, 0, FT_UInt(pixels)) != 0) return false;
  // A factor of 0.05 or less would squash glyphs to almost nothing, so it counts as no narrowing.
  m->condense = condense > 0.05f ? condense : 1.0f;
  m->embolden = std::max(embolden, 0.0f);
  // The matrix is 16.16 fixed point and scales x only: 0.8 becomes 52429, while 0x10000 keeps the
  // height at 1.
  FT_Matrix mat{FT_Fixed(std::lround(m->condense * 65536.0)), 0, 0, 0x10000};
  FT_Set_Transform(m->face, &mat, nullptr);
  return true;
}

FaceMetrics FontRasterizer::Metrics() const {
  FaceMetrics fm;
  if (!m->face) return fm;
  const FT_Size_Metrics& sm = m->face->size->metrics;
  // FreeType counts in 1/64 pixel, and adding 63 rounds up so that no row is cut off: 784 (12.25
  // pixels) gives 13. Its descender is negative below the baseline, hence the sign change.
  fm.ascender = int((sm.ascender + 63) >> 6);
  fm.descender = int((-sm.descender + 63) >> 6);
  fm.lineHeight = fm.ascender + fm.descender;
  if (m->face->family_name) fm.family = m->face->family_name;
  if (m->face->style_name) fm.style = m->face->style_name;
  return fm;
}

bool FontRasterizer::HasChar(uint32_t codepoint) const {
  return m->face && FT_Get_Char_Index(m->face, codepoint) != 0;
}

bool FontRasterizer::Render(uint32_t codepoint, GlyphBitmap& out) {
  out = GlyphBitmap{};
  if (!m->face) return false;
  FT_UInt index = FT_Get_Char_Index(m->face, codepoint);
  // A character the font lacks has index 0 and draws the font's missing-glyph shape; call HasChar
  // first to tell them apart.
  if (FT_Load_Glyph(m->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = m->face->glyph;
  FT_Pos extra = 0;
  if (m->embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The strength is in 1/64 pixel and applies after the narrowing, so it is not scaled down with
    // it.
    extra = FT_Pos(std::lround(m->embolden * 64.0));
    FT_Outline_Embolden(&slot->outline, extra);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  out.width = int(bm.width);
  out.height = int(bm.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // The thickened outline needs a wider step, and 32 rounds to the nearest pixel: 600 + 32 + 32 =
  // 664 gives 10.
  out.advance = int((slot->advance.x + extra + 32) >> 6);
  out.coverage.resize(size_t(out.width) * size_t(out.height));
  for (int y = 0; y < out.height; ++y) {
    // Rows in FreeType's buffer are pitch bytes apart, which can exceed the width, so they are
    // packed one by one. A space has no pixels but still succeeds with its advance.
    const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
    std::copy(row, row + out.width, out.coverage.begin() + ptrdiff_t(y) * out.width);
  }
  return true;
}

namespace {

// Makes spellings comparable: "DejaVu Sans Bold" and the file stem "DejaVuSans-Bold" both become
// "dejavusansbold".
std::string Squeeze(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '-' && c != '_') r.push_back(char(std::tolower(uint8_t(c))));
  return r;
}

}  // namespace

std::string FontRasterizer::FindFontFile(const std::string& faceName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A name containing a slash that points to a regular file is taken as a path and skips the
  // search.
  if (!faceName.empty() && faceName.find('/') != std::string::npos && fs::is_regular_file(faceName, ec))
    return faceName;
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
                        "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
  std::vector<fs::path> files;
  for (const char* d : dirs) {
    if (!fs::is_directory(d, ec)) continue;
    for (const auto& e : fs::directory_iterator(d, ec))
      if (e.is_regular_file(ec)) files.push_back(e.path());
  }
  auto find = [&](const std::string& squeezed) -> std::string {
    for (const fs::path& f : files)
      if (Squeeze(f.stem().string()) == squeezed) return f.string();
    return {};
  };
  std::string wanted = Squeeze(faceName);
  std::string hit = wanted.empty() ? std::string() : find(wanted);
  // The condensed and other extra DejaVu faces come in a package of their own; without it
  // the nearest core face stands in (bold stays bold).
  if (hit.empty() && wanted.find("bold") != std::string::npos) hit = find("dejavusansbold");
  // The last resort for any other name, including an empty one; if this face is not installed
  // either, the result is empty.
  if (hit.empty()) hit = find("dejavusans");
  return hit;
}

}  // namespace platform
