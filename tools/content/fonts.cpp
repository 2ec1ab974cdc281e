#include "tools/content/fonts.h"

#include <string>
#include <vector>

#include "tools/content/content_tree.h"
#include "tools/fonttool/font_gen.h"

namespace content {

void WriteFonts(ContentTree& tree) {
  // Buttons and titles: bold, slightly condensed, the largest size whose cells (glyph plus
  // outline and shadow) still fit 64 pixels on a 1024 texture. Body text: the plain face,
  // 32-pixel cells on 512. Both outlined so they read over any
  // background.
  struct FontChoice {
    const char* file;
    const char* face;
    const char* name;
    int size;
    int outline;
  };
  const FontChoice fonts[2] = {{"Data\\KRfont.g2f", "DejaVu Sans Condensed Bold", "KRFont", 38, 3},
                         {"Data\\KRfont2.g2f", "DejaVu Sans", "KRFont2", 17, 2}};
  for (const FontChoice& s : fonts) {
    fontgen::FontGenOptions o;
    o.face = s.face;
    o.faceName = s.name;
    o.size = s.size;
    o.outline = s.outline;
    o.shadowX = o.shadowY = s.outline > 2 ? 2 : 1;
    std::vector<uint8_t> bytes;
    std::string error;
    if (fontgen::WriteG2F(o, bytes, &error))
      tree.WriteBytes(s.file, bytes);
    else
      tree.Fail(std::string("font ") + s.file + ": " + error);
  }
}

}  // namespace content
