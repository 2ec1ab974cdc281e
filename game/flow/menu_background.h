#pragma once

struct Game;

// The menus' background: the demo level under a camera that wanders over it, and the
// things every menu screen draws over it.

// One step of the camera's wander for a frame of `dt` seconds: the direction may change
// when the update dice shows 0, and the walls of the wander box turn it back.
void menu_wander(Game& game, float dt);
// The camera, the demo level and its entities and effects ("Error render level in menu",
// "Error render engine in menu", "Error render particles in menu" on failures).
void draw_menubackground(Game& game);
// The buttons, the logo, the FPS when on, the world's name, the cursor; in the game menu
// the name of the last game.
void draw_menuoverlay(Game& game);
// The logo at the top of every menu screen.
void draw_logo(Game& game);
// The drawn mouse pointer where the mouse last was.
void draw_cursor(Game& game);
