/*
 * Paints a list of materials into one square texture and points mesh pieces at their swatch in it.
 * The UV side and the pixel side each work out the row-major grid for themselves, so a change to
 * the layout must be made in both. Mapping uses the bounds of the whole mesh and overwrites its
 * UVs, so a piece is mapped before it is appended to a model of other materials.
 */
#include "tools/content/material_atlas.h"

#include <algorithm>
#include <cmath>

namespace content {

UVRect AtlasCell(int cell) {
  // With four cells a side, s is 0.25 and the inset 0.02, so cell 5 (column 1, row 1) spans 0.27
  // to 0.48 both ways.
  float s = 1.0f / kAtlasCells, inset = s * 0.08f;
  int cx = cell % kAtlasCells, cy = cell / kAtlasCells;
  return {cx * s + inset, cy * s + inset, (cx + 1) * s - inset, (cy + 1) * s - inset};
}

void MapToCell(Mesh& m, int cell) {
  Box3 b = m.Bounds();
  // The largest extent serves all axes, so the pattern is not stretched; the floor keeps SetUV
  // from dividing by zero on an empty-sized mesh.
  float size = std::max({b.hi.x - b.lo.x, b.hi.y - b.lo.y, b.hi.z - b.lo.z, 1e-3f});
  m.SetUV({AtlasCell(cell), b.lo, size});
}

TextureSet BakeAtlas(const std::vector<Material>& materials, uint32_t seed, int size) {
  Surface s(size, size);
  int cellPx = size / kAtlasCells;
  Field grain = Fbm(size, size, seed, 16, 4);
  Field coarse = Fbm(size, size, seed + 5, 4, 3);
  Field cells = Cellular(size, size, seed + 9, 24);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // At size 256 a cell is 64 pixels, so pixel (70, 130) falls in cell 2 * 4 + 1 = 9. The
      // clamps give leftover pixels to the last cell when size is not a multiple of four.
      int c = std::min(kAtlasCells - 1, y / cellPx) * kAtlasCells + std::min(kAtlasCells - 1, x / cellPx);
      // Cells past the end of the list become plain mid-grey.
      Material m = c < int(materials.size()) ? materials[size_t(c)] : Material{{128, 128, 128}};
      float g = grain.At(x, y), k = coarse.At(x, y);
      float h = 0.5f, tint = 1.0f;
      float lx = float(x % cellPx), ly = float(y % cellPx);
      switch (m.pattern) {
        case Pattern::Plain: h = 0.5f + 0.1f * g; tint = 0.92f + 0.16f * g; break;
        case Pattern::Cloth: {
          float w = 0.5f + 0.25f * (std::sin(lx * 1.6f) * std::sin(ly * 1.6f));
          h = w * 0.5f + 0.2f * g; tint = 0.88f + 0.2f * w + 0.1f * (k - 0.5f);
          break;
        }
        // Creases appear only where the cell field is below 0.12, and are at most 0.5 * 0.12 * 6 =
        // 0.36 deep where it reaches zero.
        case Pattern::Leather: h = 0.6f - 0.5f * std::max(0.0f, 0.12f - cells.At(x, y)) * 6 + 0.1f * g;
          tint = 0.8f + 0.3f * k; break;
        case Pattern::Stone: h = 0.55f + 0.3f * g - (cells.At(x, y) < 0.1f ? 0.25f : 0.0f);
          tint = 0.85f + 0.25f * g; break;
        case Pattern::Wood: {
          float ring = std::sin((lx + 6 * k * cellPx * 0.2f) * 0.9f + g * 4);
          h = 0.5f + 0.2f * ring; tint = 0.8f + 0.2f * ring + 0.1f * g;
          break;
        }
        case Pattern::Metal: h = 0.5f + 0.05f * std::sin(ly * 3 + g * 2); tint = 0.85f + 0.25f * k; break;
        case Pattern::Skin: h = 0.5f + 0.04f * g; tint = 0.95f + 0.1f * k; break;
        case Pattern::Rope: {
          float f = std::sin((lx + ly) * 0.9f);
          h = 0.5f + 0.35f * f; tint = 0.75f + 0.3f * (f * 0.5f + 0.5f);
          break;
        }
        case Pattern::Leaf: {
          float vein = std::fabs(lx - cellPx * 0.5f) < 1.2f ? 1.0f : 0.0f;
          h = 0.5f + 0.2f * vein + 0.1f * g; tint = 0.85f + 0.2f * k + 0.2f * vein;
          break;
        }
        case Pattern::Flame: h = 0.5f; tint = 1.0f; break;
      }
      s.height.At(x, y) = h;
      s.Albedo(x, y) = Scale(m.colour, tint);
      s.gloss.At(x, y) = m.gloss * (0.7f + 0.6f * g);
    }
  return Bake(s, 2.5f, 0.7f);
}

}  // namespace content
