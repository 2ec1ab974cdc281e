#pragma once
#include <cstdint>

struct Game;

// The extras menu: options, help, credits, back. Drawn over the demo level.
void start_extras(Game& game);
// "DO_extras" / "Can not render in Extras".
void do_extras(Game& game);
void extras_click(Game& game, int32_t button);
