#pragma once

struct Game;

// Game over over the frozen scene; Escape after 1 s, or 5 s, ends the game.
// "DO_OVER" / "Can not render in Over".
void do_over(Game& game);
