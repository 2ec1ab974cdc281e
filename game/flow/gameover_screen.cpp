/*
 * Draws the game-over picture over the action scene until Escape or the time limit ends the game.
 * The check for leaving comes first and returns, so nothing is drawn after end_game.
 */
#include "game/flow/gameover_screen.h"

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/action_round.h"
#include "game/flow/pause_screen.h"
#include "game/flow/screen_frame.h"
#include "game/render/draw_text.h"
#include "game/render/menu_pictures.h"

void do_over(Game& game) {
  guard(game.errorlog, "DO_OVER", [&] {
    FlowVars& f = game.flow;
    const double t = game.clock.nroundtime;
    // Escape pressed at 0.4 s is not cleared here, so it counts once the time passes 1.0.
    if ((f.bolescheld && t > 1.0) || t > 5.0) {
      f.bolescheld = false;
      f.bolleaving = false;
      end_game(game);
      return;
    }
    screen_frame(game, "Over", [&] {
      const float sx = f.nscalex, sy = f.nscaley;
      // The scene is drawn only when the previous state was the action or game over itself;
      // otherwise just the picture and text appear.
      if (f.nprevstate == StateAction || f.nprevstate == StateGameOver) draw_action_scene(game);
      if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 10, 10);
      draw_menupicture(game, menupic::gameover, 384 * sx, 250 * sy, 281.6f * sx, 128 * sy,
                       TG2Color(187, 187, 187, 170));
      draw_text(game, get_text(game, "Press ESC to exit"), true, 0.3f, 354, 0);
    });
  });
}
