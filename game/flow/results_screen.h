#pragma once

struct Game;

// The results after a game: world and level reached, name, score, places in the tables,
// rank. Left by its button, Escape, or after 40 s (20 s in attract).
void start_success(Game& game);
// "Do_Success" / "Can not render in Success".
void do_success(Game& game);
// Leaving the results: the statistics' last game, the main menu keeping its demo level.
void leave_success(Game& game);
// The end of a game whose score qualifies: the score check, the local table (and its
// file), then the results with the place taken.
void enterscore(Game& game);
// The rank's name (0: none yet, 1..10 the ranks).
const char* rank_name(int rank);
