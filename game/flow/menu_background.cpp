#include "game/flow/menu_background.h"

#include <cmath>

#include "engine/g2_graphics.h"
#include "engine/g2_group.h"
#include "engine/g2_light.h"
#include "game/core/settings.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/action_hints.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/render/billboards.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/level_render.h"
#include "game/render/particle_effects.h"
#include "game/render/scene_target.h"
#include "game/render/menu_pictures.h"
#include "game/level/drawn_positions.h"

void menu_wander(Game& game, float dt) {
  MenuState& m = game.menu;
  if (game.clock.nupdatedice == 0) {
    // The fifth entry, 4, matches no case below, so the camera then rests until the next roll.
    static constexpr int32_t kDirs[5] = {2, 3, 0, 1, 4};
    m.nmenudir = kDirs[game.Random(5)];
  }
  switch (m.nmenudir) {
    case 2: m.nmenux -= dt; break;
    case 3: m.nmenux += dt; break;
    case 0: m.nmenuy -= dt; break;
    case 1: m.nmenuy += dt; break;
    default: break;
  }
  // Later walls win, so a box too small to wander in ends with the camera going up.
  if (m.nmenux > m.nlevelmaxx - 2) m.nmenudir = 2;
  // The walls are tested after the move, with a margin of 2, so a turn takes effect on the next
  // frame. With x from 0 to 3, x = 1.5 passes both tests and direction 3 stays.
  if (m.nmenux < m.nlevelminx + 2) m.nmenudir = 3;
  if (m.nmenuy > m.nlevelmaxy - 2) m.nmenudir = 0;
  if (m.nmenuy < m.nlevelminy + 2) m.nmenudir = 1;
}

void draw_menubackground(Game& game) {
  MenuState& m = game.menu;
  if (game.clock.nupdatedice == 0) game.settings.Cam = game.Random(2);
  const TG2Vec3 pos{m.nmenux, m.nmenuy, -6.0f};
  TG2Vec3 target{pos.x, pos.y, pos.z + 20.0f};
  if (game.settings.Cam == 1) target = {pos.x, pos.y, pos.z + 4.0f};
  if (game.settings.Cam >= 2) target = {pos.x + 4.0f, pos.y, pos.z + 4.0f};
  set_camera(game, pos, target);
  if (!m.bolmenulevel) {
    menu_wander(game, float(game.clock.nframetime));
    return;
  }
  // Between two pictures of the tomb the last one is shown again; a new one moves the
  // camera on by the time since the last (begin_menu_scene sets the frame time to it).
  const bool fresh = begin_menu_scene(game);
  if (fresh) menu_wander(game, float(game.clock.nframetime));
  // The device starts with the depth test off and the menu is the first screen to draw a
  // tomb: without the test its back walls would cover the front, every layer shaded.
  if (TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr) gfx->RenderStates.SetZEnable(true);
  if (fresh) guard(game.errorlog, "Error render level in menu", [&] {
    render_level(game, m.nmenux, m.nmenuy);
    render_leveleffects(game, m.nmenux, m.nmenuy);
  });
  if (fresh) guard(game.errorlog, "Error render engine in menu", [&] {
    if (!game.engine) {
      game.engine = std::make_unique<TG2Group>();
      game.write_errorlog("engine is nil");
    }
    DrawnPositions drawn(game.engine.get(), step_fraction(game));
    for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.engine->Render(pass);
  });
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (fresh) guard(game.errorlog, "Error render particles in menu", [&] {
    // The tomb's dust and flames drift in front of what is drawn, never hiding it.
    const bool zwrite = gfx ? gfx->RenderStates.ZWriteEnable() : true;
    if (gfx) gfx->RenderStates.SetZWriteEnable(false);
    render_particles(game);
    render_billboards(game);
    if (gfx) gfx->RenderStates.SetZWriteEnable(zwrite);
  });
  end_scaled_scene(game);
  // A lamp circling the camera lights the buttons and the tomb behind them.
  if (gfx) {
    const float t = float(game.clock.nroundtime);
    TG2Light& lamp = gfx->Lights.Lights(0);
    lamp.SetPoint(light_diffuse(game.settings, game.scenelights.nworldcolor), 12.0f,
                  {pos.x + 2.0f * std::cos(t), pos.y + 2.0f * std::sin(t), pos.z});
    lamp.SetEnabled(true);
    lamp.Apply();
  }
}

void draw_logo(Game& game) {
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  draw_menupicture(game, menupic::logo, 256 * sx, 38.4f * sy, 512 * sx, 128 * sy, TG2Color(187, 187, 187, 187));
}

void draw_cursor(Game& game) { draw_mouse(game, game.menu.nmousex, game.menu.nmousey); }

void draw_menuoverlay(Game& game) {
  draw_buttons(game);
  if (TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr) {
    gfx->Lights.Lights(0).SetEnabled(false);
    gfx->Lights.Lights(0).Apply();
  }
  draw_logo(game);
  if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 10, 10);
  if (game.menu.bolmenulevel)
    draw_text(game, get_text(game, world_name(game.progress.nwelt)), false, 0.3f, 660, 720);
  if (game.flow.nstate == StateGameMenu) draw_text(game, game.level.nlevelfile, false, 0.5f, 664, 364);
  draw_cursor(game);
}
