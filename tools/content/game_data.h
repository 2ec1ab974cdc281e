#pragma once
#include <string>
#include <vector>

#include "tools/content/material_atlas.h"
#include "tools/content/rig.h"
#include "tools/content/texture.h"
#include "tools/content/x_writer.h"

// The permanent game data: fire bowls, items, shots, traps, gates and doors, the level-up
// shrine, the wall switch and the rock filler. Most pieces share one material atlas (cells
// below), so a texture per file is the same picture under the name the game asks for;
// gates and plates that show one picture across their face map the whole texture.
namespace content {
class ContentTree;

namespace gamedata {

enum Cell {
  kGold, kSteel, kHeart, kWood, kLeather, kParchment, kGlass, kGem,
  kRust, kSulphur, kIron, kBone, kStone, kFlame, kDark, kJade
};

// Variant 0 is the common atlas; 1 swaps glass, gold, fire and jade for their second looks
// (blue shield potion, red gold, violet magic).
TextureSet Atlas(int variant);

// Box projection over a whole texture, `size` model units per texture width.
void FaceUV(Mesh& m, const Vec3& origin, float size);

XScene Static(const std::string& frame, Mesh mesh);

// Pieces built on the atlas, by file name ("bottle.x" ...). Each entry also names its
// texture(s) and, for animated ones, the last frame. With the shader on, the game asks every
// model texture for its "-bump" and "-mask" companions, so each texture name gets the
// atlas's own normal and specular maps beside it.
struct Piece {
  std::string file;
  XScene scene;
  std::vector<std::string> textures;  // written from the atlas (first variant 0, see `variant`)
  std::vector<int> variant;           // atlas variant per texture (default 0)
};

std::vector<Piece> AtlasPieces();  // items, bowls, shots, shrine, switch, traps on the atlas
std::vector<Piece> FacePieces();   // gates, plates and metal pieces with their own pictures
std::vector<Piece> GateAtlasPieces();  // door frames, trap heads and the monster base

// Pictures for the face pieces. `maps`: a model is drawn with this picture, so its "-bump"
// and "-mask" companions are written too; the others are only swapped in as a diffuse.
struct FaceTexture {
  std::string name;
  TextureSet set;
  bool maps = false;
};
std::vector<FaceTexture> FaceTextures();

}  // namespace gamedata

void WriteGameData(ContentTree& tree);

}  // namespace content
