#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/rig.h"
#include "tools/content/texture.h"

// The eleven monster kinds in thirteen files (three flyers share a type and differ by
// world). Each is a rigid skeleton facing -z with feet (or the thread it hangs from) in the
// cell's model space, animated in the segments the monster code plays (frame = segment x
// 10), and held in its last death pose for 400 frames after the death segment, because a
// dying monster keeps advancing its frame for two seconds.
namespace content {
class ContentTree;

struct MonsterFile {
  std::string name;         // "spike": "spike.x", "spike.jpg", "spike-bump.jpg", "spike-mask.jpg"
  rig::Rig rig;
  std::vector<rig::Key> keys;
  TextureSet texture;
  std::vector<std::array<uint32_t, 2>> live;  // frame ranges the living monster plays
  uint32_t deathEnd = 0;                      // last frame of the death segment
};

std::vector<MonsterFile> Monsters();
void WriteMonsters(ContentTree& tree);
// Worlds 2-8's own colours of the kinds the game loads from the world's folder
// (world_looks.cpp).
void WriteWorldMonsters(ContentTree& tree, const std::vector<MonsterFile>& monsters);

}  // namespace content
