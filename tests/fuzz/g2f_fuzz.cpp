// Font files come from the data folder and may be damaged: reading one must fail
// cleanly, never read out of bounds or allocate what the file cannot hold.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/g2_font_file.h"
#include "engine/g2_font_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TG2FontFileData f;
  if (G2ResFail(G2ReadFontFile(data, size, f))) return 0;
  if (f.image.empty() || f.image.size() > size) __builtin_trap();
  // Lay out text with whatever glyph sizes the file claims, on a grid sized from its bytes.
  int side = 16 << (f.image[0] % 8);
  TG2FontMetrics m;
  m.Build(side, side / 2, side, side, f.glyphSizes.data());
  std::vector<TG2GlyphQuad> quads;
  std::vector<TG2ParagraphLine> lines;
  const std::string_view text(reinterpret_cast<const char*>(f.image.data()), f.image.size() < 64 ? f.image.size() : 64);
  m.LayoutPrint(0, 0, 1, 1, text, 0, int(text.size()) - 1, quads);
  m.LayoutParagraph(0, 0, float(f.glyphSizes[0]), float(f.glyphSizes[1]) * 4, text, lines);
  for (const auto& l : lines)
    if (l.First > l.Last || l.Last >= text.size()) __builtin_trap();
  return 0;
}
