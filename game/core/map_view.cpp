/*
 * Hands the game over to the map state, aiming it at the caller's point.
 */
#include "game/core/map_view.h"

#include "game/core/game.h"

void start_map(Game& game, float x, float y) {
  reset_scenetime(game);
  call_hook(game, game.hooks.set_viewrange, true);
  game.flow.nstate = StateMap;
  game.view.nmapfocusx = x;
  game.view.nmapfocusy = y;
  game.hud.map.camset = false;
}
