#include "game/flow/screen_frame.h"

#include "engine/g2_render.h"
#include "game/flow/fade.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"
#include "game/render/scene_target.h"

bool screen_frame(Game& game, const std::string& name, const std::function<void()>& draw) {
  FlowVars& f = game.flow;
  if (!f.bolscreenstarted && !f.bolleaving) {
    f.bolscreenstarted = true;
    fade_in(game);
  }
  TG2Render* render = game.app ? game.app->Render() : nullptr;
  if (!render || !render->GetCanRender()) {
    game.write_errorlog("Can not render in " + name);
    return false;
  }
  render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  render->RenderStart();
  // The scene is always closed and shown, even when drawing failed half-way.
  struct Closer {
    Game& g;
    TG2Render* r;
    ~Closer() { end_frame(g, *r); }
  } closer{game, render};
  if (draw) draw();
  // Drawn after the screen's content so that the fade covers it; skipped when `draw` throws.
  draw_FadeRect(game);
  return true;
}

void end_frame(Game& game, TG2Render& render) {
  // A scene whose drawing failed half-way is still shown, and the next frame starts on
  // the window.
  end_scaled_scene(game);
  render.RenderStop();
  try {
    // Only recordings and screenshots look at the finished frame.
    if (game.hooks.before_present) game.hooks.before_present();
  } catch (...) {
    game.write_errorlog("Error before present");
  }
  render.Present();
}
