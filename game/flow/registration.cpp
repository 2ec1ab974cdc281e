#include "game/flow/registration.h"

#include "game/core/game.h"
#include "game/creatures/mesh_monster.h"
#include "game/flow/action_round.h"
#include "game/flow/bonus_tally_screen.h"
#include "game/bonus/bonus_tally.h"
#include "game/flow/change_scene.h"
#include "game/flow/live_effects.h"
#include "game/flow/loading_screen.h"
#include "game/flow/levelup_screen.h"
#include "game/flow/map_screen.h"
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
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_player.h"
#include "game/render/billboards.h"
#include "game/render/buttons.h"
#include "game/render/hud.h"
#include "game/render/level_render.h"
#include "game/render/levelup_shrine.h"
#include "game/render/particle_effects.h"
#include "game/render/scene_lights.h"
#include "game/flow/file_chooser.h"
#include "game/flow/highscore_screen.h"
#include "game/flow/online_scores.h"
#include "game/flow/online_screen.h"
#include "game/flow/saved_games.h"
#include "game/scores/local_scores.h"
#include "game/scores/saved_game.h"

void register_local_scores(Game& game) {
  game.hooks.load_local_scores = [&game] { startup_local_scores(game); };
  game.hooks.local_highscores = [&game](LocalScores& scores) { return local_table_scores(game, scores); };
  game.hooks.load_statistics = [&game] { load_Statistik(game); };
  game.hooks.save_statistics = [&game] { save_Statistik(game); };
  game.hooks.online_startup = [&game] { online_startup(game); };
}

void register_game(Game& game) {
  game.set_effects(make_live_effects(game));
  register_player_factories(game);
  register_monster_factories(game);
  register_item_factories(game);
  register_trap_factories(game);

  // What the frame loop and the round ask of the parts below them.
  game.hooks.load_permanent = [&game] {
    load_player_meshes(game);
    load_bullet_meshes(game);
    start_particles(game);
    load_fixture_meshes(game, false);
  };
  game.hooks.load_leveldata = [&game](const std::string&) {
    load_leveldata(game);
    load_monsters(game, true);  // the shared kinds are kept by name, so this loads them once
    load_fixture_meshes(game, true);
    set_viewrange(game, false);
  };
  game.hooks.render_level = [&game](float x, float y) { render_level(game, x, y); };
  game.hooks.set_lights = [&game](float x, float y) { set_lights(game, x, y); };
  game.hooks.render_levelup = [&game](float x, float y, float z) { render_levelup(game, x, y, z); };
  game.hooks.set_viewrange = [&game](bool wholelevel) { set_viewrange(game, wholelevel); };
  // Particles and billboards go after the entities, particles first; billboards are
  // queued while the entities draw, so they go on top of them; the HUD over everything.
  game.hooks.render_hud = [&game] {
    render_particles(game);
    render_billboards(game);
    draw_actiongui(game);
  };
  game.hooks.render_levelmap = [&game](int place, bool marker) { render_worldmap(game, place, marker); };
  game.screens.Set(StateMap, do_map);
  game.hooks.start_levelup = [&game] { start_levelup(game); };
  // The shop's buttons fly in like every menu's; the menus install the same when they
  // come, this only fills the gap until then.
  if (!game.hooks.advance_buttons)
    game.hooks.advance_buttons = [&game](const StepTime& s) { update_buttons(game, s.dt); };
  game.screens.Set(StateLevelUp, do_levelup);
  game.screens.Set(StateNameEntry, do_levelup);

  game.screens.Set(StateAction, do_action);
  game.screens.Set(StateBonusTally, do_bonus);
  game.hooks.start_bonus = [&game] { start_bonus(game); };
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
  // High scores, the end of a game, saved games and the file chooser.
  game.screens.Set(StateHighscores, do_high);
  game.screens.Set(StateFileChooser, do_showfiles);
  game.hooks.start_high = [&game] { start_high(game); };
  // The online list's lowest score counts once a list has been read.
  game.hooks.score_qualifies = [&game] {
    return score_qualifies(game, online_on(game) && game.online.haslist
                                     ? std::optional<int32_t>(game.online.tips.lowest)
                                     : std::nullopt);
  };
  game.screens.Set(StateOnlineHighscores, do_highonline);
  game.hooks.enterscore = [&game] { enterscore(game); };
  // A save that fails is logged; the level switch goes on.
  game.hooks.save_game = [&game] { save_Game(game); };
  game.hooks.continue_game = [&game] { continue_game(game); };
  game.hooks.open_chooser = [&game](bool savegames) { open_chooser(game, savegames); };
  game.hooks.advance_buttons = [&game](const StepTime& step) { update_buttons(game, step.dt); };
  register_menu_clicks(game);
  game.hooks.end_cutscene = [&game] { end_cutscene(game); };
  game.hooks.end_action = [&game] { end_action(game); };
  // This build has no cutscene player: every cutscene is over as soon as it starts.
  if (!game.hooks.load_cutscene) game.hooks.load_cutscene = [](const std::string&) { return false; };
}
