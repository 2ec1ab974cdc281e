#pragma once
#include <cstdint>

#include "tools/content/material_atlas.h"
#include "tools/content/texture.h"

// World 1's surfaces: sun-bleached limestone, jade and ochre, stepped blocks, glyph
// panels, jungle roots and feathered-serpent carvings.
namespace content::world1 {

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
};

TextureSet Stone(const StoneRecipe& r);
TextureSet Rope();
TextureSet Planks();
TextureSet Mural(int motif, int size);  // back pictures: one big carved motif on a slab
platform::ImageRGBA BackBig();          // the loading-screen picture: a pyramid in the jungle
platform::ImageRGBA Clouds();
TextureSet Rock(uint32_t seed);          // raw rock around the ruins ("rand.jpg")
TextureSet FlatMaps(int size);          // shared normal and specular maps of the back pictures

// The material list of the world's objects (see the cells below).
enum ObjCell { kLime, kLimeDark, kJade, kOchre, kRoot, kLeaf, kPlum, kDarkHole, kWater, kBone, kGold, kClay, kFlame, kIron };
const std::vector<Material>& ObjectMaterials();

}  // namespace content::world1
