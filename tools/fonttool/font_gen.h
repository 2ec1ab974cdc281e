#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes "G2F " font files from a TrueType face: 256 Windows-1252 characters in a 16 x 16
// grid on a power-of-two PNG, white glyphs with an optional dark outline and drop shadow
// baked in (the vertex colour tints the white, the dark stays dark).
namespace fontgen {

struct FontGenOptions {
  // A font file path, or a face name looked up among the installed DejaVu files
  // ("DejaVu Sans Bold"); anything not found falls back to DejaVu Sans.
  std::string face = "DejaVu Sans";
  // The face name stored in the file; empty stores the face's own family and style.
  std::string faceName;
  int size = 24;          // pixel em size, also stored as the file's size field
  int outline = 2;        // dark outline radius in pixels; 0 for none
  int shadowX = 1;        // drop-shadow offset in pixels; 0, 0 for none
  int shadowY = 1;
  float condense = 1.0f;  // horizontal scale, e.g. 0.88 for a slightly condensed look
  float embolden = 0.0f;  // extra stroke weight in pixels
  int maxTextureSize = 2048;
};

// The complete file in `out`. False with a reason in `error` when no face can be opened.
bool WriteG2F(const FontGenOptions& options, std::vector<uint8_t>& out, std::string* error = nullptr);

// WriteG2F, then an atomic write to a native path.
bool WriteG2FFile(const FontGenOptions& options, const std::string& path, std::string* error = nullptr);

}  // namespace fontgen
