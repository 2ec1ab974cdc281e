#include "game/flow/loading_screen.h"

#include "engine/g2_render.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"

void draw_loading(Game& game) {
  guard(game.errorlog, "Error drawing loading screen", [&] {
    TG2Render* render = game.app ? game.app->Render() : nullptr;
    if (!render || !render->GetCanRender()) return;
    // A switch may be half-way through a frame when it shows the loading screen.
    if (render->InScene()) render->RenderStop();
    render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
    render->RenderStart();
    draw_text(game, game.flow.sloadheadline, -1, 360, 0.4f);
    end_frame(game, *render);
  });
}

void start_loading(Game& game) {
  game.flow.nstate = StateLoading;
  draw_loading(game);
}

void do_loading(Game& game) { draw_loading(game); }
