#include "tools/content/editor_assets.h"

#include <algorithm>

#include "tools/content/content_tree.h"
#include "tools/content/texture.h"

namespace content {

namespace {

// A cursor frame: a bright border and corner ticks over a faint fill, so the block reads as
// a marker and not as a wall.
platform::ImageRGBA CursorImage(uint8_t r, uint8_t g, uint8_t b, int border) {
  platform::ImageRGBA img = SolidImage(64, 64, r / 3, g / 3, b / 3, 72);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int d = std::min({x, y, 63 - x, 63 - y});
      bool tick = (d < border + 5) && ((x < 14 || x > 49) && (y < 14 || y > 49));
      if (d < border || tick) {
        uint8_t* p = img.at(x, y);
        p[0] = r; p[1] = g; p[2] = b; p[3] = 255;
      }
    }
  return img;
}

}  // namespace

void WriteEditorAssets(ContentTree& tree) {
  XScene sc;
  int f = sc.AddFrame("EditorBox", Mat4::Identity(), -1);
  Mesh& m = sc.frames[size_t(f)].mesh;
  m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.4f);
  m.SetUV({{0, 0, 1, 1}, {-4, 0, -4}, 8});
  tree.WriteX("Data\\editor.x", sc);
  tree.WritePNG("Data\\empty.png", SolidImage(4, 4, 255, 255, 255));
  tree.WritePNG("Data\\box.png", CursorImage(255, 214, 64, 3));
  tree.WritePNG("Data\\box3.png", CursorImage(80, 220, 255, 3));
}

}  // namespace content
