#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

// A statue standing in the bonus level; it only shows.
class MeshStatue : public KRSprite {
public:
  MeshStatue(Game& game, TG2Group* group);

  void Render(int32_t pass) override;
};

// A statue at (nx, ny, nz) of the bonus level facing `nrot` radians, in `bonusengine`, with
// the model the bonus data set (game.fixtures.meshes.statue); nothing while locked.
MeshStatue* add_statue(Game& game, float nx, float ny, float nz, float nrot);
