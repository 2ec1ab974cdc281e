/*
 * Runs the level reader and writer on the root object's state, then turns the screen named in the
 * result into the next game state. Each call builds its own LevelIo from the files, log, world
 * number and mode flags.
 */
#include "game/level/level_loading.h"

#include "game/core/game.h"

namespace {

void EnterScreen(Game& game, LevelScreen screen) {
  switch (screen) {
    case LevelScreen::Refusal: game.flow.nstate = StateLevelDamaged; break;
    case LevelScreen::MainMenu: game.flow.nstate = StateMainMenu; break;
    case LevelScreen::FileChooser: game.flow.nstate = StateFileChooser; break;
    case LevelScreen::None: break;
  }
}

}  // namespace

LevelResult load_level(Game& game, std::string_view name, int32_t& neditstate) {
  int edit = neditstate;
  // The main menu counts whether it is the present state or the one already queued.
  LevelIo io{game.files, game.errorlog, game.progress.nwelt, edit,
             game.flow.nstate == StateMainMenu || game.flow.nnextstate == StateMainMenu,
             game.flow.nstate == StateEditor};
  LevelResult r = load_level(game.level, io, name);
  // Written back on failure too, since r is not consulted first.
  neditstate = edit;
  EnterScreen(game, r.screen);
  return r;
}

LevelResult save_level(Game& game, std::string_view name) {
  int edit = 0;
  LevelIo io{game.files, game.errorlog, game.progress.nwelt, edit, false, game.flow.nstate == StateEditor};
  LevelResult r = save_level(game.level, io, name);
  EnterScreen(game, r.screen);
  return r;
}
