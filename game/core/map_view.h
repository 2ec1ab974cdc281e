#pragma once

struct Game;

// Entering the map view (state 24): what taking the map item does. Its frame is the flow's
// do_map.

// Looks at (x, y): the scene clock restarts, the drawn window widens to the whole level,
// and the map camera starts again from the round's.
void start_map(Game& game, float x, float y);
