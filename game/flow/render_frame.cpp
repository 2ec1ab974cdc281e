#include "game/flow/render_frame.h"

#include <strings.h>

#include "game/core/game.h"
#include "game/core/guard.h"

namespace {

void cutscene_frame(Game& game) {
  guard(game.errorlog, "Error rendering xscene", [&] {
    FlowVars& f = game.flow;
    const bool ends = (f.bolescheld && game.clock.nroundtime > 1.0) || f.bolsceneover || !game.settings.XScene;
    if (!ends) {
      call_hook(game, game.hooks.play_cutscene_frame);
      return;
    }
    const std::string ended = f.scutscene;
    const bool wasLogo = strcasecmp(ended.c_str(), "logo.scn") == 0;
    f.bolsceneover = true;
    set_timer_enabled(game, false);
    game.fx().stop_music();
    // The logo's resources are shared with the intro that follows it.
    call_hook(game, game.hooks.release_cutscene, wasLogo);
    call_hook(game, game.hooks.render_stop);
    f.nprevstate = StateCutscene;
    call_hook(game, game.hooks.end_cutscene);
    if (!wasLogo) f.bolsceneover = true;
    reset_scenetime(game);
    set_timer_enabled(game, true);
  });
}

}  // namespace

void render_frame(Game& game) {
  frame_clock(game);
  const uint8_t state = game.flow.nstate;
  if (state == StateCutscene) {
    cutscene_frame(game);
    return;
  }
  // StateSwitching has no routine: a switch is running and nothing is drawn.
  const ScreenRoutine* routine = game.screens.Get(state);
  if (!routine) return;
  // The render scale goes by what the frame's work cost on the game's clock (under the
  // autoplay driver's clock that is nothing, so its frames keep their full size).
  const uint64_t start = read_ticks(game);
  (*routine)(game);
  const uint64_t end = read_ticks(game);
  const double tick = game.clock.tickperiod;
  game.renderscale.OnFrame(double(end) * tick, double(end - start) * tick);
}
