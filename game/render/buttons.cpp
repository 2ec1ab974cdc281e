/*
 * Builds, moves, hit-tests and draws a screen's menu buttons from one list in game.buttons. Adding
 * a button sets its text and target; update_buttons moves it there, hover_buttons stores the index
 * under the mouse and recolours every highlight, and draw_buttons paints the enabled buttons'
 * shadows in that colour. The setters take positions in this list, so an index means nothing once
 * the list is cleared. Coordinates stay virtual until they are compared with the mouse or drawn.
 */
#include "game/render/buttons.h"

#include <cmath>

#include "engine/g2_font.h"
#include "engine/g2_texture_2d_base.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/render/draw_text.h"
#include "game/render/menu_pictures.h"

namespace {

constexpr TG2Color kTextEnabled{255, 187, 170, 255};
constexpr TG2Color kTextDisabled{34, 34, 34, 255};
constexpr TG2Color kFaceEnabled{255, 255, 255, 170};
constexpr TG2Color kFaceDisabled{68, 68, 68, 170};

// The pointer leads into the list, so use it before a button is added or the list is cleared.
TButtonRec* button_at(Game& game, int32_t index) {
  if (index < 0 || size_t(index) >= game.buttons.nbuttons.size()) return nullptr;
  return &game.buttons.nbuttons[size_t(index)];
}

// Keeps red, green and blue and sets alpha to 0, which hides a shadow tinted with it.
TG2Color without_alpha(TG2Color c) { return TG2Color(c.argb & 0x00FFFFFFu); }

// Moves v towards target by at most `step`, landing on it when closer.
float approach(float v, float target, float step) {
  // Without this the value would swing around its target: from 385 towards 390 with step 20 it
  // would jump to 405 and back.
  if (std::fabs(target - v) <= step) return target;
  return v < target ? v + step : v - step;
}

float text_width(const Game& game, std::string_view text) {
  const TG2Font* f = button_font(game);
  return f ? float(f->GetTextWidth(text)) : 0.0f;
}

void draw_textbutton(Game& game, const TButtonRec& b) {
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  const float px = b.x * sx - (1.0f - b.scale) * 128.0f;
  const float py = b.y * sy - (1.0f - b.scale) * 32.0f;
  const bool icon = b.icon >= 0;
  // Drawn before the face and a tenth larger, so it shows as a rim around it. Its tint has alpha 0
  // unless the button is hovered; disabled buttons get none.
  if (b.enabled)
    draw_menupicture(game, icon ? menupic::upgradebutton_shadow : menupic::button_shadow, px, py, 256 * sx, 128 * sy,
                     b.highlight, 0.0f, 1.1f * b.scale);
  draw_menupicture(game, icon ? menupic::upgradebutton : menupic::button, px, py, 256 * sx, 128 * sy,
                   b.enabled ? kFaceEnabled : kFaceDisabled, 0.0f, b.scale);
  const TG2Color tc = b.enabled ? kTextEnabled : kTextDisabled;
  if (icon) {
    draw_buttontext(game, b.text1, false, tc, 0.35f * b.scale, b.y + 40, b.x + 102);
    draw_buttontext(game, b.text2, false, tc, 0.35f * b.scale, b.y + 58, b.x + 102);
    // Only icons 0 to 3 have a picture here; a higher number keeps the icon button's face and both
    // text lines without one.
    if (b.icon < 4)
      draw_menupicture(game, menupic::icons[b.icon], (b.x + 39) * sx, (b.y + 33) * sy, 36 * sx, 36 * sy,
                       TG2Color(255, 255, 255, 255));
    return;
  }
  const ButtonTextPlace p = button_textplace(b.text1.size(), text_width(game, b.text1));
  draw_buttontext(game, b.text1, false, tc, p.size * b.scale, b.y + p.dy, b.x + p.dx);
}

}  // namespace

void clear_buttons(Game& game) {
  game.buttons.nbuttons.clear();
  // The old index would otherwise point into the next screen's list.
  game.flow.nhoverbutton = -1;
  game.buttons.nhovercolor = TG2Color(255, 170, 0, 255);
}

bool add_button(Game& game, std::string_view text, int32_t icon, bool split, bool enabled, float targetscale,
                float scale, float targetx, float targety) {
  ButtonState& bs = game.buttons;
  if (bs.nbuttons.size() >= ButtonState::kMaxButtons) return false;
  TButtonRec b;
  b.targetx = targetx;
  b.targety = targety;
  b.scale = scale;
  b.targetscale = targetscale;
  b.icon = icon;
  b.split = split;
  b.enabled = enabled;
  b.visible = true;
  // Stays at the full hover colour until hover_buttons next runs and sets it by the mouse.
  b.highlight = bs.nhovercolor;
  if (split) {
    auto [a, c] = split_text(text);
    b.text1 = std::move(a);
    b.text2 = std::move(c);
  } else {
    b.text1 = std::string(text);
  }
  bs.nbuttons.push_back(std::move(b));
  return true;
}

bool add_columnbutton(Game& game, std::string_view text, float targety, bool enabled) {
  // Icon -1 selects the plain text button, and with scale already at its target of 1.0 only the
  // position animates.
  return add_button(game, text, -1, false, enabled, 1.0f, 1.0f, 390, targety);
}
bool add_columnbutton400(Game& game, std::string_view text, float targety) {
  return add_button(game, text, -1, false, true, 1.0f, 1.0f, 400, targety);
}
bool add_rowbutton(Game& game, std::string_view text, float targetx, bool enabled) {
  return add_button(game, text, -1, false, enabled, 1.0f, 1.0f, targetx, 630);
}

void set_buttonenabled(Game& game, int32_t index, bool enabled) {
  if (TButtonRec* b = button_at(game, index)) b->enabled = enabled;
}
void set_buttonvisible(Game& game, int32_t index, bool visible) {
  if (TButtonRec* b = button_at(game, index)) b->visible = visible;
}
void set_buttontext(Game& game, int32_t index, std::string_view text, bool enabled) {
  if (TButtonRec* b = button_at(game, index)) {
    b->text1 = std::string(text);
    b->enabled = enabled;
  }
}

void update_buttons(Game& game, float dt) {
  // 1000 virtual units a second on each axis by itself: a 0.02 s step moves 20 units, so a button
  // bound for (390, 200) reaches its y after 0.2 s and its x after 0.39 s.
  const float step = 1000.0f * dt;
  for (TButtonRec& b : game.buttons.nbuttons) {
    b.x = approach(b.x, b.targetx, step);
    b.y = approach(b.y, b.targety, step);
    // No snapping here: every button the game makes has both at 1.0.
    if (b.scale < b.targetscale) b.scale += dt / 2;
    else if (b.scale > b.targetscale) b.scale -= dt / 2;
  }
}

void hover_buttons(Game& game, float mx, float my) {
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  int32_t hovered = -1;
  auto& list = game.buttons.nbuttons;
  for (size_t i = 0; i < list.size(); ++i) {
    const TButtonRec& b = list[i];
    if (hovered >= 0 || !b.enabled || !b.visible) continue;
    const bool inx = b.x * sx <= mx && mx <= (b.x + 256.0f * b.scale) * sx;
    // The height does not shrink with the button's scale, only the 4 unit margin does. At scale 1
    // and y 200 the box runs from 196 to 332 virtual units.
    const bool iny = b.y * sy - 4.0f * b.scale * sy <= my && my <= b.y * sy + 128.0f * sy + 4.0f * b.scale * sy;
    if (inx && iny) hovered = int32_t(i);
  }
  game.flow.nhoverbutton = hovered;
  // Rewrites every button, so the one hovered before loses its colour in the same call.
  for (size_t i = 0; i < list.size(); ++i)
    list[i].highlight = int32_t(i) == hovered ? game.buttons.nhovercolor : without_alpha(game.buttons.nhovercolor);
}

void draw_buttons(Game& game) {
  // One guard spans the whole loop, so a failing button also ends the drawing of those after it in
  // this frame.
  guard(game.errorlog, "Error rendering buttons", [&] {
    for (const TButtonRec& b : game.buttons.nbuttons)
      if (b.visible) draw_textbutton(game, b);
  });
}

void draw_mouse(Game& game, float mx, float my) {
  const TG2Texture2DBase* t = menu_picture(game, menupic::mauszeiger);
  // Without a loaded picture the size falls back to 32 by 32.
  const float w = t ? float(t->Width()) : 32.0f, h = t ? float(t->Height()) : 32.0f;
  draw_menupicture(game, menupic::mauszeiger, mx, my, w, h, TG2Color(255, 255, 255, 255));
}

std::pair<std::string, std::string> split_text(std::string_view text) {
  const size_t L = text.size(), m = L / 2;
  // Positions are counted from 1 as the text is read.
  auto space = [&](size_t p) { return p >= 1 && p <= L && text[p - 1] == ' '; };
  // Both halves include the space at p. Callers have checked space(p), so p is at least 1 and p -
  // 1 cannot wrap around.
  auto at = [&](size_t p) {
    return std::pair<std::string, std::string>(std::string(text.substr(0, p)), std::string(text.substr(p - 1)));
  };
  // Searches from the middle towards the end first: "Save the level" has 14 characters, the search
  // starts at 7 and finds the space at 9, giving "Save the " and " level".
  for (size_t p = m; p + 2 < L; ++p)
    if (space(p)) return at(p);
  // Then the front half from its start, taking the first space and not the one nearest the middle:
  // "New campaign" splits at 4.
  for (size_t p = 2; p <= m + 1 && p <= L; ++p)
    if (space(p)) return at(p);
  return {std::string(text), std::string()};
}

ButtonTextPlace button_textplace(size_t n, float w) {
  // The limits are inclusive and longer texts get smaller print. The offset pulls the start left
  // by part of the width to centre the text: 6 characters of width 100 give 140 - 50 * 0.9 = 95.
  if (n <= 8) return {0.7f, 140 - w / 2 * 0.9f, 40};
  if (n <= 14) return {0.7f, 150 - w / 2 * 0.9f, 40};
  if (n <= 17) return {0.5f, 144 - w / 2 * 0.7f, 44};
  if (n <= 20) return {0.4f, 152 - w / 2 * 0.5f, 48};
  return {0.3f, 156 - w / 2 * 0.4f, 50};
}
