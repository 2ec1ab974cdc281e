/*
 * Offers the ways into a game and carries out the one clicked. A button is known only by the order
 * in which start_gamemenu adds it, so that order and the cases of gamemenu_click must change
 * together. The two also share `nlevelfile`, filled from the statistics file each time the menu
 * opens; while it is empty, Continue does nothing.
 */
#include "game/flow/game_menu.h"

#include "engine/g2_group.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/core/ini_file.h"
#include "game/flow/change_scene.h"
#include "game/flow/loading_screen.h"
#include "game/flow/main_menu.h"
#include "game/level/start_game.h"
#include "game/render/buttons.h"
#include "game/scores/saved_game.h"

void load_lastgame(Game& game) {
  IniFile ini;
  // Cleared first, so a file that can't be loaded leaves no name from an earlier chooser or menu.
  game.level.nlevelfile.clear();
  if (ini.Load(game.files, "Stats.ini")) game.level.nlevelfile = ini.ReadString("Pelmora2", "Lastgame", "");
  // The name becomes a file name: one that would leave the game's folder offers nothing.
  if (!game.level.nlevelfile.empty() && !safe_file_name(game.level.nlevelfile + ".sav")) {
    game.write_errorlog("Error reading Lastgame");
    game.level.nlevelfile.clear();
  }
}

void start_gamemenu(Game& game) {
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  // Must come before the Continue button, whose last argument depends on the name it reads.
  load_lastgame(game);
  add_columnbutton(game, get_text(game, "NewGame"), 230);
  add_columnbutton(game, get_text(game, "Continue"), 320, !game.level.nlevelfile.empty());
  add_columnbutton(game, get_text(game, "LoadGame"), 410);
  add_columnbutton(game, get_text(game, "OwnLevel"), 500);
  add_columnbutton(game, get_text(game, "MainMenu"), 590);
  game.flow.nstate = StateGameMenu;
  reset_scenetime(game);
}

void gamemenu_click(Game& game, int32_t button) {
  FlowVars& f = game.flow;
  switch (button) {
    case 0:
      game.progress.nlevel = 0;
      game.level.bolUserLevel = false;
      // Set before start_loading below, so the headline is already in place when loading starts.
      f.sloadheadline = get_text(game, "Loading Cutscene");
      // The demo's entities hold the world's meshes that clear_GFX frees.
      if (game.engine) game.engine->FreeItems();
      clear_GFX(game);
      // The world's data went with the temporary managers.
      game.res.sWelt.clear();
      game.menu.bolmenulevel = false;
      start_loading(game);
      play_cutscene(game, "vx2-briefing.scn");
      break;
    case 1:
      // The name is checked here as well as when the button is added, and without the hook the
      // click has no effect.
      if (game.level.nlevelfile.empty() || !game.hooks.continue_game) return;
      // It shows its own loading frame.
      game.hooks.continue_game();
      break;
    case 2:
      if (game.hooks.open_chooser) game.hooks.open_chooser(true);
      break;
    case 3:
      // Checked before anything changes: start_game must not run when no chooser can follow to
      // name the level.
      if (!game.hooks.open_chooser) return;
      start_game(game);
      f.nnextstate = StateAction;
      // The user-level flag, level 0 and the next state are all set before the chooser opens, so
      // whatever the hook runs already finds them.
      game.level.bolUserLevel = true;
      game.progress.nlevel = 0;
      game.hooks.open_chooser(false);
      break;
    case 4:
      back_to_mainmenu(game);
      break;
    default:
      break;
  }
}
