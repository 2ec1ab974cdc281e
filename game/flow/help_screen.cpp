/*
 * Shows a page of help lines over the rendered level background until Escape, the button or a
 * timeout leads back to the main menu. start_help prepares the camera, the button and the scene
 * time and enters StateHelp; do_help is then called for each frame. It tests for leaving before it
 * draws, so the frame that leaves draws no help.
 */
#include "game/flow/help_screen.h"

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

namespace {

// Each entry is looked up with get_text and takes one row. The loop runs over the whole array, so
// its length can change without touching the loop.
constexpr const char* kHelpLines[] = {
    "Move Dr. Rivav using cursor keys or joystick. Press fire (space) to shoot.",
    "Press up to jump or climb upwards, press down to duck or climb downwards.",
    "Press also down to enter doors or use switches.",
    "Find the exit to each tomb and collect as many treasures as you can.",
    "Pay attention to monsters and traps. most monsters can be shot, traps not.",
    "You may use a rocket to shoot traps and walls",
    "if you hit a monster or a trap you will lose a heart. if all hearts are lost, the game will be over",
    "Some monsters move randomly others do not.",
    "Try to find crematory doors you can collect bonus treasures in them.",
    "Always keep an eye on your hearts and ammunition.",
    "You can stop a current game pressing ESC to get back to the main menu",
    "Use transport doors to get into a new area of the current level.",
};

}  // namespace

void start_help(Game& game) {
  set_menucamera(game);
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  add_columnbutton(game, get_text(game, "MainMenu"), 630);
  game.flow.nstate = StateHelp;
  reset_scenetime(game);
}

void do_help(Game& game) {
  guard(game.errorlog, "Do_help", [&] {
    FlowVars& f = game.flow;
    if (f.bolescheld || game.clock.nroundtime > (f.bolattract ? 30.0 : 50.0)) {
      // Cleared before the switch, since the flag is shared and the extras menu, for one, quits
      // the game on it.
      f.bolescheld = false;
      back_to_mainmenu(game);
      return;
    }
    screen_frame(game, "Help", [&] {
      set_menucamera(game);
      render_levelback(game);
      draw_buttons(game);
      draw_logo(game);
      draw_textcolor(game, get_text(game, "Help"), true, TG2Color(255, 187, 0, 255), 0.5f, 180, 0);
      // Twelve rows of 30 run from 260 to 260 + 11 * 30 = 590. The button sits at 630, so a
      // thirteenth row at 620 would crowd it.
      float y = 260;
      for (const char* line : kHelpLines) {
        draw_text(game, get_text(game, line), false, 0.3f, y, 40);
        y += 30;
      }
      // Comes last so that the pointer lies over the text and the button.
      draw_cursor(game);
    });
  });
}
