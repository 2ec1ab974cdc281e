#pragma once
#include <string>

#include "tools/content/texture.h"
#include "tools/content/x_writer.h"

// World 1's decoration objects ("obj01.x" ... "obj19.x", codes 235-253) and front objects
// ("objvorne01.x" ... "objvorne05.x", codes 230-234).
namespace content {

struct ObjectFlags {
  bool front = true, mid = true, back = true;
  bool aboveTile = true;   // stands on a wall block
  bool underTile = false;  // hangs from a wall block
  std::string scale = "1";  // comma decimal; "0" draws at a random 0.65-0.70
};

ObjectFlags DecorationObjectFlags(int n);  // n = 1..20 (20 has no object)

XScene DecorationObject(int n);  // n = 1..19
XScene FrontObject(int n);       // n = 1..5
TextureSet DecorationTexture(int n);
TextureSet FrontObjectTexture(int n);

}  // namespace content
