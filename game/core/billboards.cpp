/*
 * Stores quads in a fixed array, with the frame clock's counter as write index.
 */
#include "game/core/billboards.h"

#include <algorithm>

#include "game/core/game.h"

void add_billboard(Game& game, float x, float y, float z, float width, float height, TG2Color color,
                   TG2Texture2DBase* texture) {
  int32_t& n = game.clock.nbillboardcount;
  // Bounds the index before the write: -3 becomes 0, 250 becomes 99.
  n = std::clamp<int32_t>(n, 0, BillboardState::kEntries - 1);
  game.billboards.billboards[size_t(n)] = {x, y, z, width, height, color, texture};
  if (n < BillboardState::kEntries - 1) ++n;
}
