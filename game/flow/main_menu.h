#pragma once
#include <cstdint>

struct Game;

// The main menu over a demo level. `start_menu` (keepLevel false) picks a random world
// among those whose levels exist and a place 1, 2 or 4 in it (1 half the time), builds it
// and starts the camera's wander; with keepLevel true only the buttons are made anew.
// "Error start menu" on a failure.
void start_menu(Game& game, bool keepLevel);
// The main menu's and the game menu's frame: Escape after 1 s ends the program, 40 s
// idle starts the attract screens. "DO_menu" / "Can not render in Menu".
void do_menu(Game& game);
// A click on main menu button `button`.
void mainmenu_click(Game& game, int32_t button);
// Back to the main menu keeping the demo level (every screen's "MainMenu" button).
void back_to_mainmenu(Game& game);
// Ends the program the way the menus do: timer off, engine emptied, the window closes.
void quit_game(Game& game);
// Loads the menu pictures and the sound effects once ("Error load Menu" when a picture is
// missing).
void load_menudata(Game& game);
// The demo level a draw of Random(4) gives: 1, 2, 1, 4.
int32_t demo_place(int32_t draw);
