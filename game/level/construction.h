#pragma once

struct Game;

// Builds the current level for play: resets the round's values and the player's level
// counters, loads the level's files, walks every cell making the monsters, items, traps,
// breakable walls and gates through their kinds' factories, rewrites the cells those now
// stand for, recodes the ropes and puts the player on the start cell (unless the main
// menu's demo level or the editor is being built). A failed load stops before any entity
// is made. Faults write "Exception Init_level 1", "Error init level" or "error init_level"
// and construction goes on with what exists.
void init_level(Game& game);

// After a user level has been built: the middle-layer codes of monsters (50-98),
// 100-149, items and traps (150-192) and the start (255) are cleared, and no transport
// is in progress.
void reinit_level(Game& game);

// The tomb player's factory (kind ArtPlayer): makes the player in `engine` standing on
// the requested cell, with its destination, last position and row there. The player's
// own part of the game may register a richer one in its place.
