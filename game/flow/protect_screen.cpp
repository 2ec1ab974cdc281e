/*
 * Draws a refusal text until Escape or a time limit, then goes to the main menu. start_protect
 * clears the started flag and resets the scene time, so the first frame from do_protect fades in
 * and the limit counts from there. Each later frame either draws or hands over to go_main_menu.
 */
#include "game/flow/protect_screen.h"

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/fade.h"
#include "game/flow/screen_frame.h"
#include "game/flow/scene_setup.h"
#include "game/level/level_files.h"

void start_protect(Game& game) {
  guard(game.errorlog, "Start_protect", [&] {
    set_menucamera(game);
    game.flow.bolscreenstarted = false;
    game.action.bolfirstframe = false;
    game.flow.nstate = StateLevelDamaged;
    game.flow.nhoverbutton = -1;
    reset_scenetime(game);
    set_timer_enabled(game, true);
  });
}

void go_main_menu(Game& game) {
  set_timer_enabled(game, false);
  game.flow.nstate = StateLoading;
  reset_scenetime(game);
  // init_level adds no player while this is StateMainMenu, so it has to be set before the menu
  // hook runs.
  game.flow.nnextstate = StateMainMenu;
  game.flow.bolleaving = false;
  if (game.hooks.start_menu) {
    game.hooks.start_menu();
  } else {
    // Nothing to go back to yet: leaving the game is what the main menu would offer.
    close_main_window(game);
  }
  game.flow.nstate = StateMainMenu;
  set_timer_enabled(game, true);
}

void do_protect(Game& game) {
  guard(game.errorlog, "Do_protect", [&] {
    const double limit = game.flow.bolattract ? 20.0 : 40.0;
    if (!game.flow.bolescheld && game.clock.nroundtime <= limit) {
      screen_frame(game, "Protect", [&] {
        draw_text(game, get_text(game, kMsgLevelRefused), -1, 250, 0.3f);
        draw_text(game, get_text(game, "Press Escape"), -1, 600, 0.25f, true);
      });
      return;
    }
    // Cleared before leaving, so the same key press does not also act on the menu.
    game.flow.bolescheld = false;
    go_main_menu(game);
  });
}
