/*
 * Prints text given in the virtual layout, scaling position and size to the window. All public
 * draw calls end in print_scaled and differ in font, size factor and colour. Each font choice
 * falls back to the other font, so text is left out for want of a font only when neither is there.
 */
#include "game/render/draw_text.h"

#include "engine/g2_app.h"
#include "engine/g2_font.h"
#include "engine/g2_render_modes.h"
#include "game/core/game.h"
#include "game/core/guard.h"

namespace {

// Both fonts print through the same rule; only the size factor differs.
void print_scaled(Game& game, TG2Font* font, std::string_view text, bool centred, TG2Color color, float size,
                  float y, float x) {
  if (!font || text.empty()) return;
  guard(game.errorlog, "Error set text", [&] {
    // Text must not inherit the blending of whatever was drawn before it.
    if (game.app && game.app->RenderModes()) game.app->RenderModes()->BlendModeNormal();
    const float sx = size * game.flow.nscalex, sy = size * game.flow.nscaley;
    float px = x * game.flow.nscalex;
    // Ignores x: a text 200 wide at size 0.5 and nscalex 1 starts at (1024 - 100) / 2 = 462.
    if (centred) px = (1024.0f * game.flow.nscalex - float(font->GetTextWidth(text)) * sx) * 0.5f;
    font->Print(px, y * game.flow.nscaley, sx, sy, color, text);
  });
}

}  // namespace

TG2Font* button_font(const Game& game) { return game.res.font ? game.res.font : game.res.font2; }
TG2Font* text_font(const Game& game) { return game.res.font2 ? game.res.font2 : game.res.font; }

void draw_text(Game& game, std::string_view text, bool centred, float size, float y, float x) {
  draw_textcolor(game, text, centred, TG2Color(255, 255, 255, 255), size, y, x);
}

void draw_textcolor(Game& game, std::string_view text, bool centred, TG2Color color, float size, float y, float x) {
  // This path doubles the size, so 0.5 prints at 1.0; draw_buttontext passes its size on
  // unchanged.
  print_scaled(game, text_font(game), text, centred, color, 2.0f * size, y, x);
}

void draw_buttontext(Game& game, std::string_view text, bool centred, TG2Color color, float size, float y,
                     float x) {
  print_scaled(game, button_font(game), text, centred, color, size, y, x);
}
