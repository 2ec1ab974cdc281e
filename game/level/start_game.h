#pragma once

struct Game;

// A new campaign game: the frozen, load-failed and user-level flags cleared, the progress
// record at its new-game values with the player refilled, level 0. A failure writes
// "Error start game". The challenge level's own flags are cleared by its part of the game.
void start_game(Game& game);
