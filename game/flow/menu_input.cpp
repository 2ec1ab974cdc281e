#include "game/flow/menu_input.h"
#include "game/flow/online_screen.h"

#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/flow/extras_screen.h"
#include "game/flow/file_chooser.h"
#include "game/flow/game_menu.h"
#include "game/flow/highscore_screen.h"
#include "game/flow/levelup_screen.h"
#include "game/flow/main_menu.h"
#include "game/flow/options_screen.h"
#include "game/flow/protect_screen.h"
#include "game/flow/results_screen.h"
#include "game/render/buttons.h"

namespace {

bool hovers_buttons(Game& game, uint8_t s) {
  switch (s) {
    case StateMainMenu: case StateGameMenu: case StateExtras: case StateCredits: case StateHelp:
    case StateOptions: case StateEditor: case StateHighscores: case StateOnlineHighscores:
    case StateFileChooser: case StateResults: case StateLevelUp: case StateLevelDamaged:
      return true;
    case StateChallenge:
      return game.hooks.challenge_prompt && game.hooks.challenge_prompt();
    default:
      return false;
  }
}

void click_sound(Game& game) { game.fx().play_sfx(SfxClick, 0, 0, 0); }

}  // namespace

void form_mouse_move(Game& game, float x, float y) {
  game.menu.nmousex = x;
  game.menu.nmousey = y;
  if (hovers_buttons(game, game.flow.nstate)) hover_buttons(game, x, y);
}

void form_mouse_down(Game& game, float x, float y) {
  guard(game.errorlog, "Error in FormMouseDown", [&] {
    const uint8_t s = game.flow.nstate;
    // The press can come in the same poll as the move that brought the pointer here, and
    // is handled first: the button under the pointer is picked again.
    form_mouse_move(game, x, y);
    if (s == StateOptions) {
      options_click(game, x, y);
      return;
    }
    const int32_t button = game.flow.nhoverbutton;
    if (button < 0 && s != StateFileChooser) return;
    if (s >= kStateCount || !game.buttons.onclick[s]) return;
    // The click is spent: the next screen's buttons start unhovered.
    game.flow.nhoverbutton = -1;
    game.buttons.onclick[s](game, button);
  });
}

void register_menu_clicks(Game& game) {
  auto& on = game.buttons.onclick;
  on[StateMainMenu] = [](Game& g, int32_t b) {
    click_sound(g);
    mainmenu_click(g, b);
  };
  on[StateGameMenu] = [](Game& g, int32_t b) {
    // Loading a game has its own sound.
    if (b != 1 && b != 2) click_sound(g);
    gamemenu_click(g, b);
  };
  on[StateExtras] = [](Game& g, int32_t b) {
    click_sound(g);
    extras_click(g, b);
  };
  auto back = [](Game& g, int32_t) {
    click_sound(g);
    back_to_mainmenu(g);
  };
  on[StateCredits] = back;
  on[StateHelp] = back;
  on[StateResults] = [](Game& g, int32_t) {
    click_sound(g);
    leave_success(g);
  };
  on[StateHighscores] = [](Game& g, int32_t b) {
    click_sound(g);
    high_click(g, b);
  };
  on[StateOnlineHighscores] = [](Game& g, int32_t b) {
    click_sound(g);
    onlinehigh_click(g, b);
  };
  on[StateFileChooser] = [](Game& g, int32_t b) {
    click_sound(g);
    chooser_click(g, b);
  };
  on[StateLevelDamaged] = [](Game& g, int32_t) {
    click_sound(g);
    go_main_menu(g);
  };
  // The shrine's shop: a click buys the hovered upgrade. Dimmed buttons are never hovered,
  // and a purchase the rank no longer pays for buys nothing.
  on[StateLevelUp] = [](Game& g, int32_t b) { levelup_click(g, b); };
}
