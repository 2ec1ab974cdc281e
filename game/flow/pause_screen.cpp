/*
 * Holds the game on the pause screen until a key continues or ends it. Continuing puts back the
 * state kept in nprevstate; ending, possible in StatePauseQuit, goes through end_game to the score
 * entry or the main menu. Both ways return before anything is drawn.
 */
#include "game/flow/pause_screen.h"

#include "engine/g2_input.h"
#include "game/core/game.h"
#include "game/core/game_input.h"
#include "game/core/guard.h"
#include "game/flow/action_round.h"
#include "game/flow/change_scene.h"
#include "game/flow/loading_screen.h"
#include "game/flow/menu_background.h"
#include "game/flow/screen_frame.h"
#include "game/render/draw_text.h"
#include "game/render/menu_pictures.h"

namespace {

bool key_held(const Game& game, uint8_t key) {
  const TG2Input* in = engine_input(game);
  return in && in->KeyState()[key];
}

}  // namespace

void end_game(Game& game) {
  FlowVars& f = game.flow;
  game.fx().stop_music();
  game.fx().play_music("Menu");
  // A user level never leads to the score entry. When enterscore runs, it takes over from here and
  // the change to the main menu below is skipped.
  if (!game.level.bolUserLevel && game.hooks.score_qualifies && game.hooks.score_qualifies() &&
      game.hooks.enterscore) {
    game.hooks.enterscore();
    return;
  }
  f.nprevstate = f.nstate;
  f.nnextstate = StateMainMenu;
  change_scene(game);
}

void do_pause(Game& game) {
  guard(game.errorlog, "Error in Pause", [&] {
    FlowVars& f = game.flow;
    // The key must be down and its press unspent. Clearing the flag makes one press count once,
    // even while the key stays down.
    if (key_held(game, game.settings.keypause) && f.bolpauseheld) {
      f.bolpauseheld = false;
      f.nstate = f.nprevstate;
      return;
    }
    if (f.nstate == StatePauseQuit && key_held(game, game.settings.keyquit) && f.bolescheld) {
      f.bolescheld = false;
      end_game(game);
      return;
    }
    // The frozen scene stays as it was: no fade from black over it.
    f.bolscreenstarted = true;
    screen_frame(game, "Pause", [&] {
      const float sx = f.nscalex, sy = f.nscaley;
      // The round's scene is drawn again beneath the pause picture; no other state gets a scene
      // here.
      if (f.nprevstate == StateAction) draw_action_scene(game);
      if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 70, 10);
      draw_menupicture(game, menupic::pause, 384 * sx, 250 * sy, 281.6f * sx, 128 * sy, TG2Color(255, 255, 255, 255));
      draw_text(game, f.nstate == StatePauseQuit ? "Press P to continue or ESC to end game" : "Press P to continue", true,
                0.3f, 354, 0);
    });
  });
}
