/*
 * Tests a position against a box around the player or menu focus.
 */
#include "game/creatures/active_range.h"

#include <cmath>

#include "game/core/game.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"

bool outside_active_range(Game& game, float x, float y) {
  float fx = game.monsters.menufocusx, fy = game.monsters.menufocusy;
  const KRSprite* player = mesh_player(game);
  const uint8_t state = game.flow.nstate;
  if (player && state != StateMainMenu && state != StateExtras) {
    fx = player->x;
    fy = player->y;
  }
  const int32_t range = game.clock.nactiverange;
  // Height gets 0.6 of the range: 20 allows 20 cells sideways, 12 up or down; the limit itself is
  // inside.
  return std::fabs(x - fx) > float(range) || std::fabs(y - fy) > monster_detail::Round(range * 0.6);
}
