#include "game/flow/options_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/billboards.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/menu_pictures.h"

namespace {

constexpr TG2Color kTitle{255, 187, 0, 255};
constexpr float kBarY[4] = {270, 360, 450, 540};
constexpr float kLabelY[4] = {300, 390, 480, 570};
constexpr const char* kLabels[4] = {"Ambient light (indirect and background)", "Diffuse light (light by lightsources)",
                                    "SFX Volume", "Music Volume"};

std::string joystick_text(Game& game) {
  return get_text(game, "Joystick") + " " + get_text(game, game.settings.Joystick ? "is on" : "is off");
}

int32_t* slider_setting(Game& game, int i) {
  Settings& s = game.settings;
  int32_t* values[4] = {&s.AmbLight, &s.DifLight, &s.VolSound, &s.VolMusic};
  return values[i];
}

bool sound_exists(const Game& game) { return !game.flow.bolsilent && game.sound.system(); }

// The row of the slider a virtual y falls in (each a band of 30 above its knob), or -1.
int slider_row(float vy) {
  static constexpr float kLow[4] = {250, 340, 430, 520};
  for (int i = 0; i < 4; ++i)
    if (vy > kLow[i] && vy < kLow[i] + 30) return i;
  return -1;
}

}  // namespace

int32_t slider_value(float mx, float nscalex) {
  const double v = std::nearbyint((double(mx) / double(nscalex) - 256.0) / 5.12);
  return int32_t(std::clamp(v, 0.0, 100.0));
}

void start_options(Game& game) {
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  game.menu.bolsavefailed = false;
  add_rowbutton(game, get_text(game, "MainMenu"), 100);
  add_rowbutton(game, get_text(game, "Save settings"), 700);
  add_rowbutton(game, joystick_text(game), 400);
  game.flow.nstate = StateOptions;
  reset_scenetime(game);
}

void do_options(Game& game) {
  guard(game.errorlog, "DO_extras", [&] {
    if (game.flow.bolescheld && game.clock.nroundtime > 1.0) {
      game.flow.bolescheld = false;
      quit_game(game);
      return;
    }
    screen_frame(game, "Options", [&] {
      draw_menubackground(game);
      draw_buttons(game);
      const float sx = game.flow.nscalex, sy = game.flow.nscaley;
      draw_textcolor(game, get_text(game, "Options"), true, kTitle, 0.5f, 180, 0);
      for (int i = 0; i < 4; ++i) {
        draw_text(game, get_text(game, kLabels[i]), true, 0.4f, kLabelY[i], 0);
        draw_menupicture(game, menupic::bar_empty, 256 * sx, kBarY[i] * sy, 512 * sx, 32 * sy,
                         TG2Color(187, 187, 187, 187));
        const float knobx = 240.0f + float(*slider_setting(game, i)) * 5.12f;
        draw_menupicture(game, menupic::icons[3], knobx * sx, (kBarY[i] - 16) * sy, 32 * sx, 32 * sy,
                         TG2Color(255, 255, 255, 255));
      }
      // A save that failed says so until the next try; the button stays enabled.
      if (game.menu.bolsavefailed)
        draw_textcolor(game, get_text(game, "Error writing settings"), true, TG2Color(255, 80, 60, 255), 0.3f, 600, 0);
      render_billboards(game);
      draw_logo(game);
      draw_cursor(game);
    });
  });
}

void options_click(Game& game, float mx, float my) {
  const int row = slider_row(my / game.flow.nscaley);
  if (row >= 0 && (row != 3 || sound_exists(game))) {
    *slider_setting(game, row) = slider_value(mx, game.flow.nscalex);
    if (row == 0) set_ambient(game, StateMainMenu);
    if (row == 2) game.sound.update_sfxvolumes(GameSound::kEffectFile, GameSound::kEffectCount);
    if (row == 3) game.sound.play_music(0);
    game.fx().play_sfx(SfxClick, 0, 0, 0);
    set_buttonenabled(game, 1, true);
  }
  switch (game.flow.nhoverbutton) {
    case 0:
      game.fx().play_sfx(SfxClick, 0, 0, 0);
      back_to_mainmenu(game);
      break;
    case 1: {
      game.fx().play_sfx(SfxClick, 0, 0, 0);
      // Only a save that worked disables the button; a failed one leaves it to try again.
      const bool saved = save_settings(game.settings, game.files, game.errorlog);
      game.menu.bolsavefailed = !saved;
      set_buttonenabled(game, 1, !saved);
      if (saved) game.flow.nhoverbutton = -1;
      break;
    }
    case 2:
      game.fx().play_sfx(SfxClick, 0, 0, 0);
      game.settings.JoystickChosen = game.settings.Joystick = !game.settings.Joystick;
      set_buttontext(game, 2, joystick_text(game), true);
      break;
    default:
      break;
  }
}
