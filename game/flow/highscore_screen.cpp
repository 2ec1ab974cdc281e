/*
 * Fills, draws and handles the local score table screen. start_high has to run first: it sets up
 * the button list, whose order gives the indices high_click tests, and makes sure there is a table
 * to show. do_high then runs once a frame and decides about leaving before it opens the frame, so
 * the change to the main menu does not happen in the middle of drawing.
 */
#include "game/flow/highscore_screen.h"

#include <string>

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/main_menu.h"
#include "game/flow/online_scores.h"
#include "game/flow/online_screen.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/level_render.h"
#include "game/scores/local_scores.h"

namespace {
constexpr TG2Color kOrange{255, 187, 0, 255};

// Place 1 gives "01" and place 10 gives "10", so the places line up.
std::string two_digits(size_t place) { return (place < 10 ? "0" : "") + std::to_string(place); }
}  // namespace

void start_high(Game& game) {
  set_menucamera(game);
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  const bool online = online_on(game);
  // The order of adding matters: this becomes button 0 and "MainMenu" button 1, as high_click
  // expects.
  add_rowbutton(game, get_text(game, "ONLINE HIGH"), 160, online);
  add_rowbutton(game, get_text(game, "MainMenu"), 530);
  // The built-in table is used only while nothing has filled the scores yet, so a filled table
  // survives every later visit.
  if (!game.localscores.filled) {
    game.localscores.nscoretable = builtin_scoretable();
    game.localscores.filled = true;
  }
  reset_scenetime(game);
}

void do_high(Game& game) {
  guard(game.errorlog, "Do_high", [&] {
    FlowVars& f = game.flow;
    if (f.bolescheld || (f.bolattract && game.clock.nroundtime > 20.0)) {
      // Cleared before the switch, so the main menu does not find the same Escape still set.
      f.bolescheld = false;
      back_to_mainmenu(game);
      return;
    }
    screen_frame(game, "High", [&] {
      set_menucamera(game);
      render_levelback(game);
      draw_buttons(game);
      draw_textcolor(game, get_text(game, "Name & Statement"), false, kOrange, 0.3f, 60, 70);
      draw_textcolor(game, get_text(game, "Level"), false, kOrange, 0.3f, 60, 500);
      draw_textcolor(game, get_text(game, "Rank"), false, kOrange, 0.3f, 60, 600);
      draw_textcolor(game, get_text(game, "Score"), false, kOrange, 0.3f, 60, 800);
      const ScoreTable& t = game.localscores.nscoretable;
      for (size_t i = 0; i < t.size(); ++i) {
        // Rows are 56 apart: the first is at 90, the tenth at 90 + 56 * 9 = 594, with its
        // statement 22 lower at 616.
        const float y = 90.0f + 56.0f * float(i);
        draw_text(game, two_digits(i + 1), false, 0.3f, y, 20);
        draw_text(game, t[i].name, false, 0.3f, y, 70);
        draw_text(game, std::to_string(t[i].level), false, 0.3f, y, 520);
        // Under its heading: at 700 a long rank name runs into the score.
        draw_text(game, t[i].rank, false, 0.3f, y, 600);
        draw_text(game, six_digits(t[i].score), false, 0.3f, y, 800);
        draw_text(game, t[i].statement, false, 0.3f, y + 22, 70);
      }
      draw_textcolor(game, get_text(game, "Highscores"), true, kOrange, 0.6f, 16, 0);
      draw_cursor(game);
    });
  });
}

void high_click(Game& game, int32_t button) {
  // Asks online_on again instead of relying on the button's enabled state, so a click that arrives
  // on the disabled button opens nothing.
  if (button == 0 && online_on(game)) open_onlinehigh(game);
  if (button == 1) back_to_mainmenu(game);
}
