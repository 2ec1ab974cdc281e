/*
 * Draws the loading screen on demand, since long loading steps call it between their own work.
 * Each call of draw_loading is a complete frame: clear, wall, logo, then either the new-game page
 * or the level page, and the fade on top. start_loading sets the state and fetches the texts
 * before the first frame, and newgame_loading picks the page. The texts live in game.menu and stay
 * there from one call to the next.
 */
#include "game/flow/loading_screen.h"

#include "engine/g2_app.h"
#include "engine/g2_render.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/flow/fade.h"
#include "game/flow/loading_tips.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/draw_text.h"
#include "game/render/hud.h"

namespace {

// The world's wall tiled over the screen in plain pixels, darkened.
bool draw_wall(Game& game) {
  // The result is that of guard and does not say whether a wall was drawn: with no texture or
  // renderer the lambda simply returns, and the screen stays black there.
  return guard(game.errorlog, "Error rendering loading background", [&] {
    const TG2Texture2DBase* wall = game.res.texturestemp ? game.res.texturestemp->FindTexture("hwall01.png") : nullptr;
    if (!wall || !game.app || !game.app->Render2D()) return;
    if (game.app->RenderModes()) game.app->RenderModes()->BlendModeNormal();
    // 16 tiles of 128 pixels cover 2048 by 2048, starting at the top left corner.
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j)
        game.app->Render2D()->DrawRect(float(i * 128), float(j * 128), 128, 128, TG2Color(187, 187, 187, 255), wall);
  });
}

void draw_levelpage(Game& game) {
  draw_playerdataloading(game);
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  if (const TG2Texture2DBase* back =
          game.res.texturestemp ? game.res.texturestemp->FindTexture("backbig.png") : nullptr) {
    if (game.app && game.app->Render2D())
      game.app->Render2D()->DrawRect(384 * sx, 268.8f * sy, 256 * sx, 256 * sy, TG2Color(255, 255, 255, 255), back);
  }
  draw_text(game, game.flow.sloadheadline, true, 0.4f, 600, 0);
  draw_text(game, game.menu.sloadtip1, true, 0.3f, 660, 0);
  draw_text(game, game.menu.sloadtip2, true, 0.3f, 684, 0);
  // About one draw in ten asks for another tip, and set_loadhelp still holds it back until the
  // current one has had its time. Coming after the texts are drawn, a new tip appears with the
  // next draw.
  if (game.menu.sloadtip1.empty() || game.Random(10) == 0) set_loadhelp(game);
}

void draw_newgamepage(Game& game) {
  // Fetched before drawing, so the page has its lines even when start_loading skipped
  // set_loadhelp.
  if (game.menu.snewgame[0].empty()) set_loadhelp(game);
  draw_controls(game);
  draw_text(game, game.flow.sloadheadline, true, 0.4f, 300, 0);
  static constexpr float kY[6] = {400, 424, 560, 584, 660, 684};
  for (int i = 0; i < 6; ++i) draw_text(game, game.menu.snewgame[i], true, 0.3f, kY[i], 0);
}

}  // namespace

void draw_loading(Game& game) {
  guard(game.errorlog, "Do_loadingscene", [&] {
    TG2Render* render = game.app ? game.app->Render() : nullptr;
    if (!render || !render->GetCanRender()) {
      game.write_errorlog("Can not render in LoadingScene");
      return;
    }
    // A switch may be half-way through a frame when it shows the loading screen.
    if (render->InScene()) render->RenderStop();
    render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
    render->RenderStart();
    // Ends the frame on every way out of this scope, including the early return after draw_wall
    // and an exception. It is created only after RenderStart, so there is always a started frame
    // to end.
    struct Closer {
      Game& g;
      TG2Render* r;
      ~Closer() { end_frame(g, *r); }
    } closer{game, render};
    if (!draw_wall(game)) return;
    draw_logo(game);
    if (newgame_loading(game)) draw_newgamepage(game);
    else draw_levelpage(game);
    draw_FadeRect(game);
  });
}

void start_loading(Game& game) {
  set_ambient(game, StateLoading);
  game.flow.nstate = StateLoading;
  game.flow.bolleaving = false;
  // On the way to a challenge at level 0 or below the texts are not fetched here; both pages fetch
  // them when they are missing.
  if (!(game.flow.nnextstate == StateChallenge && game.progress.nlevel <= 0)) set_loadhelp(game);
  draw_loading(game);
}

void do_loading(Game& game) { draw_loading(game); }
