/*
 * Runs the extras menu and sends its clicks to the options, help, credits or main menu.
 * start_extras builds the buttons and enters StateExtras, do_extras draws a frame or quits, and
 * extras_click acts on a button number.
 */
#include "game/flow/extras_screen.h"

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/credits_screen.h"
#include "game/flow/help_screen.h"
#include "game/flow/loading_screen.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_background.h"
#include "game/flow/options_screen.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"

void start_extras(Game& game) {
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  add_columnbutton400(game, get_text(game, "Options"), 230);
  add_columnbutton400(game, get_text(game, "Help"), 320);
  add_columnbutton400(game, get_text(game, "Credits"), 410);
  add_columnbutton400(game, get_text(game, "MainMenu"), 590);
  game.flow.nstate = StateExtras;
  reset_scenetime(game);
}

void do_extras(Game& game) {
  guard(game.errorlog, "DO_extras", [&] {
    // Escape quits the game here, while the last button goes back to the main menu. Pressed within
    // the first second, the flag is left set and takes effect once the time passes 1.0.
    if (game.flow.bolescheld && game.clock.nroundtime > 1.0) {
      game.flow.bolescheld = false;
      quit_game(game);
      return;
    }
    screen_frame(game, "Extras", [&] {
      draw_menubackground(game);
      draw_menuoverlay(game);
    });
  });
}

void extras_click(Game& game, int32_t button) {
  // The numbers follow the order in which start_extras adds the buttons, so a new button there
  // shifts the cases after it.
  switch (button) {
    case 0: start_options(game); break;
    case 1:
      start_loading(game);
      start_help(game);
      break;
    case 2: start_credits(game); break;
    case 3: back_to_mainmenu(game); break;
    default: break;
  }
}
