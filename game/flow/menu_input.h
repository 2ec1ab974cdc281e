#pragma once
#include <cstdint>

struct Game;

// The window's mouse reaching the screens, in client pixels.

// Remembers the pointer for the drawn cursor and, on the screens with buttons, picks the
// hovered one.
void form_mouse_move(Game& game, float x, float y);
// A click: the hovered button's action on the current screen (the options screen and the
// file chooser take every click).
void form_mouse_down(Game& game, float x, float y);
// The click actions of the menu screens, into game.buttons.onclick.
void register_menu_clicks(Game& game);
