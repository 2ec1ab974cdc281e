#pragma once
#include <cstdint>
#include <vector>

#include "tools/content/mesh.h"
#include "tools/content/texture.h"

// Models made of several materials still get one texture: a 4 x 4 grid of material
// swatches, each piece of the model mapped into its material's cell. A model's texture is
// then just its list of materials, and its pieces say which cell they use.
namespace content {

enum class Pattern : uint8_t {
  Plain,    // fine grain only
  Cloth,    // woven threads
  Leather,  // creases and pores
  Stone,    // pitted limestone
  Wood,     // grain along v
  Metal,    // brushed, glossy
  Skin,     // smooth, a little blush
  Rope,     // twisted fibres
  Leaf,     // veins
  Flame,    // bright, no shading
};

struct Material {
  Rgb colour;
  Pattern pattern = Pattern::Plain;
  float gloss = 0.15f;
};

constexpr int kAtlasCells = 4;

UVRect AtlasCell(int cell);  // cell 0..15, row-major, inset so mipmaps do not bleed
TextureSet BakeAtlas(const std::vector<Material>& materials, uint32_t seed, int size = 256);

// Map every vertex of `m` into the atlas cell by box projection over the mesh's own bounds.
void MapToCell(Mesh& m, int cell);

}  // namespace content
