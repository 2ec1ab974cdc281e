/*
 * Winds the game down in a fixed order when the main window closes, with the timer stopped first
 * so that no update runs meanwhile.
 */
#include "game/flow/shutdown.h"

#include "game/core/game.h"
#include "game/core/guard.h"

void form_close(Game& game) {
  guard(game.errorlog, "Error in FormClose", [&] {
    set_timer_enabled(game, false);
    call_hook(game, game.hooks.save_statistics);
    game.fx().stop_music();
    // Each engine has its own guard, so an exception while freeing one does not skip the other or
    // the final render calls.
    guard(game.errorlog, "Error engine.FreeItems", [&] {
      if (game.engine) game.engine->FreeItems();
    });
    guard(game.errorlog, "Error bonusengine.FreeItems", [&] {
      if (game.bonusengine) game.bonusengine->FreeItems();
    });
    call_hook(game, game.hooks.render_stop);
    call_hook(game, game.hooks.present);
  });
}
