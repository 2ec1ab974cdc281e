/*
 * Shows one page of credit lines and pictures over the rendered level background until the player
 * or a timeout ends it. start_credits sets up the camera, the single button and the scene time and
 * switches to StateCredits; do_credits then handles one frame per call. Each call first decides
 * from bolescheld and nroundtime whether to leave, and draws if it stays.
 */
#include "game/flow/credits_screen.h"

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/level_render.h"
#include "game/render/menu_pictures.h"

namespace {

// Each string goes through get_text before it is drawn. The drawing loop pairs entry i with
// kCreditY[i] and counts to 10, so both arrays and the loop bound must change together.
constexpr const char* kCreditLines[10] = {
    "Game design and programming: the Pelmora II team", "Engine: the TG2 engine team",
    "Levels: the tomb builders of Pelmora",             "Models and textures: made by our generators",
    "Animation: the Pelmora II team",                   "Music and sound: made by our generators",
    "Fonts: DejaVu fonts",                              "Testing: every player who sent a report",
    "Translation: the Pelmora II team",                 "Thank you for playing!",
};
// Not evenly spaced: 50 apart up to 450, then 480 and 510 follow at 30, 560 starts a new group at
// 50, and 590 and 620 close it.
constexpr float kCreditY[10] = {250, 300, 350, 400, 450, 480, 510, 560, 590, 620};

}  // namespace

void start_credits(Game& game) {
  set_menucamera(game);
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  add_rowbutton(game, get_text(game, "MainMenu"), 400);
  game.flow.nstate = StateCredits;
  reset_scenetime(game);
}

void do_credits(Game& game) {
  guard(game.errorlog, "Do_credits", [&] {
    FlowVars& f = game.flow;
    // Leaving returns before screen_frame, so no credits are drawn once the main menu has been set
    // up. The flag is cleared first because other screens read the same one.
    if (f.bolescheld || game.clock.nroundtime > (f.bolattract ? 20.0 : 40.0)) {
      f.bolescheld = false;
      back_to_mainmenu(game);
      return;
    }
    screen_frame(game, "Credits", [&] {
      const float sx = f.nscalex, sy = f.nscaley;
      const TG2Color white(255, 255, 255, 255);
      set_menucamera(game);
      render_levelback(game);
      draw_buttons(game);
      draw_textcolor(game, get_text(game, "Credits"), true, TG2Color(255, 187, 0, 255), 0.5f, 180, 0);
      for (int i = 0; i < 10; ++i) draw_text(game, get_text(game, kCreditLines[i]), false, 0.3f, kCreditY[i], 240);
      // Picture positions and sizes are multiplied by the screen scale here, while draw_text gets
      // its coordinates unscaled.
      draw_menupicture(game, menupic::portrait1, 80 * sx, 150 * sy, 100 * sx, 100 * sy, white);
      draw_menupicture(game, menupic::portrait2, 80 * sx, 290 * sy, 100 * sx, 100 * sy, white);
      draw_menupicture(game, menupic::credits1, 800 * sx, 60 * sy, 256 * sx, 256 * sy, white, 0.7853982f);
      draw_menupicture(game, menupic::credits2, 800 * sx, 450 * sy, 256 * sx, 256 * sy, white, 0.44879895f);
      draw_logo(game);
      draw_cursor(game);
    });
  });
}
