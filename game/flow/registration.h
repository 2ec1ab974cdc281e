#pragma once

struct Game;

// Everything start-up wires together: the screens of each game state, the routines the
// frame loop calls (the end of a cutscene), the entity factories of every kind that
// exists and the live effects.
void register_game(Game& game);
// The local high-score table's start-up and the score check's view of it; before the
// table is loaded at start-up, so ahead of everything else.
void register_local_scores(Game& game);
