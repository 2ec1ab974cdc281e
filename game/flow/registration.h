#pragma once

struct Game;

// Everything start-up wires together: the screens of each game state, the routines the
// frame loop calls (the end of a cutscene), the entity factories of every kind that
// exists and the live effects.
void register_game(Game& game);
