#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/g2_result.h"
#include "platform/image_io.h"

// Builds a font image (16 x 16 glyph grid, Windows-1252 characters) and the per-character
// sizes from a TrueType face. Used by TG2Font::MakeFont at run time and by the font tool.
struct TG2FontBuildOptions {
  // A face name or a font file path; a face that cannot be found falls back to DejaVu Sans.
  std::string face;
  int size = 24;           // pixel em size
  int outline = 0;         // radius in pixels of a dark outline baked around each glyph
  int shadowX = 0;         // offset of a dark drop shadow in pixels (0, 0: none)
  int shadowY = 0;
  float condense = 1.0f;   // horizontal glyph scale; below 1 gives a condensed face
  float embolden = 0.0f;   // extra stroke weight in pixels
  int maxTextureSize = 2048;
};

struct TG2FontBuildResult {
  platform::ImageRGBA image;  // square, power-of-two side, white glyphs with alpha coverage
  std::array<uint8_t, 512> glyphSizes{};  // width and height of character c at [2c], [2c + 1]
  int cellSize = 0;           // image side / 16
  std::string fontFile;       // the file actually used
  std::string family;         // the face's family and style, e.g. "DejaVu Sans Bold"
};

// The Unicode character of a Windows-1252 byte; 0 for the five bytes the code page leaves
// undefined and for control characters.
uint32_t G2Cp1252ToUnicode(uint8_t c);

TG2Result G2BuildFontImage(const TG2FontBuildOptions& options, TG2FontBuildResult& out, std::string* error = nullptr);
