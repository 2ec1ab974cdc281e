#pragma once

#include "game/core/map_view.h"

struct Game;

// The map view (state 24): the whole tomb seen from far off for a while after the map item
// is taken. start_map (game/core/map_view.h) is what taking the item does; do_map is the
// state's frame.

// One frame: back to the round when its time is over or Escape is pressed (nothing is
// drawn then); otherwise the map camera, the monsters, gates and player, the middle layer,
// the title. "Error in map scene" on a failure.
void do_map(Game& game);
