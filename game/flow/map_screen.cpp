/*
 * Runs the map view one frame at a time. The way out is tested first: it drops the held keys,
 * restores the view range, restarts the scene time and hands the state back to the round.
 * Otherwise the camera is placed to suit the level's size, and the entities, the level map and the
 * captions are drawn in that order.
 */
#include "game/flow/map_screen.h"

#include <algorithm>
#include <string>

#include "engine/g2_graphics.h"
#include "game/core/engine_input_reader.h"
#include "game/core/game.h"
#include "game/core/game_input.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/core/map_view.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/hud_layout.h"
#include "game/render/hud_textures.h"
#include "game/render/level_map.h"
#include "game/render/level_render.h"
#include "game/render/scene_lights.h"

void do_map(Game& game) {
  guard(game.errorlog, "Error in map scene", [&] {
    FlowVars& f = game.flow;
    const EngineInputReader in(engine_input(game));
    // Escape needs both the unspent press in bolescheld and the quit key being down at this
    // moment.
    if ((f.bolescheld && in.KeyDown(game.settings.keyquit)) ||
        map_time_over(game.clock.nroundtime, game.progress.nlevel)) {
      f.bolescheld = false;
      f.bolpauseheld = false;
      set_viewrange(game, false);
      reset_scenetime(game);
      f.nstate = StateAction;
      return;
    }
    screen_frame(game, "Map", [&] {
      if (game.app && game.app->Gfx()) game.app->Gfx()->RenderStates.SetZEnable(true);
      MapState& m = game.hud.map;
      const float fx = game.view.nmapfocusx, fy = game.view.nmapfocusy;
      const LevelState& lv = game.level;
      // The target keeps 16 units ahead of where the camera stood the frame before: the
      // round's camera on the first frame, the map camera's own after.
      const float z0 = m.camset ? m.camz : -game.action.ncamdist;
      // The longer side decides the distance: a level of 60 by 36 puts the camera at z = -50. From
      // the second frame on, z0 is -50 too and the target lies at -34.
      const float z = -float(std::max(lv.nlevelmaxx, lv.nlevelmaxy)) / 1.2f;
      set_camera(game, {fx, fy, z}, {fx, fy, z0 + 16});
      m.camz = z;
      m.camset = true;
      clear_lights(game);
      render_MapEngine(game);
      render_levelmap(game, fx, fy);
      if (game.settings.FPS) draw_hudtext(game, {"FPS: " + std::to_string(engine_fps(game)), 10, 70, 0.5f});
      draw_hudtext(game, {get_text(game, "Map"), 10, 20, 0.5f});
    });
  });
}
