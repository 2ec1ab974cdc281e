/*
 * Shows the crematory: enter_bonuslevel loads its data and builds it, then do_bonuslevel runs once
 * per frame. A frame either hands over through change_scene or draws the chamber with
 * draw_chamber. The hero comes from mesh_player, the freeze from game.round and the entities from
 * game.bonusengine.
 */
#include "game/flow/bonus_level_screen.h"

#include "engine/g2_graphics.h"
#include "engine/g2_group.h"
#include "game/bonus/crematory.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/change_scene.h"
#include "game/flow/fade.h"
#include "game/flow/my_app.h"
#include "game/flow/screen_frame.h"
#include "game/render/billboards.h"
#include "game/render/hud.h"
#include "game/render/draw_text.h"
#include "game/render/particle_effects.h"
#include "game/render/scene_lights.h"
#include "game/level/drawn_positions.h"

namespace {

// The freeze the hero's way out starts hands over after the round's own time.
constexpr float kFreezeHandOver = 0.29f;

void draw_chamber(Game& game) {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (gfx) gfx->RenderStates.SetZEnable(true);
  DrawnPositions drawn(game.bonusengine.get(), step_fraction(game));
  MeshPlayer* p = mesh_player(game);
  BonusState& b = game.bonus;
  // Without a hero the view falls back to the chamber's entrance.
  const float px = p ? p->x : float(kEntranceX), py = p ? p->y : 0, pz = p ? p->z : float(kChamberMin);
  // The camera follows where he is drawn; the floor and its lights, where he stands.
  const float cx = p ? p->drawn_x() : px, cy = p ? p->drawn_y() : py, cz = p ? p->drawn_z() : pz;
  const float dt = float(game.clock.nframetime);
  // The tilt follows the way he faces: with unten it climbs at 2 per second to about 1, with oben
  // it sinks to about 0.2, and otherwise it stays. The full swing of 0.8 takes 0.4 s.
  if (p && p->richt == unten && b.nbonustilt < 1) b.nbonustilt += 2 * dt;
  if (p && p->richt == oben && b.nbonustilt > 0.2f) b.nbonustilt -= 2 * dt;
  bonus_camera(game, cx, cy, cz);
  set_bonuslights(game, px, pz);
  render_bonuslevel(game, px, pz);
  if (!game.bonusengine) {
    game.bonusengine = std::make_unique<TG2Group>();
    game.write_errorlog("bonusengine is nil");
  }
  for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.bonusengine->Render(pass);
  // Particles and billboards still test depth but do not write it, so they cannot cut holes in one
  // another.
  if (gfx) gfx->RenderStates.SetZWriteEnable(false);
  render_particles(game);
  render_billboards(game);
  if (gfx) {
    gfx->RenderStates.SetZWriteEnable(true);
    gfx->RenderStates.SetZEnable(false);
  }
  draw_actiongui(game);
  if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 70, 10);
  draw_bonushints(game);
}

}  // namespace

void enter_bonuslevel(Game& game) {
  load_bonusdata(game);
  init_bonuslevel(game);
}

void do_bonuslevel(Game& game) {
  guard(game.errorlog, "Error bonuslevel scene", [&] {
    FlowVars& f = game.flow;
    RoundState& r = game.round;
    // Out through the corridor, thrown out by a monster, or the floor gave way.
    if (f.bolleaving || (r.bolfrozen && r.nfreezetime >= kFreezeHandOver)) {
      r.bolfrozen = false;
      r.nfreezetime = 0;
      // change_scene picks back_from_crematory by this pair of states.
      f.nprevstate = StateBonusLevel;
      f.nnextstate = StateAction;
      change_scene(game);
      return;
    }
    screen_frame(game, "Bonuslevel", [&] { draw_chamber(game); });
  });
}
