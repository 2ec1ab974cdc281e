#pragma once

struct Game;

// The level-up shrine at a point: the arch, and inside it the sphere twice, turning both
// ways ("Error in render_levelup" when the sphere or its texture is missing). The caller
// places the lights.
void render_levelup(Game& game, float x, float y, float z);
