/*
 * Loads the HUD's pictures and paints the layouts made in hud_layout.cpp. One table, kPics, ties
 * each HudPic to its file, its slot in game.hud.tex and its substitute look, and serves loading,
 * lookup, sizes and drawing alike. Lookups go through hud_texture, which loads on demand, so
 * callers need no separate loading step. The owner pointer in game.hud.tex records which texture
 * manager the slots belong to.
 */
#include "game/render/hud_textures.h"

#include <algorithm>
#include <string_view>

#include "engine/g2_app.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_texture_2d_base.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/render/draw_text.h"

namespace {

// The table of these is indexed by HudPic, so its rows must stand in the order of that enum. The
// member pointer lets one loop fill the named fields of HudTextures.
struct PicInfo {
  std::string_view file;
  TG2Texture2DBase* HudTextures::*slot;
  TG2Vec2 standin;  // own size while the picture is missing
  TG2Color colour;  // the plain box drawn in its place
};

// Parchment, bronze and the icons' own colours, so a frame without pictures still reads.
constexpr PicInfo kPics[size_t(HudPic::Count)] = {
    {"iconsmith.png", &HudTextures::portrait, {48, 48}, {176, 124, 72, 255}},
    {"heart_interface.png", &HudTextures::heart, {40, 40}, {200, 40, 40, 255}},
    {"bullet_interface.png", &HudTextures::bullet, {24, 24}, {214, 170, 80, 255}},
    {"interfacerocket.png", &HudTextures::rocket, {32, 32}, {170, 170, 180, 255}},
    {"interfacekey.png", &HudTextures::key, {48, 48}, {232, 196, 60, 255}},
    {"interfacerune.png", &HudTextures::rune, {48, 48}, {80, 200, 210, 255}},
    {"cursorkeys.png", &HudTextures::cursorkeys, {89, 62}, {200, 180, 140, 255}},
    {"WASDkeys.png", &HudTextures::wasdkeys, {88, 55}, {200, 180, 140, 255}},
    {"AltSpacekeys.png", &HudTextures::altspacekeys, {217, 31}, {200, 180, 140, 255}},
    {"Joystick.png", &HudTextures::joystick, {100, 106}, {200, 180, 140, 255}},
    {"infofeld.png", &HudTextures::infofeld, {256, 64}, {92, 70, 44, 255}},
    {"bar_empty.png", &HudTextures::barempty, {256, 32}, {60, 50, 40, 255}},
    {"bar1_full.png", &HudTextures::barfull, {256, 32}, {214, 160, 70, 255}},
};

}  // namespace

void load_hud_textures(Game& game) {
  HudTextures& t = game.hud.tex;
  if (!game.res.textures) return;
  // One round of loading per manager: a picture that came back null is not asked for again until
  // the manager changes.
  if (t.owner == game.res.textures) return;
  t = HudTextures{};
  t.owner = game.res.textures;
  for (const PicInfo& p : kPics) t.*(p.slot) = load_texture(game, p.file);
  t.worldmap = load_texture(game, "levelmap.png");
  t.maparrow = load_texture(game, "arrow.png");
}

TG2Texture2DBase* hud_texture(Game& game, HudPic pic) {
  load_hud_textures(game);
  // With no manager the loader returns early and leaves the old slots as they were; these tests
  // keep such left-over pointers from being handed out.
  if (pic >= HudPic::Count || game.hud.tex.owner != game.res.textures || !game.res.textures) return nullptr;
  return game.hud.tex.*(kPics[size_t(pic)].slot);
}

HudPicSizes hud_picture_sizes(Game& game) {
  HudPicSizes s{};
  for (size_t i = 0; i < s.size(); ++i) {
    const TG2Texture2DBase* t = hud_texture(game, HudPic(i));
    // The substitute size keeps the layout steady, as hud_layout writes these numbers into its
    // own-size rectangles.
    s[i] = t ? TG2Vec2{float(t->Width()), float(t->Height())} : kPics[i].standin;
  }
  return s;
}

void draw_hudrect(Game& game, const HudRect& r) {
  TG2App* app = game.app;
  if (!app || !app->Render2D() || !app->Prim2D()) return;
  if (app->RenderModes()) app->RenderModes()->BlendModeNormal();
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  // At a scale of 2 a heart of 40 is drawn 80 wide, while a portrait of 48 stays 48 and just moves
  // from x 10 to 20.
  const float w = r.ownsize ? r.w : r.w * sx, h = r.ownsize ? r.h : r.h * sy;
  if (const TG2Texture2DBase* tex = hud_texture(game, r.pic)) {
    app->Render2D()->DrawRect(r.x * sx, r.y * sy, w, h, r.tint, tex);
    return;
  }
  // Indexes the table without the range test hud_texture makes, so r.pic must be below
  // HudPic::Count.
  const TG2Color c = kPics[size_t(r.pic)].colour;
  // Multiplies channels as fractions of 255: 60 under a tint of 187 gives 44, and 255 changes
  // nothing. The dark slot tint turns a box black with alpha 153, so empty slots stay distinct
  // without pictures.
  auto mul = [](uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * unsigned(b) / 255u); };
  if (app->Render()) app->Render()->TextureClear();
  app->Prim2D()->DrawRect(r.x * sx, r.y * sy, w, h,
                          TG2Color(mul(c.r(), r.tint.r()), mul(c.g(), r.tint.g()), mul(c.b(), r.tint.b()),
                                   mul(c.a(), r.tint.a())));
}

// draw_text takes y before x.
void draw_hudtext(Game& game, const HudText& t) { draw_text(game, t.text, false, t.size, t.y, t.x); }

void draw_hudframe(Game& game, const HudFrame& f) {
  // Boxes go first so that the texts end up on top of them.
  for (const HudRect& r : f.rects) draw_hudrect(game, r);
  for (const HudText& t : f.texts) draw_hudtext(game, t);
}
