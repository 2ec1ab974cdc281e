/*
 * Shows the downloaded score table page by page, each frame drawing straight from
 * game.online.nonlinetable. Opening the screen asks for a fresh download and goes on without
 * waiting, so the old table stays in view until poll_online replaces it. The page number is kept
 * in game.online.nonlinepage, which clicks change and the next frame reads. Escape and the third
 * button lead back to the main menu.
 */
#include "game/flow/online_screen.h"

#include <string>

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_background.h"
#include "game/flow/online_scores.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/level_render.h"
#include "game/scores/local_scores.h"

namespace {
constexpr TG2Color kOrange{255, 187, 0, 255};

// Places below 10 get a leading zero: 7 gives "07", 10 gives "10".
std::string two_digits(size_t place) { return (place < 10 ? "0" : "") + std::to_string(place); }
}  // namespace

void start_onlinehigh(Game& game) {
  set_menucamera(game);
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  // The order matters: onlinehigh_click knows the buttons by number, 0 for "Prev", 1 for "Next"
  // and 2 for "MainMenu".
  add_rowbutton(game, get_text(game, "Prev"), 110);
  add_rowbutton(game, get_text(game, "Next"), 380);
  add_rowbutton(game, get_text(game, "MainMenu"), 650);
  reset_scenetime(game);
}

void open_onlinehigh(Game& game) {
  read_onlinescores(game, true);
  start_onlinehigh(game);
  game.online.nonlinepage = 0;
  game.flow.nstate = StateOnlineHighscores;
}

void do_highonline(Game& game) {
  guard(game.errorlog, "Do_highonline", [&] {
    FlowVars& f = game.flow;
    if (f.bolescheld) {
      f.bolescheld = false;
      back_to_mainmenu(game);
      return;
    }
    screen_frame(game, "HighOnline", [&] {
      set_menucamera(game);
      render_levelback(game);
      draw_buttons(game);
      draw_textcolor(game, get_text(game, "Name & Statement"), false, kOrange, 0.3f, 60, 70);
      draw_textcolor(game, get_text(game, "Level"), false, kOrange, 0.3f, 60, 500);
      draw_textcolor(game, get_text(game, "Rank"), false, kOrange, 0.3f, 60, 600);
      draw_textcolor(game, get_text(game, "Score"), false, kOrange, 0.3f, 60, 800);
      const std::vector<THighscoreRec>& t = game.online.nonlinetable;
      const size_t page = size_t(std::clamp(game.online.nonlinepage, 0, 9));
      for (size_t i = 0; i < 10; ++i) {
        // Page 2, row 3 shows entry 23 as place 24, at y 90 + 56 * 3 = 258. A short table ends the
        // rows early, and a page past its end stays empty.
        const size_t at = page * 10 + i;
        if (at >= t.size()) break;
        const THighscoreRec& e = t[at];
        const float y = 90.0f + 56.0f * float(i);
        draw_text(game, two_digits(at + 1), false, 0.3f, y, 20);
        draw_text(game, e.name, false, 0.3f, y, 70);
        draw_text(game, std::to_string(e.level), false, 0.3f, y, 520);
        draw_text(game, e.rank, false, 0.3f, y, 600);
        draw_text(game, six_digits(e.score), false, 0.3f, y, 800);
        draw_text(game, e.statement, false, 0.25f, y + 18, 70);
      }
      draw_textcolor(game, get_text(game, "ONLINE HIGH"), true, kOrange, 0.6f, 16, 0);
      draw_cursor(game);
    });
  });
}

void onlinehigh_click(Game& game, int32_t button) {
  int32_t& page = game.online.nonlinepage;
  if (button == 2) {
    back_to_mainmenu(game);
    return;
  }
  // Wraps at both ends, 0 back to 9 and 9 on to 0, whatever the table's length.
  if (button == 0) page = page <= 0 ? 9 : page - 1;
  if (button == 1) page = page >= 9 ? 0 : page + 1;
  if (button == 0 || button == 1) game.fx().play_music("Highscore");
}
