#pragma once
#include <cstdint>

#include "tools/content/material_atlas.h"
#include "tools/content/texture.h"

// World 1's surfaces: sun-bleached limestone, jade and ochre, stepped blocks, glyph
// panels, jungle roots and feathered-serpent carvings.
namespace content::world1 {

// The colours a world's surfaces draw from. World 1's are the defaults; other worlds fill
// their own (world_looks.cpp) and reuse the same recipes.
struct Palette {
  Rgb light{228, 216, 184}, dark{168, 152, 118};  // the stone's two ends
  Rgb stain{204, 146, 70};                         // weathering blotches
  Rgb paint{58, 148, 108};                         // carved and painted lines
  Rgb moss{96, 126, 64};                           // growth in the joints
  Rgb root{98, 68, 44};                            // roots (or beams, drips) over the stone
  Rgb rope{176, 138, 84};
  Rgb plankDark{110, 74, 44}, plankLight{150, 106, 64};
  Rgb seam{0, 0, 0};        // glowing joints where seamGlow > 0
  float seamGlow = 0.0f;    // 0..1
  float gloss = 0.0f;       // added to every stone's gloss (wet or icy worlds)
  Rgb sky{250, 250, 255};   // cloud colour
  bool roots = true;        // the jungle's roots creep over the stone (drips and ivy elsewhere)
};
const Palette& World1Palette();

struct StoneRecipe {
  uint32_t seed = 1;
  BrickLayout layout;
  int glyphs = 0;          // blocks that get a carved glyph
  bool serpent = false;    // a serpent band across the middle
  int roots = 0;           // roots creeping over the stone
  int cracks = 0;
  float brightness = 1.0f; // play layer 1, front pieces darker, back walls darkest
  float relief = 6.0f;     // slope scale for shading and normals
  float moss = 0.0f;       // 0..1
  int size = 256;
  const Palette* palette = nullptr;  // null: world 1
};

TextureSet Stone(const StoneRecipe& r);
TextureSet Rope(const Palette& p = World1Palette());
TextureSet Planks(const Palette& p = World1Palette());
// back pictures: one big carved motif on a slab
TextureSet Mural(int motif, int size, const Palette& p = World1Palette());
platform::ImageRGBA BackBig();          // the loading-screen picture: a pyramid in the jungle
platform::ImageRGBA Clouds(const Palette& p = World1Palette());
TextureSet Rock(uint32_t seed, const Palette& p = World1Palette());          // raw rock around the ruins ("rand.jpg")
TextureSet FlatMaps(int size);          // shared normal and specular maps of the back pictures

// The material list of the world's objects (see the cells below).
enum ObjCell { kLime, kLimeDark, kJade, kOchre, kRoot, kLeaf, kPlum, kDarkHole, kWater, kBone, kGold, kClay, kFlame, kIron };
const std::vector<Material>& ObjectMaterials();
// The same list in another world's colours, cell for cell.
std::vector<Material> ObjectMaterials(const Palette& p);

}  // namespace content::world1
