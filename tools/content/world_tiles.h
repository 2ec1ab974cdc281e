#pragma once
#include <cstdint>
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

struct WorldStyle {
  int number = 1;         // 1..8
  bool fallback = false;  // also written to "Data\\"
  uint32_t seed = 0;      // added to every texture seed, so two worlds never share a picture
  TextureSet (*stone)(const world1::StoneRecipe&) = nullptr;
  TextureSet (*rope)() = nullptr;
  TextureSet (*planks)() = nullptr;
  TextureSet (*mural)(int motif, int size) = nullptr;  // "back01" ... "back08"
  platform::ImageRGBA (*backBig)() = nullptr;
  platform::ImageRGBA (*clouds)() = nullptr;
  TextureSet (*flatMaps)(int size) = nullptr;
  TextureSet (*torch)(uint32_t seed) = nullptr;         // the torch's material atlas
  TextureSet (*rock)(uint32_t seed) = nullptr;          // "rand.jpg", the filler around a level
  XScene (*decoration)(int n) = nullptr;                // "obj01.x" ... "obj19.x"
  TextureSet (*decorationTexture)(int n) = nullptr;
  XScene (*front)(int n) = nullptr;                     // "objvorne01.x" ... "objvorne05.x"
  TextureSet (*frontTexture)(int n) = nullptr;
};

// Every world that has a set of its own, in order.
const std::vector<WorldStyle>& Worlds();

void WriteWorld(ContentTree& tree, const WorldStyle& world);

}  // namespace content
