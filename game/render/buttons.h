#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/g2_math.h"

struct Game;

// The menu button widget every screen uses. Buttons live in game.buttons, positions in the
// virtual 1024 x 768 layout, compared with the mouse and drawn through nscalex / nscaley.

// Empties the list; nothing hovered; the hover colour back to opaque orange.
void clear_buttons(Game& game);
// Appends a button at (0, 0) that flies to its target. With `split` the text is broken in
// two lines by split_text. False (and nothing added) when the list already holds 20.
bool add_button(Game& game, std::string_view text, int32_t icon, bool split, bool enabled, float targetscale,
                float scale, float targetx, float targety);
// The three shapes the screens use: a column button at x 390 or 400, a row button at y 630.
bool add_columnbutton(Game& game, std::string_view text, float targety, bool enabled = true);
bool add_columnbutton400(Game& game, std::string_view text, float targety);
bool add_rowbutton(Game& game, std::string_view text, float targetx, bool enabled = true);

// Out-of-range indexes are ignored.
void set_buttonenabled(Game& game, int32_t index, bool enabled);
void set_buttonvisible(Game& game, int32_t index, bool visible);
// Sets the first line and whether the button is enabled.
void set_buttontext(Game& game, int32_t index, std::string_view text, bool enabled);

// Flies the buttons towards their targets: once per update step with the step's length.
void update_buttons(Game& game, float dt);
// Picks the hovered button for the mouse at (mx, my) in client pixels: the first enabled,
// visible button in list order whose box holds the point.
void hover_buttons(Game& game, float mx, float my);
// Draws the visible buttons in list order ("Error rendering buttons" on a failure).
void draw_buttons(Game& game);
// The drawn mouse pointer, its top-left corner at (mx, my) in client pixels, unscaled.
void draw_mouse(Game& game, float mx, float my);

// Breaks a long text into two lines near its middle at a space (the space ends the first
// line and begins the second); without a fitting space the second line is empty.
std::pair<std::string, std::string> split_text(std::string_view text);

// Where a text button's first line goes for a text of `length` characters, `w` wide at
// font size 1: font size (before the button's scale) and offsets from the button's
// top-left corner, all virtual units.
struct ButtonTextPlace {
  float size;
  float dx;
  float dy;
};
ButtonTextPlace button_textplace(size_t length, float w);
