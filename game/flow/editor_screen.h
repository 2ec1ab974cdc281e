#pragma once
#include <cstdint>

struct Game;

// The level editor (game state 12): the choice between a new and an existing level, the
// size of a new one, and the editing itself over the tomb's three layers.

// Opens the editor; with bolreset a new empty level and the choice screen.
void start_edit(Game& game, bool bolreset);
// One editor frame ("Error do edit"; "Can not render in Edit").
void do_edit(Game& game);
// A key pressed in the editor (virtual-key code): the editor's single-press keys.
void editor_key(Game& game, int32_t vk);
// A click on one of the editor's buttons.
void editor_click(Game& game, int32_t button);
// The play-test (F5) is over, however the round ended: back to the editor with the level
// and cursor as they were. False when no play-test runs.
bool end_playtest(Game& game);
// The rules of one editor frame without drawing: cursor, Fire, zoom, autosave, checker.
void editor_update(Game& game, float dt);
// Writes the autosave side file when the level changed since the last one.
void editor_autosave(Game& game);

// Drawing (editor_render.cpp).
void render_leveledit(Game& game, float viewx, float viewy);
void draw_editor(Game& game);
