#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/image_io.h"
#include "tools/content/texture.h"
#include "tools/content/world1_textures.h"
#include "tools/content/x_writer.h"

// A world's level tiles and their textures, written to "Data\\Welt<n>\\". Each world is one
// row of the table below: the same tile shapes, its own surfaces and objects. The fallback
// world is also copied into "Data\\", where every world without a set of its own looks.
namespace content {
class ContentTree;

// The shapes a world adds to the shared tiles, so a world reads as itself at a glance.
enum class Motif { Stepped, Egyptian, Dripstone, Timber, Ice, Gothic, Basalt, Lacquer };

struct WorldStyle {
  int number = 1;         // 1..8
  bool fallback = false;  // also written to "Data\\"
  uint32_t seed = 0;      // added to every texture seed, so two worlds never share a picture
  Motif motif = Motif::Stepped;
  const world1::Palette* palette = nullptr;  // handed to every stone recipe; null: world 1
  std::function<TextureSet(const world1::StoneRecipe&)> stone;
  std::function<TextureSet()> rope;
  std::function<TextureSet()> planks;
  std::function<TextureSet(int motif, int size)> mural;  // "back01" ... "back08"
  std::function<platform::ImageRGBA()> backBig;
  std::function<platform::ImageRGBA()> clouds;
  std::function<TextureSet(int size)> flatMaps;
  std::function<TextureSet(uint32_t seed)> torch;         // the torch's material atlas
  std::function<TextureSet(uint32_t seed)> rock;          // "rand.jpg", the filler around a level
  std::function<XScene(int n)> decoration;                // "obj01.x" ... "obj19.x"
  std::function<TextureSet(int n)> decorationTexture;
  std::function<XScene(int n)> front;                     // "objvorne01.x" ... "objvorne05.x"
  std::function<TextureSet(int n)> frontTexture;
  // The world's own crematory pictures (null: the shared ones in "Data\\" stand in).
  std::function<void(ContentTree&, const WorldStyle&)> crematory;
};

// Every world that has a set of its own, in order.
const std::vector<WorldStyle>& Worlds();

void WriteWorld(ContentTree& tree, const WorldStyle& world);

// Worlds 2-8 (world_looks.cpp): their palettes, shapes and objects.
std::vector<WorldStyle> LaterWorlds();


}  // namespace content
