#pragma once

struct Game;

// The 3D scene at the render scale (game.renderscale). Below full size the scene is drawn
// into an off-screen picture of that share of the window and stretched over the window
// when it is done, so the texts, menus and HUD that follow are drawn at the window's own
// size, sharp. At full size both calls do nothing and the scene goes straight to the
// window. A frame calls them as a pair, the begin after the window was cleared.
void begin_scaled_scene(Game& game);
void end_scaled_scene(Game& game);

// The scene's picture size at `scale` for a window of width x height (at least 1 x 1).
struct SceneSize {
  int width = 0, height = 0;
};
SceneSize scaled_scene_size(int width, int height, float scale);
