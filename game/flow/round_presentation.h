#pragma once
#include <string>

struct Game;

// What the round, the shop and the menus draw the tomb with, called directly: the level
// renderer, the monsters and the fixtures live in the layers below.

// A world's level data (tiles, panels, monsters, fixtures) and the drawn window around
// the view; `sWelt` names the world folder the caller switched to.
void load_world_presentation(Game& game, const std::string& sWelt);
// After the entities: particles, then billboards (queued while the entities drew, so on
// top of them), then the HUD over everything.
void render_round_overlay(Game& game);
