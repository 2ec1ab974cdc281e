#pragma once

struct Game;

// The refusal screen (StateLevelDamaged): a campaign level that is edited, unreadable or
// badly named is not played; the screen says so and Escape, a click or 40 s (20 s in
// attract mode) lead back to the main menu.
void start_protect(Game& game);
void do_protect(Game& game);
// Leaves for the main menu; while the game has no menu screen the main window closes.
void go_main_menu(Game& game);
