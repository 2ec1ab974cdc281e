#pragma once
#include <cstdint>

struct Game;

// The game menu: new game, continue the last game (only when one is recorded), load a
// game, play an own level, back. Drawn by do_menu.
void start_gamemenu(Game& game);
void gamemenu_click(Game& game, int32_t button);
// "Lastgame" of "Stats.ini" into nlevelfile ("" when there is none).
void load_lastgame(Game& game);
