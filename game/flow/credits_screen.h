#pragma once

struct Game;

// The credits over the tomb's back wall; back to the main menu by its button, Escape, or
// after 40 s (20 s when the menu opened it by itself).
void start_credits(Game& game);
// "Do_credits" / "Can not render in Credits".
void do_credits(Game& game);
