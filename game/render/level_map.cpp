/*
 * Draws the content of the tomb map and fills the editor's minimap. For the map, render_levelmap
 * turns each cell into pieces with tile_pieces and draws them at once, while render_MapEngine
 * walks the engine's group and lights each entity just before drawing it. The minimap is separate:
 * flat boxes from minimap_layout go into a render target remembered in the HUD's map state.
 */
#include "game/render/level_map.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render.h"
#include "engine/g2_texture_2d_rt.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/grid_queries.h"
#include "game/level/kr_sprite.h"
#include "game/render/hud_layout.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render_cache.h"
#include "game/render/scene_lights.h"

namespace {

// Codes the map leaves out: items, the shrine, the locked gate's marker, the start.
bool map_skips(int32_t code) { return (code >= 150 && code <= 199) || code == 229 || code == 254 || code == 255; }

// The solid pass comes first so that the entity's blended parts mix with its own solid parts
// already on screen.
void draw_entity(TG2GroupItem* item) {
  for (TG2RenderPass pass : {PassSolid, PassAlpha}) item->Render(pass);
}

}  // namespace

void render_levelmap(Game& game, float x, float y) {
  if (!game.res.meshrenderer) return;
  guard(game.errorlog, "Error rendering Levelmap", [&] {
    LevelRenderCache& cache = level_cache(game);
    const ViewRange& v = game.view;
    const LevelState& lv = game.level;
    const int cx = cell_of(x), cy = cell_of(y);
    std::vector<LevelPiece> pieces;
    // The ranges reach down to -4, outside the grid, because the rock filler needs cells there;
    // tiles are still limited by the Inside test.
    for (int c = std::min(cx + v.nviewright, 99); c >= std::max(cx - v.nviewleft, -4); --c)
      for (int r = std::min(cy + v.nviewup, 99); r >= std::max(cy - v.nviewdown, -4); --r) {
        pieces.clear();
        const int32_t code = lv.levelmitte.at(c, r);
        if (code > 0 && GridLayer::Inside(c, r) && cx - c < v.nviewright && cy - r < v.nviewleft && !map_skips(code)) {
          bool ok = true;
          // tile_pieces adds nothing for 252, as the normal level view draws it with the effects,
          // so the map builds the piece here. Frame -1 means it is not animated.
          if (code == 252) {
            const int slot = SlotDeco1 + 17;
            ok = cache.assets.slots[size_t(slot)].ready();
            if (ok)
              pieces.push_back({slot, G2MatScaling(0.125f, 0.125f, 0.125f) * G2MatTranslation(float(c), float(r), 0),
                                nullptr, -1});
          } else {
            ok = tile_pieces(game, cache, code, c, r, 1, pieces);
          }
          // A failure does not stop the cell: pieces added before the missing mesh was noticed are
          // still drawn below.
          if (!ok) game.write_errorlog("Error in Levelmap rendering mesh " + std::to_string(code));
        }
        // Row 0 counts as outside the level although it is in the grid, so a cell there can get
        // both a tile and filler.
        if (c < 0 || r < 1 || c > lv.nlevelmaxx || r > lv.nlevelmaxy) {
          // The six rocks alternate by position, so a cell keeps its rock in every frame. Cell
          // (-3, 5) gives 3 + 2 = 5, the sixth one; abs keeps the index from going negative.
          const int slot = SlotFiller1 + (std::abs(c) + std::abs(r) / 2) % 6;
          if (cache.assets.slots[size_t(slot)].ready())
            pieces.push_back({slot, G2MatScaling(0.125f, 0.125f, 0.125f) * G2MatTranslation(float(c), float(r), 0.75f),
                              nullptr, -1});
        }
        for (const LevelPiece& p : pieces) draw_piece(game, cache, p);
      }
  });
}

void render_MapEngine(Game& game) {
  clear_lights(game);
  if (!game.engine) return;
  TG2Lights* lights = scene_device_lights(game);
  // The highest light index the entities may use, at least 0 even when nlightcount is 0.
  const int last = std::max(0, std::min(game.flow.nlightcount, TG2Lights::kLightCount) - 1);
  const bool shown = map_blink_visible(game.clock.nroundtime);
  const TG2Color colour = light_diffuse(game.settings, game.scenelights.nworldcolor);
  int k = 0;
  // Sets light k for one entity. Without device lights it does nothing, and the entities are still
  // drawn.
  auto light = [&](const KRSprite& e, bool on) {
    if (!lights) return;
    TG2Light& l = lights->Lights(k);
    l.SetPoint(TG2Color(colour.r(), colour.g(), colour.b(), 255), 1.6f, {e.x, e.y, e.z});
    l.SetEnabled(on);
    l.Apply();
  };
  TG2Group& group = *game.engine;
  for (int32_t i = 0; i < group.Count(); ++i) {
    auto* e = dynamic_cast<KRSprite*>(group.Items(i));
    if (!e || e->Dead()) continue;
    if (e->nart == ArtMonster || e->nart == ArtTor) {
      light(*e, true);
      // Once the lights run out, the last one is moved on from entity to entity: with last at 3,
      // the fourth and all later ones use light 3. That works because each is drawn before the
      // light moves again.
      k = std::min(k + 1, last);
      // The exit door is skipped only after taking its light, so the lighting of the others does
      // not change with its blinking.
      if (e->nart == ArtTor && e->ntyp == 221 && !shown) continue;
      draw_entity(e);
    } else if (e->nart == ArtPlayer) {
      // The player gets no light of its own: light k is switched off, and k stays free for the
      // next entity.
      light(*e, false);
      if (shown) draw_entity(e);
    }
  }
}

TG2Texture2DRT* draw_Minimap(Game& game) {
  TG2App* app = game.app;
  if (!app || !app->Gfx() || !app->Prim2D() || !game.res.textures) return nullptr;
  MapState& m = game.hud.map;
  // The target belongs to the texture manager. When that manager is replaced the old pointer must
  // not be used, so it is dropped and looked up again by name.
  if (m.minimapowner != game.res.textures) {
    m.minimap = nullptr;
    m.minimapowner = game.res.textures;
    if (TG2Texture2DBase* t = game.res.textures->FindTexture("Map")) m.minimap = dynamic_cast<TG2Texture2DRT*>(t);
    if (!m.minimap) m.minimap = game.res.textures->CreateTexture2DRT("Map", 128, 128);
  }
  if (!m.minimap) return nullptr;
  TG2Graphics& gfx = *app->Gfx();
  TG2RenderStates& rs = gfx.RenderStates;
  // States and target are saved because the caller may be in the middle of drawing; they are put
  // back at the end.
  const bool z = rs.ZEnable(), blend = rs.Get(rsAlphaBlendEnable) != 0;
  TG2Texture2DRT* previous = gfx.RenderTarget();
  rs.SetZEnable(false);
  gfx.SetRenderTargetTexture2D(m.minimap);
  if (app->Render()) app->Render()->TextureClear();
  // The boxes replace what they cover: the background keeps its own alpha in the target.
  rs.SetAlphaBlendEnable(false);
  for (const MinimapRect& r : minimap_layout(game.level)) app->Prim2D()->DrawRect(r.x, r.y, r.w, r.h, r.color);
  if (previous)
    gfx.SetRenderTargetTexture2D(previous);
  else
    gfx.SetRenderTargetDefault();
  rs.SetAlphaBlendEnable(blend);
  rs.SetZEnable(z);
  return m.minimap;
}
