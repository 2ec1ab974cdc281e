#pragma once

struct Game;

// The help text over the tomb's back wall; back to the main menu by its button, Escape,
// or after 50 s (30 s when the menu opened it by itself).
void start_help(Game& game);
// "Do_help" / "Can not render in Help".
void do_help(Game& game);
