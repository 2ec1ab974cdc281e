/*
 * Moves the game from one scene to the next. A screen sets nprevstate and nnextstate and calls
 * change_scene, which stops the timer, puts nstate on StateSwitching and lets switch_body choose
 * the work by that pair. start_action can call change_scene again from within, when a new world's
 * challenge is due, so next_level looks at the states once more after it returns. Cutscenes go
 * through play_cutscene and end_cutscene; enter_level and enter_userlevel start a chosen level.
 */
#include "game/flow/change_scene.h"
#include "game/flow/round_presentation.h"
#include "game/flow/editor_screen.h"

#include <strings.h>

#include "engine/g2_group.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/bonus/crematory.h"
#include "game/core/guard.h"
#include "game/flow/action_round.h"
#include "game/flow/loading_screen.h"
#include "game/flow/protect_screen.h"
#include "game/flow/results_screen.h"
#include "game/flow/scene_setup.h"
#include "game/level/construction.h"
#include "game/level/grid_queries.h"
#include "game/level/entity_factory.h"
#include "game/creatures/mesh_player.h"
#include "game/level/start_game.h"
#include "game/level/tile_codes.h"

// A group whose FreeItems throws is replaced by a new one, so leftovers of the old scene cannot
// stay in it. A missing group needs nothing.
void free_group(Game& game, bool bonus) {
  auto& group = bonus ? game.bonusengine : game.engine;
  if (!group) return;
  try {
    group->FreeItems();
  } catch (...) {
    group = std::make_unique<TG2Group>();
    game.write_errorlog(bonus ? "Error Bonusengine.FreeItems" : "Error engine.FreeItems");
  }
}

namespace {

// A refused campaign level gets its screen; a missing user level goes back to the menu.
bool level_refused(Game& game) {
  // True means another screen has been opened; the caller must return without touching nstate.
  if (!game.level.bolLoadFailed) return false;
  if (game.flow.nstate == StateLevelDamaged || !game.level.bolUserLevel) start_protect(game);
  else go_main_menu(game);
  return true;
}

// `above` is just the starting height: in the round the camera glides from there to one above his
// row.
void place_camera_on_player(Game& game, float above) {
  if (MeshPlayer* p = mesh_player(game)) {
    game.action.ncamx = p->x;
    game.action.ncamy = float(p->yreihe) + above;
  }
}

void next_level(Game& game) {
  FlowVars& f = game.flow;
  // The level is raised before saving, so the save names the level about to start.
  game.progress.nlevel += 1;
  call_hook(game, game.hooks.save_game);
  free_group(game, false);
  pump(game);
  start_action(game, false);
  if (level_refused(game)) return;
  // Going from 5 to 6, start_action has already switched to the challenge; setting StateAction
  // would tear the player out of it.
  if (f.nnextstate != StateChallenge && f.nstate != StateChallenge) {
    f.nstate = StateAction;
    f.nprevstate = StateAction;
  }
}

void back_from_crematory(Game& game) {
  FlowVars& f = game.flow;
  MeshPlayer* p = mesh_player(game);
  // Read before remove_player, after which p must not be used.
  const bool dying = p && p->status == sterben;
  // Back at the crematory's door in the tomb, where he went in.
  const float px = game.bonus.nreturnx, py = game.bonus.nreturny;
  remove_player(game);
  free_group(game, true);
  release_bonusdata(game);
  // The crematory's key opened its own gate only; the tomb's key is as he left it.
  game.progress.bolkey = game.bonus.boltombkey;
  pump(game);
  set_ambient(game, StateAction);
  // nprevstate is still StateBonusLevel, so start_action leaves the tomb as it was.
  start_action(game, false);
  MeshPlayer* np = mesh_player(game);
  if (!np || np->Dead()) np = add_player(game, game.player.meshes);
  if (np) {
    // Position, goal and last position get the same point, so no leftover movement pulls him away
    // from the door.
    np->x = np->nDestX = np->xlast = px;
    np->y = np->nDesty = np->ylast = py;
    np->yreihe = cell_of(py);
    np->z = 1;
    np->status = dying ? sterben : reinkommen;
    np->set_playeranim(true);
    tor_sofort(game, cell_of(px), cell_of(py), false, true);
    game.fx().play_sfx(Sfx(12), px, py, 0);
  }
  place_camera_on_player(game, 9.0f);
  reset_scenetime(game);
  f.nstate = StateAction;
}

void switch_body(Game& game) {
  FlowVars& f = game.flow;
  if (f.nnextstate == StateHighscores) {
    call_hook(game, game.hooks.start_high);
    f.nstate = StateHighscores;
  }
  if (f.nnextstate == StateChallenge) {
    f.sloadheadline = get_text(game, "Loading SFX");
    guard(game.errorlog, "Error loading Soundfiles menu", [&] { game.sound.load_soundfx(GameSound::kEffectFile, GameSound::kEffectCount); });
    pump(game);
    // Here a game is already under way: the last scene was neither a cutscene nor the main menu,
    // or the level is above 1. The other branch begins a new game.
    if ((f.nprevstate != StateCutscene && f.nprevstate != StateMainMenu) || game.progress.nlevel > 1) {
      if (f.nprevstate != StateCutscene) {
        game.progress.init_playerdata(true);
      } else {
        // start_action may call change_scene itself for a new world. With nprevstate still
        // StateCutscene that inner call would come through here and raise the level a second time.
        f.nprevstate = StateSwitching;
        game.progress.nlevel += 1;
        call_hook(game, game.hooks.save_game);
        free_group(game, false);
        pump(game);
        start_action(game, false);
      }
    } else {
      start_game(game);
      game.action.bolnewgame = true;
      start_action(game, false);
    }
    if (game.hooks.start_challenge) {
      game.hooks.start_challenge();
      f.nstate = StateChallenge;
    } else {
      // No challenge level yet: straight on into the level it leads to.
      f.nprevstate = StateChallenge;
      f.nnextstate = StateAction;
      free_group(game, false);
      free_group(game, true);
      start_action(game, false);
      if (level_refused(game)) return;
      if (mesh_player(game)) f.nstate = StateAction;
      place_camera_on_player(game, 6.0f);
    }
    if (!timer_enabled(game)) set_timer_enabled(game, true);
    return;
  }
  if (f.nnextstate == StateBonusTally && f.nprevstate == StateAction) {
    call_hook(game, game.hooks.start_bonus);
    f.nstate = StateBonusTally;
  } else if (f.nnextstate == StateBonusLevel && (f.nprevstate == StateAction || f.nprevstate == StateBonusLevel)) {
    call_hook(game, game.hooks.start_bonus);
    reset_scenetime(game);
    reset_leavetime(game);
    // Place and key are saved before Die and before the crematory gets its own hero;
    // back_from_crematory needs both.
    if (MeshPlayer* p = mesh_player(game)) {
      game.bonus.nreturnx = p->x;
      game.bonus.nreturny = p->y;
      game.bonus.boltombkey = game.progress.bolkey;
      game.level.levelhinten.set(cell_of(p->x), cell_of(p->y), 101);
      p->Die();
    }
    call_hook(game, game.hooks.enter_bonuslevel);
    reset_scenetime(game);
    set_ambient(game, StateBonusLevel);
    f.bolscreenstarted = false;
    f.nstate = StateBonusLevel;
  } else if (f.nnextstate == StateAction && f.nprevstate == StateChallenge) {
    free_group(game, false);
    free_group(game, true);
    pump(game);
    start_action(game, false);
    if (level_refused(game)) return;
    reset_scenetime(game);
    if (mesh_player(game)) f.nstate = StateAction;
    place_camera_on_player(game, 6.0f);
  } else if (f.nnextstate == StateAction && (f.nprevstate == StateAction || f.nprevstate == StateBonusTally)) {
    next_level(game);
  } else if (f.nnextstate == StateAction && f.nprevstate == StateBonusLevel) {
    back_from_crematory(game);
  } else if (f.nnextstate == StateMainMenu) {
    call_hook(game, game.hooks.start_menu);
    f.nstate = StateMainMenu;
  }
}

}  // namespace

void play_cutscene(Game& game, const std::string& name) {
  FlowVars& f = game.flow;
  f.scutscene = name;
  // A scene that fails to load counts as over at once, so the game does not wait for it. Without a
  // loader the flag stays false.
  f.bolsceneover = game.hooks.load_cutscene && !game.hooks.load_cutscene(name);
  reset_scenetime(game);
  f.nstate = StateCutscene;
}

void change_scene(Game& game) {
  guard(game.errorlog, "Error change scene", [&] {
    FlowVars& f = game.flow;
    // A play-test from the editor ends where the round would hand over: back to the editor.
    if (end_playtest(game)) return;
    f.nstate = StateSwitching;
    // A notice of the last scene does not follow the player into the next.
    game.score.nnotice.clear();
    game.score.nnoticetime = 0;
    f.bolscreenstarted = false;
    f.bolenginelock = f.bolbonuslock = true;
    f.bolleaving = false;
    reset_leavetime(game);
    reset_scenetime(game);
    set_timer_enabled(game, false);
    pump(game);

    // After levels 10, 30 and 40 a cutscene comes first, and this call returns before switch_body.
    if (f.nprevstate == StateBonusTally) {
      const int32_t lv = game.progress.nlevel;
      const char* scene = lv == 10 ? "vx2-briefing2.scn" : lv == 30 ? "vx2-briefing3.scn" : lv == 40 ? "VX-abspann.scn" : nullptr;
      if (scene) {
        f.sloadheadline = get_text(game, "Loading Cutscene");
        start_loading(game);
        reset_scenetime(game);
        play_cutscene(game, scene);
        set_timer_enabled(game, true);
        return;
      }
    }
    // The loading screen shows after a challenge and on the way to a tomb, not for tally or
    // crematory. nstate is put back because start_loading may change it.
    if ((f.nprevstate == StateChallenge || f.nnextstate == StateAction) && f.nnextstate != StateBonusTally &&
        f.nnextstate != StateBonusLevel) {
      start_loading(game);
      f.nstate = StateSwitching;
    }
    f.bolenginelock = f.bolbonuslock = false;
    if (f.nnextstate == 16) f.nnextstate = StateMainMenu;

    switch_body(game);

    // If no branch has chosen a state, nstate is still StateSwitching and becomes nnextstate.
    // nprevstate is taken just before that.
    if (f.nstate == StateLoading) f.nstate = StateSwitching;
    f.nprevstate = f.nstate;
    pump(game);
    if (f.nstate == StateSwitching) f.nstate = f.nnextstate;
    // Loading took time; clearing the clocks again keeps it out of the new scene.
    reset_leavetime(game);
    reset_scenetime(game);
    set_timer_enabled(game, true);
  });
}

void end_cutscene(Game& game) {
  guard(game.errorlog, "Error end cutscene", [&] {
    FlowVars& f = game.flow;
    // A reference into the flow state: play_cutscene changes what it names, so the logo branch has
    // to return before the next comparison.
    const std::string& ended = f.scutscene;
    if (strcasecmp(ended.c_str(), "logo.scn") == 0) {
      start_loading(game);
      game.res.sWelt.clear();
      play_cutscene(game, "intro.scn");
      return;
    }
    if (strcasecmp(ended.c_str(), "intro.scn") == 0) {
      set_timer_enabled(game, false);
      f.nstate = StateLoading;
      f.nhoverbutton = -1;
      f.nnextstate = StateMainMenu;
      if (game.hooks.start_menu) {
        game.hooks.start_menu();
        reset_scenetime(game);
        f.nstate = StateMainMenu;
      } else {
        // Until the menus exist the game begins with the first level of world 1.
        enter_level(game, 1, 1);
      }
      set_timer_enabled(game, true);
      return;
    }
    // Case is ignored because change_scene plays this scene as "VX-abspann.scn".
    if (strcasecmp(ended.c_str(), "vx-abspann.scn") == 0) {
      start_loading(game);
      if (game.hooks.enterscore && !game.level.bolUserLevel && game.hooks.score_qualifies &&
          game.hooks.score_qualifies()) {
        game.hooks.enterscore();
      } else {
        start_success(game);
      }
      return;
    }
    if (game.progress.splayername.empty()) game.progress.splayername = "Player 1";
    // do_challenge opens the name prompt on this flag.
    f.bolnameprompt = true;
    f.nnextstate = StateChallenge;
    change_scene(game);
  });
}

void enter_level(Game& game, int32_t world, int32_t place) {
  FlowVars& f = game.flow;
  start_game(game);
  game.action.bolnewgame = true;
  if (world < 1) world = 1;
  if (world > 8) world = 8;
  if (place < 1) place = 1;
  if (place > 5) place = 5;
  game.progress.nwelt = world;
  // World 3, place 2 gives 2 * 5 + 2 = 12.
  game.progress.nlevel = (world - 1) * 5 + place;
  // As after the world's challenge: the world stays, the level is built.
  const std::string sWelt = "Welt" + std::to_string(world);
  // start_action picks and loads no world when it comes from a challenge, so that has to be done
  // here.
  if (game.res.sWelt != sWelt) {
    game.res.sWelt = sWelt;
    LoadingScope loading(game);
    if (!load_objsettings(game.settings, game.files, sWelt)) game.write_errorlog("Error loading objsettings");
    load_world_presentation(game, sWelt);
  }
  // Posing as the end of a challenge keeps start_action from sending place 1 of a later world,
  // such as level 6, into the challenge.
  f.nprevstate = StateChallenge;
  f.nnextstate = StateAction;
  change_scene(game);
}

void enter_userlevel(Game& game, const std::string& name) {
  guard(game.errorlog, "Error start userlevel", [&] {
    FlowVars& f = game.flow;
    set_timer_enabled(game, false);
    start_game(game);
    game.level.bolUserLevel = true;
    game.level.nlevelfile = name;
    // Level 0 takes start_action into its first branch, where user_level_world picks the world to
    // draw with.
    game.progress.nlevel = 0;
    f.nprevstate = StateFileChooser;
    f.nnextstate = StateAction;
    start_loading(game);
    free_group(game, false);
    start_action(game, false);
    if (!level_refused(game)) {
      reinit_level(game);
      f.nstate = StateAction;
      f.nprevstate = StateAction;
    }
    reset_scenetime(game);
    set_timer_enabled(game, true);
  });
}
