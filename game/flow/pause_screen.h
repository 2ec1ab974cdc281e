#pragma once

struct Game;

// The pause over the frozen scene of `nprevstate`. The pause key resumes; in
// StatePauseQuit the quit key ends the game (high-score entry when the score earns one,
// else the main menu with a new demo level). "Error in Pause" / "Can not render in Pause".
void do_pause(Game& game);
// The game ends from the pause or the game-over screen.
void end_game(Game& game);
