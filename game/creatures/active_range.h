#pragma once

struct Game;

// Monsters and traps stand still beyond the active range around the player (around the
// menu's focus point while a demo level plays behind the menus), so a big tomb costs
// only what is near.
bool outside_active_range(Game& game, float x, float y);
