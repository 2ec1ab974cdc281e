/*
 * Looks a menu picture up by name and draws it, or a bronze quad in its place while it is missing.
 * The lookup runs on every draw, so a picture loaded later takes over by itself.
 */
#include "game/render/menu_pictures.h"

#include <string>

#include "engine/g2_app.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"

const TG2Texture2DBase* menu_picture(const Game& game, std::string_view name) {
  if (!game.res.textures) return nullptr;
  return game.res.textures->FindTexture(std::string(name));
}

namespace {

// The stand-in's colour: a dark bronze, modulated by the tint so hover and disabled
// states still read.
TG2Color standin_color(TG2Color tint) {
  // Adding 127 before dividing rounds to the nearest value: 150 at tint 128 gives 19327 / 255 =
  // 75.
  auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u); };
  return TG2Color(mul(150, tint.r()), mul(104, tint.g()), mul(52, tint.b()), tint.a());
}

}  // namespace

void draw_menupicture(Game& game, std::string_view name, float x, float y, float w, float h, TG2Color tint,
                      float rotation, float scale) {
  const TG2Texture2DBase* tex = menu_picture(game, name);
  // emplace reports true only for a new name, which limits the log to one line per picture.
  if (!tex && game.buttons.missingpictures.emplace(name).second)
    game.write_errorlog("Menu picture missing: " + std::string(name));
  if (!game.app || !game.app->Render2D()) return;
  if (game.app->RenderModes()) game.app->RenderModes()->BlendModeNormal();
  game.app->Render2D()->DrawRect(x, y, w, h, tex ? tint : standin_color(tint), tex, rotation, scale, scale, false,
                                 false);
}
