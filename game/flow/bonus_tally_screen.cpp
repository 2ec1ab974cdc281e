/*
 * Shows the tally after a level, with counting and drawing kept apart: tally_update moves the
 * count on with the update steps, do_bonus draws it frame by frame. Both centre on the hero, or on
 * the tomb's last camera position when there is none. Once tally_over says so, do_bonus calls
 * change_scene instead of drawing.
 */
#include "game/flow/bonus_tally_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_graphics.h"
#include "engine/g2_group.h"
#include "game/bonus/bonus_tally.h"
#include "game/core/engine_input_reader.h"
#include "game/core/game.h"
#include "game/core/game_input.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/change_scene.h"
#include "game/flow/fade.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/level/grid_queries.h"
#include "game/render/billboards.h"
#include "game/render/level_render.h"
#include "game/render/particle_effects.h"

namespace {

// The camera backs away from the hero over the tally's first seconds.
void draw_scene(Game& game) {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (gfx) gfx->RenderStates.SetZEnable(true);
  MeshPlayer* p = mesh_player(game);
  const float px = p ? p->x : game.action.ncamx, py = p ? p->y : game.action.ncamy;
  const float t = float(game.clock.nroundtime);
  // The distance grows by 1 every 9 s and stops at 2 more: with ncamdist 4 the camera is at z -5
  // after 9 s.
  const float camz = -(std::min(t / 9.0f, 2.0f) + game.action.ncamdist);
  set_camera(game, {px, py, camz}, {px, py, camz + 16.0f});
  const float row = p ? float(p->yreihe) : py;
  render_level(game, px, row);
  render_leveleffects(game, px, row);
  if (!game.engine) {
    game.engine = std::make_unique<TG2Group>();
    game.write_errorlog("engine is nil in do_bonus");
  }
  for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.engine->Render(pass);
  if (gfx) {
    // The lamp circles the hero at the camera's depth, radius 2, once in about 6.3 s (2 pi),
    // because the angle is the round time itself.
    TG2Light& lamp = gfx->Lights.Lights(0);
    lamp.SetPoint(light_diffuse(game.settings, TG2Color(255, 238, 238)), 6.6f,
                  {px + 2 * std::cos(t), py + 2 * std::sin(t), camz});
    lamp.SetEnabled(true);
    lamp.Apply();
  }
  draw_tally_backpack(game, px, py, camz);
  if (gfx) gfx->RenderStates.SetZWriteEnable(false);
  render_particles(game);
  render_billboards(game);
  if (gfx) {
    gfx->RenderStates.SetZWriteEnable(true);
    gfx->RenderStates.SetZEnable(false);
  }
  draw_tally_texts(game);
}

}  // namespace

void do_bonus(Game& game) {
  guard(game.errorlog, "Error in bonus scene", [&] {
    FlowVars& f = game.flow;
    BonusState& b = game.bonus;
    // The flag lets the fade start once, though the time test holds on later frames too.
    if (game.clock.nroundtime > kTallyFadeOut && !b.boltallyfadeout) {
      b.boltallyfadeout = true;
      fade_out(game);
    }
    const EngineInputReader in(engine_input(game));
    if (tally_over(game, in.KeyDown(game.settings.keyquit))) {
      // The key press is used up here, so it does not act on the next scene.
      f.bolescheld = false;
      f.nnextstate = StateAction;
      game.fx().stop_music();
      change_scene(game);
      return;
    }
    screen_frame(game, "Bonus", [&] { draw_scene(game); });
  });
}

void tally_update(Game& game, const StepTime& step) {
  MeshPlayer* p = mesh_player(game);
  tally_step(game, step, p ? p->x : game.action.ncamx, p ? p->y : game.action.ncamy);
}
