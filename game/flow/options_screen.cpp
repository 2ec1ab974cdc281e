/*
 * Runs the options screen: it draws the chosen page, changes settings by mouse and captures keys
 * for new bindings. Two flags in game.menu pick the page, with the sliders shown when both are
 * false. start_options must run first, as it resets this state and adds the buttons that
 * options_click knows by number. Changes go to game.settings at once, except the start-up graphics
 * options held in game.menu, and reach the file only through the save button. A click on the key
 * page sets nbindslot, and options_bind_key then waits for the key.
 */
#include "game/flow/options_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/g2_app.h"
#include "engine/g2_input.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_background.h"
#include "game/flow/options_graphics.h"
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

// Returns a pointer into the live settings, so the same index serves drawing and writing. i must
// be 0 to 3 and follows the order of kLabels and kBarY.
int32_t* slider_setting(Game& game, int i) {
  Settings& s = game.settings;
  int32_t* values[4] = {&s.AmbLight, &s.DifLight, &s.VolSound, &s.VolMusic};
  return values[i];
}

// The key page: a row per action, binding 1 and 2 side by side (fire, second fire and
// pause have one each). Slots index key_binding_slots().
constexpr const char* kActions[7] = {"Up", "Down", "Left", "Right", "Fire", "Second fire", "Pause"};
constexpr float kKeyRowY = 250, kKeyRowStep = 48;
constexpr float kKeyColX[2] = {560, 760};

// The first four rows hold two slots each, the last three one: the second binding of "Left" is 2 *
// 2 + 1 = 5, "Fire" is 4 + 4 = 8, "Pause" is 10. This order must match key_binding_slots(). -1
// marks the empty second column of the last three rows.
int key_slot(int row, int col) {
  if (row < 4) return row * 2 + col;
  return col == 0 ? 4 + row : -1;
}

// The slot a click at virtual (vx, vy) falls on, or -1.
int key_slot_at(float vx, float vy) {
  // Bands of 48 start 8 above the text, so y 242 up to 290 is row 0. The cells span x 540 to 730
  // and 740 to 930; the gap between them hits nothing.
  const int row = int(std::floor((vy - kKeyRowY + 8) / kKeyRowStep));
  if (row < 0 || row >= 7) return -1;
  for (int col = 0; col < 2; ++col)
    if (vx >= kKeyColX[col] - 20 && vx < kKeyColX[col] + 170) return key_slot(row, col);
  return -1;
}

std::string keys_button_text(Game& game) {
  return get_text(game, game.menu.bolkeyspage ? "Lights and sound" : "Keys");
}

std::string graphics_button_text(Game& game) {
  return get_text(game, game.menu.bolgfxpage ? "Lights and sound" : "Graphics");
}

// The page buttons say where they lead from the page shown.
void set_pagebuttons(Game& game) {
  // Both buttons are set together because turning to one page can leave the other, whose button
  // must then go back to its own name.
  set_buttontext(game, 3, keys_button_text(game), true);
  set_buttontext(game, 4, graphics_button_text(game), true);
}

void draw_keys_page(Game& game) {
  const auto& slots = key_binding_slots();
  for (int row = 0; row < 7; ++row) {
    const float y = kKeyRowY + float(row) * kKeyRowStep;
    draw_text(game, get_text(game, kActions[row]), false, 0.4f, y, 250);
    for (int col = 0; col < 2; ++col) {
      const int slot = key_slot(row, col);
      if (slot < 0) continue;
      const bool waiting = game.menu.nbindslot == slot;
      const std::string text = waiting ? get_text(game, "Press a key") : key_name(game.settings.*slots[size_t(slot)].field);
      draw_textcolor(game, text, false, waiting ? TG2Color(255, 187, 0, 255) : TG2Color(255, 255, 255, 255), 0.4f, y,
                     kKeyColX[col]);
    }
  }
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

// Undoes the knob's placement: the bar spans 512 virtual units for 100 steps, 5.12 each. With a
// scale of 1.25, mx 640 is virtual 512 and gives (512 - 256) / 5.12 = 50. Clamping comes before
// the cast, so clicks beside the bar give 0 or 100.
int32_t slider_value(float mx, float nscalex) {
  const double v = std::nearbyint((double(mx) / double(nscalex) - 256.0) / 5.12);
  return int32_t(std::clamp(v, 0.0, 100.0));
}

void start_options(Game& game) {
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  game.menu.bolsavefailed = false;
  game.menu.bolkeyspage = false;
  game.menu.nbindslot = -1;
  game.menu.bolgfxpage = false;
  game.menu.sgfxresolution = game.settings.ResolutionAsked;
  game.menu.bolgfxfullscreen = game.settings.Fullscreen;
  game.menu.bolgfxshader = game.settings.Shader;
  // The order of adding sets each button's number, which options_click and the set_button calls
  // use: 0 main menu, 1 save, 2 joystick, 3 keys, 4 graphics.
  add_rowbutton(game, get_text(game, "MainMenu"), 100);
  add_rowbutton(game, get_text(game, "Save settings"), 700);
  add_rowbutton(game, joystick_text(game), 400);
  add_button(game, keys_button_text(game), -1, false, true, 0.7f, 0.7f, 60, 150);
  add_button(game, graphics_button_text(game), -1, false, true, 0.7f, 0.7f, 780, 150);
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
      const bool lightspage = !game.menu.bolkeyspage && !game.menu.bolgfxpage;
      for (int i = 0; i < 4 && lightspage; ++i) {
        draw_text(game, get_text(game, kLabels[i]), true, 0.4f, kLabelY[i], 0);
        draw_menupicture(game, menupic::bar_empty, 256 * sx, kBarY[i] * sy, 512 * sx, 32 * sy,
                         TG2Color(187, 187, 187, 187));
        const float knobx = 240.0f + float(*slider_setting(game, i)) * 5.12f;
        draw_menupicture(game, menupic::icons[3], knobx * sx, (kBarY[i] - 16) * sy, 32 * sx, 32 * sy,
                         TG2Color(255, 255, 255, 255));
      }
      if (game.menu.bolkeyspage) draw_keys_page(game);
      if (game.menu.bolgfxpage) draw_graphics_page(game);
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
  if (game.menu.bolkeyspage) {
    // The mouse position is in client pixels, so it is divided by the scale to compare with the
    // virtual layout. A click that hits no slot goes on to the buttons below.
    const int slot = key_slot_at(mx / game.flow.nscalex, my / game.flow.nscaley);
    if (slot >= 0) {
      game.fx().play_sfx(SfxClick, 0, 0, 0);
      game.menu.nbindslot = slot;
      return;
    }
  }
  // The hover test has to come before the call: graphics_page_click changes values as it tests,
  // and the short circuit keeps a click on a button from altering a row too.
  if (game.menu.bolgfxpage && game.flow.nhoverbutton < 0 &&
      graphics_page_click(game, mx / game.flow.nscalex, my / game.flow.nscaley)) {
    game.fx().play_sfx(SfxClick, 0, 0, 0);
    set_buttonenabled(game, 1, true);
    return;
  }
  const bool lightspage = !game.menu.bolkeyspage && !game.menu.bolgfxpage;
  // -1 on the other two pages keeps the hidden sliders from taking clicks.
  const int row = lightspage ? slider_row(my / game.flow.nscaley) : -1;
  // The music slider takes no clicks in silent mode or without a sound system.
  if (row >= 0 && (row != 3 || sound_exists(game))) {
    *slider_setting(game, row) = slider_value(mx, game.flow.nscalex);
    if (row == 0) set_ambient(game, StateMainMenu);
    if (row == 2) game.sound.update_sfxvolumes(GameSound::kEffectFile, GameSound::kEffectCount);
    if (row == 3) game.sound.play_music(0);
    game.fx().play_sfx(SfxClick, 0, 0, 0);
    // A successful save has disabled the button, so a change has to enable it again.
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
      // The graphics page's start-up options go to the file, not yet into the running game.
      Settings stored = game.settings;
      stored.ResolutionAsked = game.menu.sgfxresolution;
      stored.Fullscreen = game.menu.bolgfxfullscreen;
      stored.Shader = game.menu.bolgfxshader;
      const bool saved = save_settings(stored, game.files, game.errorlog);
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
    case 3:
      game.fx().play_sfx(SfxClick, 0, 0, 0);
      game.menu.bolkeyspage = !game.menu.bolkeyspage;
      // Switching clears the other page's flag and the waiting slot, so that no key is captured
      // for a page no longer shown.
      game.menu.bolgfxpage = false;
      game.menu.nbindslot = -1;
      set_pagebuttons(game);
      break;
    case 4:
      game.fx().play_sfx(SfxClick, 0, 0, 0);
      game.menu.bolgfxpage = !game.menu.bolgfxpage;
      game.menu.bolkeyspage = false;
      game.menu.nbindslot = -1;
      set_pagebuttons(game);
      break;
    default:
      break;
  }
}

bool options_bind_key(Game& game, uint8_t key) {
  MenuState& m = game.menu;
  // The last test guards the index: nbindslot is -1 while nothing waits, and it is converted to
  // size_t below.
  if (game.flow.nstate != StateOptions || !m.bolkeyspage || m.nbindslot < 0) return false;
  // Escape gives up on the binding; it must not also leave the screen.
  if (key == game.settings.keyescape) {
    m.nbindslot = -1;
    game.flow.bolescheld = false;
    return true;
  }
  // The key is used up but the slot stays waiting, so the player can press another.
  if (TG2ScanCodeToVirtualKey(key) == 0) return true;  // a key the file cannot name
  // Only this slot changes: a key already bound to another action stays bound there too.
  game.settings.*key_binding_slots()[size_t(m.nbindslot)].field = key;
  m.nbindslot = -1;
  // A pad's Start stands for the pause key, whichever it now is.
  if (game.app && game.app->Inp()) game.app->Inp()->SetPadKey(7, game.settings.keypause);
  game.fx().play_sfx(SfxClick, 0, 0, 0);
  set_buttonenabled(game, 1, true);
  return true;
}

std::string key_name(uint8_t scancode) {
  const int vk = TG2ScanCodeToVirtualKey(scancode);
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  if (vk >= 0x70 && vk <= 0x7B) return "F" + std::to_string(vk - 0x6F);
  if (vk >= 0x60 && vk <= 0x69) return "Num " + std::to_string(vk - 0x60);
  switch (vk) {
    // 0 means the scan code has no virtual key, the case options_bind_key does not store. A code
    // not listed here falls through to its number, such as "Key 186".
    case 0: return "-";
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 16: return "Shift";
    case 17: return "Ctrl";
    case 18: return "Alt";
    case 27: return "Escape";
    case 32: return "Space";
    case 33: return "Page Up";
    case 34: return "Page Down";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Arrow left";
    case 38: return "Arrow up";
    case 39: return "Arrow right";
    case 40: return "Arrow down";
    case 45: return "Insert";
    case 46: return "Delete";
    default: return "Key " + std::to_string(vk);
  }
}
