/*
 * Starts a saved game or a user level picked from the menu. The file name travels in `nlevelfile`:
 * the chooser's confirm handlers and load_Game both read it there. Each way in ends either in a
 * running level or back at the main menu, so that a failed load does not leave the player on the
 * loading screen.
 */
#include "game/flow/saved_games.h"

#include <cctype>
#include <string>

#include "engine/g2_group.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/action_round.h"
#include "game/flow/change_scene.h"
#include "game/flow/file_chooser.h"
#include "game/flow/loading_screen.h"
#include "game/flow/loading_tips.h"
#include "game/flow/main_menu.h"
#include "game/flow/protect_screen.h"
#include "game/flow/scene_setup.h"
#include "game/level/start_game.h"
#include "game/scores/saved_game.h"

namespace {

void loading_frame(Game& game) {
  set_loadhelp(game);
  start_loading(game);
  reset_scenetime(game);
}

std::string lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values, which a plain char can
  // hold for non-ASCII letters.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void load_Game(Game& game) {
  FlowVars& f = game.flow;
  std::string player;
  const std::optional<SavedGame> saved = read_savedgame(game, game.level.nlevelfile, &player);
  if (!saved) {
    // Nothing to play: the loading screen must not stay.
    game.write_errorlog("Error loading saved game");
    back_to_mainmenu(game);
    f.nnextstate = StateMainMenu;
    return;
  }
  guard(game.errorlog, "Error loading saved game", [&] {
    set_timer_enabled(game, false);
    // A saved game is a campaign game, whatever was played before it in this run.
    start_game(game);
    // The saved values go in after start_game, so that its set-up of a new game cannot overwrite
    // them.
    game.progress.splayername = player;
    apply_savedgame(*saved, game.progress);
    free_group(game, false);
    free_group(game, true);
    game.menu.bolmenulevel = false;
    f.nprevstate = StateMainMenu;
    f.nnextstate = StateAction;
    start_action(game, true);
    reset_scenetime(game);
    set_ambient(game, 8);
    // This return leaves only the guarded lambda; the timer is still switched on again below.
    if (game.level.bolLoadFailed) {
      start_protect(game);
      return;
    }
    // Only a state still on loading moves on to play. If start_action chose another one, such as a
    // challenge, it stays, and nprevstate remains StateMainMenu.
    if (f.nstate == StateLoading) f.nstate = StateAction;
    if (f.nstate == StateAction) f.nprevstate = StateAction;
  });
  // Outside the guard, so the timer also runs again after an exception; without it the game would
  // stand still.
  if (!timer_enabled(game)) set_timer_enabled(game, true);
}

void continue_game(Game& game) {
  loading_frame(game);
  load_Game(game);
}

void open_chooser(Game& game, bool savegames) {
  ChooserRequest r;
  if (savegames) {
    r.extension = ".sav";
    r.initial = "*.sav";
    r.on_confirm = [](Game& g) {
      const std::string& name = g.level.nlevelfile;
      // Confirming the untouched "*.sav" pattern, in upper or lower case, counts as no choice and
      // returns to the menu.
      if (!name.empty() && lower(name) != "*.sav") {
        loading_frame(g);
        load_Game(g);
      } else {
        reset_scenetime(g);
        back_to_mainmenu(g);
        g.flow.nnextstate = StateMainMenu;
      }
    };
  } else {
    r.folder = "userlevel";
    r.extension = ".lev";
    r.on_confirm = [](Game& g) {
      std::string name = g.level.nlevelfile;
      // Cuts at the first ".lev", so "tomb.lev" becomes "tomb". The match is case-sensitive.
      const size_t lev = name.find(".lev");
      if (lev != std::string::npos) name.resize(lev);
      // An empty name goes back silently, while a refused one is logged first.
      if (name.empty() || !safe_file_name(name)) {
        if (!name.empty()) g.write_errorlog("Error reading level files");
        reset_scenetime(g);
        back_to_mainmenu(g);
        g.flow.nnextstate = StateMainMenu;
        return;
      }
      enter_userlevel(g, name);
    };
  }
  open_file_chooser(game, std::move(r));
}
