#include "game/core/billboards.h"

#include "game/core/game.h"

void add_billboard(Game& game, float x, float y, float z, float width, float height, TG2Color color,
                   ParticleSprite sprite) {
  int32_t& n = game.clock.nbillboardcount;
  if (n < 0) n = 0;
  const int32_t slot = n < BillboardState::kMax - 1 ? n : BillboardState::kMax - 1;
  game.billboards.entries[static_cast<size_t>(slot)] = Billboard{x, y, z, width, height, color, sprite};
  if (n < BillboardState::kMax - 1) ++n;
}
