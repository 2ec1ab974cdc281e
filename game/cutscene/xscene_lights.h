#pragma once

struct Game;

// The scene lights of a cutscene: before a mesh is drawn, the burning meshes nearest to it
// (by their fire points' distance on the floor plane from its x, z) take the device lights,
// flickering with the records' jitter; a steady fire (10 and above) does not flicker.
void set_xlights(Game& game, float z, float x);
// Every device light a point light at (0, 10, 0), range 15, the scene's light colour.
void reset_xlights(Game& game);
