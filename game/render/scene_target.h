#pragma once

struct Game;

// The 3D scene at the render scale (game.renderscale). Below full size the scene is drawn
// into an off-screen picture of that share of the window and stretched over the window
// when it is done, so the texts, menus and HUD that follow are drawn at the window's own
// size, sharp. At full size both calls do nothing and the scene goes straight to the
// window. A frame calls them as a pair, the begin after the window was cleared.
void begin_scaled_scene(Game& game);
void end_scaled_scene(Game& game);

// The main menu's demo tomb, a backdrop the player only glances at: drawn at half size
// (at least 384 rows, at most the render scale) and only `kMenuSceneRate` times a second;
// the frames between show the last picture again (and on the system clock there are none
// unless the pointer, a button or the fade moved: the last frame stays on screen). False
// when this frame shows the kept picture: the caller draws no scene then (and still calls
// end_scaled_scene).
inline constexpr double kMenuSceneRate = 10.0;
inline constexpr float kMenuSceneScale = 0.5f;
bool begin_menu_scene(Game& game);
// The demo tomb is due for a new picture (or has none).
bool menu_scene_due(const Game& game);
// Forgets the kept picture, so the next menu frame draws the tomb afresh (a new demo level).
void forget_menu_scene(Game& game);

// The scene's picture size at `scale` for a window of width x height (at least 1 x 1).
struct SceneSize {
  int width = 0, height = 0;
};
SceneSize scaled_scene_size(int width, int height, float scale);
