#include "game/flow/registration.h"

#include "game/core/game.h"
#include "game/creatures/mesh_monster.h"
#include "game/flow/action_round.h"
#include "game/flow/change_scene.h"
#include "game/flow/live_effects.h"
#include "game/flow/loading_screen.h"
#include "game/flow/protect_screen.h"
#include "game/flow/credits_screen.h"
#include "game/flow/extras_screen.h"
#include "game/flow/gameover_screen.h"
#include "game/flow/help_screen.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_input.h"
#include "game/flow/options_screen.h"
#include "game/flow/pause_screen.h"
#include "game/flow/results_screen.h"
#include "game/render/buttons.h"
#include "game/level/construction.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_player.h"
#include "game/render/billboards.h"
#include "game/render/level_render.h"
#include "game/render/scene_lights.h"

void register_game(Game& game) {
  game.set_effects(make_live_effects(game));
  register_player_factories(game);
  register_monster_factories(game);

  // What the frame loop and the round ask of the parts below them.
  game.hooks.load_permanent = [&game] {
    load_player_meshes(game);
    load_bullet_meshes(game);
  };
  game.hooks.load_leveldata = [&game](const std::string&) {
    load_leveldata(game);
    load_monsters(game, true);  // the shared kinds are kept by name, so this loads them once
    set_viewrange(game, false);
  };
  game.hooks.render_level = [&game](float x, float y) { render_level(game, x, y); };
  game.hooks.set_lights = [&game](float x, float y) { set_lights(game, x, y); };
  // Billboards are queued while the entities draw, so they go on top of them.
  game.hooks.render_hud = [&game] { render_billboards(game); };

  game.screens.Set(StateAction, do_action);
  game.screens.Set(StateLoading, do_loading);
  game.screens.Set(StateLevelDamaged, do_protect);
  game.screens.Set(StateMainMenu, do_menu);
  game.screens.Set(StateGameMenu, do_menu);
  game.screens.Set(StateExtras, do_extras);
  game.screens.Set(StateOptions, do_options);
  game.screens.Set(StateHelp, do_help);
  game.screens.Set(StateCredits, do_credits);
  game.screens.Set(StateResults, do_success);
  game.screens.Set(StateGameOver, do_over);
  game.screens.Set(StatePause, do_pause);
  game.screens.Set(StatePauseQuit, do_pause);
  game.hooks.start_menu = [&game] { start_menu(game, false); };
  game.hooks.advance_buttons = [&game](const StepTime& step) { update_buttons(game, step.dt); };
  register_menu_clicks(game);
  game.hooks.end_cutscene = [&game] { end_cutscene(game); };
  // This build has no cutscene player: every cutscene is over as soon as it starts.
  if (!game.hooks.load_cutscene) game.hooks.load_cutscene = [](const std::string&) { return false; };
}
