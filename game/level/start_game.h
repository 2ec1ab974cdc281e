#pragma once

struct Game;

// A new campaign game: the frozen, load-failed and user-level flags cleared, the progress
// record at its new-game values with the player refilled, level 0. A failure writes
// "Error start game". The challenge's spoken instructions are to be heard again.
void start_game(Game& game);
