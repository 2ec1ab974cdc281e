/*
 * Each pixel centre is mapped to coordinates from -1 to 1 with v upward and tested against simple
 * shapes, later shapes painting over earlier ones. Nothing is blended, so a pixel ends up either
 * opaque or fully transparent.
 */
#include "tools/content/desktop_icon.h"

#include <algorithm>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/texture.h"

namespace content {

void WriteDesktopIcon(ContentTree& tree) {
  constexpr int kSize = 256;
  platform::ImageRGBA img = SolidImage(kSize, kSize, 0, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize * 2 - 1, v = 1 - (y + 0.5f) / kSize * 2;
      // A rounded tile, darker towards its rim.
      const float box = std::max(std::fabs(u), std::fabs(v));
      // Distance beyond a square core of half-width 0.78; a radius of 0.18 makes the corners meet
      // the straight edges at 0.96. Skipped pixels keep their initial zero alpha.
      const float corner = std::hypot(std::max(std::fabs(u) - 0.78f, 0.0f), std::max(std::fabs(v) - 0.78f, 0.0f));
      if (box > 0.96f || corner > 0.18f) continue;
      float r = 0.10f, g = 0.14f, b = 0.26f;
      const float shade = 1.0f - 0.35f * box;
      // The door: an arch of bronze with a dark opening.
      const bool inArch = std::fabs(u) < 0.42f && v < 0.25f && v > -0.8f;
      // A full disc; its lower half falls inside the posts and its top reaches v = 0.67.
      const bool inTop = std::hypot(u, v - 0.25f) < 0.42f;
      const bool inOpening = (std::fabs(u) < 0.28f && v < 0.25f && v > -0.8f) || std::hypot(u, v - 0.25f) < 0.28f;
      if ((inArch || inTop) && !inOpening) r = 0.72f, g = 0.48f, b = 0.22f;
      else if (inOpening) r = 0.04f, g = 0.03f, b = 0.03f;
      // The rune: a golden diamond with a bar, glowing in the opening.
      const float d = std::fabs(u) + std::fabs(v - 0.05f);
      // The outline spans d 0.16 to 0.24, within the opening's half-width of 0.28, so no tip is
      // cut off.
      if (inOpening && (std::fabs(d - 0.2f) < 0.04f || (std::fabs(u) < 0.025f && std::fabs(v - 0.05f) < 0.2f)))
        r = 1.0f, g = 0.82f, b = 0.3f;
      uint8_t* p = img.at(x, y);
      p[0] = uint8_t(std::clamp(r * shade * 255.0f, 0.0f, 255.0f));
      p[1] = uint8_t(std::clamp(g * shade * 255.0f, 0.0f, 255.0f));
      p[2] = uint8_t(std::clamp(b * shade * 255.0f, 0.0f, 255.0f));
      p[3] = 255;
    }
  tree.WritePNG("Data\\pelmora2-icon.png", img);
}

}  // namespace content
