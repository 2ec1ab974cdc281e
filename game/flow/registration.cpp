/*
 * Fills the game's tables of screens, hooks and button handlers with the functions that do the
 * work, so that code which knows only the Game can reach the screens, renderers and score lists.
 * Almost nothing runs here: the stored calls are made later, as when render_frame looks up the
 * routine of the current state and calls it with the game. The lambdas that capture the game hold
 * a reference to it, so the Game must stay at its address for as long as a hook can be called.
 * Setting a hook again replaces what it held, so the order matters where one is set twice.
 */
#include "game/flow/registration.h"

#include "engine/g2_app.h"
#include "engine/g2_render.h"
#include "game/core/game.h"
#include "game/creatures/mesh_monster.h"
#include "game/cutscene/xscene_player.h"
#include "game/flow/action_round.h"
#include "game/flow/bonus_level_screen.h"
#include "game/flow/bonus_tally_screen.h"
#include "game/bonus/bonus_tally.h"
#include "game/bonus/challenge_level.h"
#include "game/flow/challenge_screen.h"
#include "game/flow/change_scene.h"
#include "game/flow/live_effects.h"
#include "game/flow/loading_screen.h"
#include "game/flow/levelup_screen.h"
#include "game/flow/map_screen.h"
#include "game/flow/protect_screen.h"
#include "game/flow/credits_screen.h"
#include "game/flow/editor_screen.h"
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
  // This hook passes its callee's result on, while the scores themselves go back through the
  // reference; the other hooks in this function return nothing.
  game.hooks.local_highscores = [&game](LocalScores& scores) { return local_table_scores(game, scores); };
  game.hooks.load_statistics = [&game] { load_Statistik(game); };
  // form_close calls this hook while the window closes, after it has stopped the timer.
  game.hooks.save_statistics = [&game] { save_Statistik(game); };
  game.hooks.online_startup = [&game] { online_startup(game); };
}

void register_game(Game& game) {
  // With these installed, start_sound no longer finds the plain GameEffects base and leaves them
  // in place when it runs later.
  game.set_effects(make_live_effects(game));
  register_player_factories(game);
  register_monster_factories(game);
  register_item_factories(game);
  register_trap_factories(game);

  // What the frame loop and the round ask of the parts below them.
  game.hooks.load_permanent = [&game] {
    // These meshes do not depend on the world. The fixtures are loaded in two calls: this one
    // passes false, and load_world_presentation passes true for each world it loads.
    load_player_meshes(game);
    load_bullet_meshes(game);
    start_particles(game);
    load_fixture_meshes(game, false);
  };
  game.hooks.render_level = [&game](float x, float y) { render_level(game, x, y); };
  // On the challenge track an entity's (x, y) is its lane and depth.
  game.hooks.set_lights = [&game](float x, float y) {
    // Name entry takes the challenge lights as well, so both states must be named here; every
    // other state gets the ordinary set_lights.
    if (game.flow.nstate == StateChallenge || game.flow.nstate == StateNameEntry) set_challengelights(game, x, y);
    else set_lights(game, x, y);
  };
  game.hooks.render_levelup = [&game](float x, float y, float z) { render_levelup(game, x, y, z); };
  game.hooks.set_viewrange = [&game](bool wholelevel) { set_viewrange(game, wholelevel); };
  game.screens.Set(StateMap, do_map);
  game.hooks.start_levelup = [&game] { start_levelup(game); };
  // The shop's buttons fly in like every menu's; the menus install the same when they
  // come, this only fills the gap until then.
  if (!game.hooks.advance_buttons)
    game.hooks.advance_buttons = [&game](const StepTime& s) { update_buttons(game, s.dt); };
  // Two states share this routine. The table hands a routine only the game, so the state has to be
  // read from nstate where the two differ; the same holds for the menu pair and the pause pair
  // below.
  game.screens.Set(StateLevelUp, do_levelup);
  game.screens.Set(StateNameEntry, do_levelup);

  game.screens.Set(StateChallenge, do_challenge);
  game.hooks.start_challenge = [&game] { start_challenge(game); };
  game.hooks.challenge_prompt = [&game] { return challenge_prompt(game); };
  game.hooks.challenge_spawn = [&game] { challenge_spawn(game); };

  game.screens.Set(StateAction, do_action);
  game.screens.Set(StateBonusTally, do_bonus);
  game.hooks.start_bonus = [&game] { start_bonus(game); };
  game.screens.Set(StateBonusLevel, do_bonuslevel);
  game.hooks.enter_bonuslevel = [&game] { enter_bonuslevel(game); };
  game.screens.Set(StateLoading, do_loading);
  // start_protect leads to this state, for example when load_Game finds that the level could not
  // be loaded.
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
    // The online limit is passed only when online scores are on and a list has been read.
    // Otherwise the check gets nullopt, so an unset `lowest` is not mistaken for a score to beat.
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
  // Set without a test, so it also replaces the shop's filler from above; both step the buttons by
  // the same dt.
  game.hooks.advance_buttons = [&game](const StepTime& step) { update_buttons(game, step.dt); };
  register_menu_clicks(game);
  // The level editor; a play-test that ends in death goes back to it.
  game.screens.Set(StateEditor, do_edit);
  game.hooks.start_edit = [&game] { start_edit(game, true); };
  // Button handlers receive the game as an argument, so this one captures nothing, unlike the
  // hooks.
  game.buttons.onclick[StateEditor] = [](Game& g, int32_t b) { editor_click(g, b); };
  game.hooks.end_cutscene = [&game] { end_cutscene(game); };
  // end_playtest answers whether it has dealt with the end itself. Only when it returns false does
  // the normal end of a round run, so a play-test never goes through both.
  game.hooks.end_action = [&game] {
    if (!end_playtest(game)) end_action(game);
  };
  // The result is read from bolsceneover after loading: true means there is a scene to play, false
  // that it already counts as over.
  game.hooks.load_cutscene = [&game](const std::string& name) {
    load_xscene(game, name);
    return !game.flow.bolsceneover;
  };
  game.hooks.play_cutscene_frame = [&game] { render_xscene(game); };
  // The meaning flips here: the hook is told whether to keep the shared resources, end_xscene gets
  // the opposite. After "logo.scn" cutscene_frame passes true, so end_xscene receives false.
  game.hooks.release_cutscene = [&game](bool keepShared) { end_xscene(game, !keepShared); };
  // Does nothing without an app or a renderer, so the end of a cutscene and form_close can call it
  // without checking first.
  game.hooks.render_stop = [&game] {
    if (game.app && game.app->Render()) game.app->Render()->RenderStop();
  };
  // Shutdown ends the scene being drawn and shows it.
  game.hooks.present = [&game] {
    if (game.app && game.app->Render()) game.app->Render()->Present();
  };
}
