#pragma once
#include <string_view>

#include "engine/g2_math.h"

struct Game;
class TG2Font;

// Texts of the menus and screens, laid out in the virtual 1024 x 768 space and scaled by
// nscalex / nscaley. `centred` ignores x and centres the text on the back buffer.
// Any failure writes "Error set text"; nothing is drawn without a font.

// The second font ("KRFont2"), white, printed at twice `size`.
void draw_text(Game& game, std::string_view text, bool centred, float size, float y, float x);
// The same in a colour.
void draw_textcolor(Game& game, std::string_view text, bool centred, TG2Color color, float size, float y, float x);
// Button texts: the first font ("KRFont") at `size`.
void draw_buttontext(Game& game, std::string_view text, bool centred, TG2Color color, float size, float y, float x);

// The first font, or the second when the first is missing (and the reverse).
TG2Font* button_font(const Game& game);
TG2Font* text_font(const Game& game);
