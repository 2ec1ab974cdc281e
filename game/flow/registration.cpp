#include "game/flow/registration.h"

#include "game/core/game.h"
#include "game/creatures/mesh_monster.h"
#include "game/flow/action_round.h"
#include "game/flow/change_scene.h"
#include "game/flow/live_effects.h"
#include "game/flow/loading_screen.h"
#include "game/flow/protect_screen.h"
#include "game/level/construction.h"

void register_game(Game& game) {
  game.set_effects(make_live_effects(game));
  register_player_factories(game);
  register_monster_factories(game);

  game.screens.Set(StateAction, do_action);
  game.screens.Set(StateLoading, do_loading);
  game.screens.Set(StateLevelDamaged, do_protect);
  game.hooks.end_cutscene = [&game] { end_cutscene(game); };
  // This build has no cutscene player: every cutscene is over as soon as it starts.
  if (!game.hooks.load_cutscene) game.hooks.load_cutscene = [](const std::string&) { return false; };
}
