/*
 * Sets the ambient light and the camera and draws plain text for the screens. The setters check
 * for the app and its parts first, so they can be called before the graphics exist.
 */
#include "game/flow/scene_setup.h"

#include "engine/g2_camera.h"
#include "engine/g2_font.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_render_modes.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"

TG2Color ambient_for_state(const Settings& s, uint8_t state) {
  if (!s.Shader) return TG2Color(238, 238, 238, 255);
  switch (state) {
    case StateEditor: return TG2Color(255, 255, 255, 255);
    case StateMap: return TG2Color(238, 238, 238, 255);
    case StateBonusLevel: return TG2Color(187, 187, 187, 255);
    default: return TG2Color(50, 50, 50, 221);
  }
}

void set_ambient(Game& game, uint8_t state) {
  // The state's base colour goes through the light setting first; the brightness is applied apart
  // from it, as the mesh renderer's tone.
  const TG2Color c = light_ambient(game.settings, ambient_for_state(game.settings, state));
  if (game.app && game.app->Gfx()) game.app->Gfx()->RenderStates.SetAmbient(c);
  if (game.res.meshrenderer) game.res.meshrenderer->SetTone(game.settings.Brightness);
}

void set_camera(Game& game, const TG2Vec3& pos, const TG2Vec3& target) {
  if (!game.app || !game.app->Cam()) return;
  TG2Camera* cam = game.app->Cam();
  cam->SetView(pos, target, TG2Vec3{0, 1, 0});
  // Without graphics the camera still takes the new view; only the transforms are left as they
  // were.
  if (TG2Graphics* gfx = game.app->Gfx()) {
    gfx->Transforms.SetV(cam->View());
    gfx->Transforms.SetP(cam->Proj());
    gfx->Transforms.ApplyV();
    gfx->Transforms.ApplyP();
  }
}

void set_menucamera(Game& game) { set_camera(game, {5.4f, 2.7f, -7.0f}, {5.4f, 2.7f, 9.0f}); }

void draw_text(Game& game, std::string_view text, float x, float y, float scale, bool font2, TG2Color color) {
  TG2Font* font = font2 ? game.res.font2 : game.res.font;
  // If the wanted font is missing the other one stands in, so text disappears only when both are
  // absent.
  if (!font) font = font2 ? game.res.font : game.res.font2;
  if (!font || text.empty()) return;
  if (game.app && game.app->RenderModes()) game.app->RenderModes()->BlendModeNormal();
  const float sx = scale * game.flow.nscalex, sy = scale * game.flow.nscaley;
  float px = x * game.flow.nscalex;
  // Centres on the scaled width of the 1024 space: with nscalex 1.25, scale 1 and a text 200 wide,
  // px is (1280 - 250) / 2 = 515.
  if (x < 0) px = (1024.0f * game.flow.nscalex - float(font->GetTextWidth(text)) * sx) * 0.5f;
  font->Print(px, y * game.flow.nscaley, sx, sy, color, text);
}
