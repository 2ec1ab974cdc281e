#include "game/flow/update_step.h"

#include <cmath>

#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/flow/bonus_tally_screen.h"
#include "game/flow/editor_screen.h"
#include "game/flow/online_scores.h"
#include "game/level/drawn_positions.h"

namespace {

bool ShowsMenuButtons(uint8_t s) {
  switch (s) {
    case StateMainMenu: case StateGameMenu: case StateExtras: case StateCredits: case StateHelp:
    case StateOptions: case StateEditor: case StateHighscores: case StateOnlineHighscores:
    case StateFileChooser: case StateResults: case StateLevelUp: case StateLevelDamaged:
      return true;
    default:
      return false;
  }
}

bool RunsTombGroup(uint8_t s) {
  return s == StateMainMenu || s == StateGameMenu || s == StateExtras || s == StateOptions || s == StateAction ||
         s == StateGameOver;
}

// Random(n) x 0.04 rounded to nearest, ties to even: 0 with odds of about 1 in n / 25.
int32_t Dice(Game& game, int32_t n) { return int32_t(std::nearbyint(double(game.Random(n)) * 0.04)); }

}  // namespace

bool update_entity_group(Game& game, bool bonus) {
  std::unique_ptr<TG2Group>& group = bonus ? game.bonusengine : game.engine;
  if (!group) group = std::make_unique<TG2Group>();
  const bool timerOn = timer_enabled(game);
  if (group->Count() < 1 || !timerOn) {
    game.write_errorlog(bonus ? "Bonusengine Count 0" : "Engine Count 0");
    return false;
  }
  try {
    group->Update();
    return true;
  } catch (...) {
  }
  // A half-updated group is not kept: its items go, and if they cannot, the group does.
  try {
    if (!bonus || timer_enabled(game)) group->FreeItems();
  } catch (...) {
    group = std::make_unique<TG2Group>();
    game.write_errorlog(bonus ? "Error Bonusengine.FreeItems" : "Error engine.FreeItems");
  }
  return false;
}

void update_step(Game& game) {
  guard(game.errorlog, "Error in App.OnUpdate", [&] {
    FlowVars& f = game.flow;
    ClockValues& c = game.clock;
    const StepTime& step = Game::step();

    // Where everything stood before this step: frames until the next one draw between.
    if (game.engine) remember_step_positions(*game.engine);
    if (game.bonusengine) remember_step_positions(*game.bonusengine);

    adapt_activerange(c, engine_fps(game));
    poll_online(game);

    // Game time moves by the fixed step, so it agrees with every rule it times.
    c.ntotaltime += step.dt;
    c.nlevelstep = 0.04f;
    c.nupdatedice = Dice(game, 2048);

    guard(game.errorlog, "Error sfx update", [&] { game.fx().update_sound(); });

    if (game.settings.Particles) {
      if (!guard(game.errorlog, "Error particles update", [&] { game.fx().update_particles(); }))
        guard(game.errorlog, "Error particles update", [&] { game.fx().clear_particles(); });
    }

    // The challenge's start prompt has buttons too.
    if (ShowsMenuButtons(f.nstate) ||
        (f.nstate == StateChallenge && game.hooks.challenge_prompt && game.hooks.challenge_prompt()))
      call_hook(game, game.hooks.advance_buttons, step);

    // A frozen round stands still while its hand-over time runs (see do_action).
    if (game.round.bolfrozen) game.round.nfreezetime += step.dt;
    const bool still = f.bolleaving || game.round.bolfrozen;

    if (RunsTombGroup(f.nstate) && !still) update_entity_group(game, false);

    if (f.nstate == StateBonusTally) tally_update(game, step);
    if (f.nstate == StateEditor) editor_update(game, step.dt);

    if ((f.nstate == StateChallenge || f.nstate == StateBonusLevel) && !still) {
      if (update_entity_group(game, true) && f.nstate == StateChallenge && c.nupdatedice == 0 && c.ntotaltime > 2.0f)
        call_hook(game, game.hooks.challenge_spawn);
    }

    if (Dice(game, 90) == 0) game.fx().jitter_lights();
  });
}
