/*
 * Draws what a level needs beyond plain tile meshes: wall textures with a picture blended over
 * them, the shrine, one animated decoration, drifting clouds, the whole back wall and bursts of
 * dirt. Blending goes through compose into render targets that the texture manager keeps by name,
 * so a target is found again instead of made twice. Meshes go through draw_slot, which hands a
 * single piece to draw_piece. The meshes, pictures and finished targets are shared through the
 * LevelRenderCache, and the drawing runs inside guard with a message for the error log.
 */
#include "game/render/level_effects.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_texture_2d_rt.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/grid_queries.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render.h"
#include "game/render/level_render_cache.h"
#include "game/render/levelup_shrine.h"
#include "game/render/scene_lights.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kBackSize = 256;

// The module is requested once and kept in the cache. A failed request leaves the cache empty, so
// the next call tries again, and a module handed out despite the failure is given back first.
TG2Render2D* render2d(Game& game, LevelRenderCache& cache) {
  if (cache.render2d) return cache.render2d;
  TG2Core* core = game.res.meshrenderer ? game.res.meshrenderer->Graphics().Core() : nullptr;
  if (!core) return nullptr;
  TG2Render2D* r = nullptr;
  if (!G2ResOk(core->RequestMod(r))) {
    if (r) core->ReleaseMod(r);
    return nullptr;
  }
  cache.render2d = r;
  return r;
}

// A 256 x 256 target of the main texture manager, made on first use.
TG2Texture2DRT* target(Game& game, const std::string& name) {
  if (!game.res.textures) return nullptr;
  // A texture of this name that is not a render target makes the cast fail, and the result is
  // null; callers must expect that.
  if (TG2Texture2DBase* t = game.res.textures->FindTexture(name)) return dynamic_cast<TG2Texture2DRT*>(t);
  return game.res.textures->CreateTexture2DRT(name, kBackSize, kBackSize);
}

// Draws `base`, then `overlay` at alpha 0x88 over it, into `rt`.
void compose(Game& game, LevelRenderCache& cache, TG2Texture2DRT* rt, TG2Texture2DBase* base,
             TG2Texture2DBase* overlay, int x, int y) {
  TG2Render2D* r2d = render2d(game, cache);
  if (!rt || !r2d) return;
  TG2Graphics& gfx = game.res.meshrenderer->Graphics();
  TG2RenderStates& rs = gfx.RenderStates;
  // The render states and the current target are saved here because this can run in the middle of
  // a frame, and later drawing relies on them.
  const bool z = rs.ZEnable(), blend = rs.Get(rsAlphaBlendEnable) != 0;
  const uint32_t src = rs.SrcBlend(), dst = rs.DestBlend();
  TG2Texture2DRT* previous = gfx.RenderTarget();
  rs.SetZEnable(false);
  gfx.SetRenderTargetTexture2D(rt);
  rs.SetAlphaBlendEnable(false);
  // Blending is off for the base, so it replaces whatever the target held before and no clear is
  // needed.
  r2d->DrawRect(0, 0, kBackSize, kBackSize, TG2Color(255, 255, 255, 255), base);
  rs.SetAlphaBlendEnable(true);
  rs.SetSrcBlend(blSrcAlpha);
  rs.SetDestBlend(blInvSrcAlpha);
  // Alpha 0x88 is 136 of 255, so the overlay counts for about 53 percent and the wall below still
  // shows through.
  const TG2Color veil(255, 255, 255, 0x88);
  // An offset of 0, 0 stretches the overlay over the whole target; any other offset draws it as a
  // 128 x 128 piece at that place.
  if (x == 0 && y == 0)
    r2d->DrawRect(0, 0, kBackSize, kBackSize, veil, overlay);
  else
    r2d->DrawRect(float(x), float(y), 128, 128, veil, overlay, 0, 0.5f, 0.5f, false, true, 128, 128, 0);
  // A null previous target stands for the default one, which has its own call.
  if (previous)
    gfx.SetRenderTargetTexture2D(previous);
  else
    gfx.SetRenderTargetDefault();
  rs.SetAlphaBlendEnable(blend);
  rs.SetSrcBlend(TG2Blend(src));
  rs.SetDestBlend(TG2Blend(dst));
  rs.SetZEnable(z);
}

// A frame of -1 leaves the mesh's pose alone, and a null diffuse keeps the slot's own texture.
void draw_slot(Game& game, LevelRenderCache& cache, int slot, const TG2Mat& world, float frame = -1,
               TG2Texture2DBase* diffuse = nullptr) {
  if (!cache.assets.slots[size_t(slot)].inst) return;
  LevelPiece p;
  p.slot = slot;
  p.world = world;
  p.frame = frame;
  p.diffuse = diffuse;
  draw_piece(game, cache, p);
  // The instance is shared by everything that uses the slot, so an override must not stay on its
  // materials after the draw.
  cache.assets.slots[size_t(slot)].apply();
}

}  // namespace

void prepare_composites(Game& game, LevelRenderCache& cache) {
  TG2Texture2DBase* wall = cache.assets.slots[SlotPanel0].diffuse;
  for (int v = 8; v < 16; ++v) {
    if (cache.composites[size_t(v - 8)]) continue;
    // Panel v uses picture v - 7 and entry v - 8: panel 8 takes backpics[1] into composites[0],
    // panel 15 takes backpics[8] into composites[7].
    TG2Texture2DBase* pic = cache.assets.backpics[size_t(v - 7)];
    if (!wall || !pic) {
      // With a texture missing, copy_Texture logs the error and returns the shared empty target.
      // Storing it marks the panel as done, so the message does not come back on each call.
      cache.composites[size_t(v - 8)] = copy_Texture(game, wall, pic, 16, -32);
      continue;
    }
    TG2Texture2DRT* rt = target(game, "LevelBack" + std::to_string(v));
    guard(game.errorlog, "Exception in copy_Texture", [&] { compose(game, cache, rt, wall, pic, 16, -32); });
    cache.composites[size_t(v - 8)] = rt;
  }
}

// Each successful call draws into the same "Back" target, so a result is good only until the next
// call. Callers that must keep a picture need a target of their own, as prepare_composites does.
TG2Texture2DRT* copy_Texture(Game& game, TG2Texture2DBase* base, TG2Texture2DBase* overlay, int x, int y) {
  LevelRenderCache& cache = level_cache(game);
  if (!base || !overlay) {
    game.write_errorlog(!base ? "Error in copy_Texture: 1" : "Error in copy_Texture: 2");
    // One empty target for every call: making a new one each time grew without bound.
    if (!cache.emptytarget) cache.emptytarget = target(game, "BackEmpty");
    return cache.emptytarget;
  }
  TG2Texture2DRT* back = target(game, "Back");
  guard(game.errorlog, "Exception in copy_Texture", [&] { compose(game, cache, back, base, overlay, x, y); });
  return back;
}

void render_leveleffects(Game& game, float x, float y) {
  if (!game.res.meshrenderer) return;
  guard(game.errorlog, "Error rendering Leveleffects", [&] {
    LevelRenderCache& cache = level_cache(game);
    const ViewRange& v = game.view;
    const int cx = cell_of(x), cy = cell_of(y);
    const bool onelayer = game.settings.OneLayer || game.flow.nstate == StateMap;
    const int w = game.progress.nwelt;
    const bool clouds = game.settings.Shader && (w == 1 || w == 3 || w == 5 || w == 7) &&
                        cache.assets.slots[SlotClouds].ready();
    const float t = float(game.clock.nroundtime);
    TG2RenderStates& rs = game.res.meshrenderer->Graphics().RenderStates;
    // The loops run 16 cells past the left and top of the view for the clouds alone; window keeps
    // the tile effects to cells inside the grid and the view.
    for (int c = std::min(cx + v.nviewright, 99); c >= std::max(cx - v.nviewleft, 0) - 16; --c)
      for (int r = std::min(cy + v.nviewup, 99) + 16; r >= std::max(cy - v.nviewdown, 0); --r) {
        const bool window = GridLayer::Inside(c, r) && cx - c < v.nviewright && cy - r < v.nviewleft;
        // With onelayer set, layer 0 is still visited, but shown_code passes only door and gate
        // codes there, so 229 and 252 can come from the middle layer alone.
        for (int L = onelayer ? 1 : 2; L >= 0 && window; --L) {
          const int32_t code = shown_code(game, L, c, r);
          if (code == 229) {
            // Lights are set for this cell just before its draw, since the previous effect left
            // them set for another cell.
            set_lights(game, float(c), float(r));
            render_levelup(game, float(c), float(r), float(L) - 1);
          } else if (code == 252) {
            set_lights(game, float(c), float(r));
            draw_slot(game, cache, SlotDeco1 + 17,
                      G2MatScaling(0.125f, 0.125f, 0.125f) * G2MatTranslation(float(c), float(r), float(L)), t * 160);
          }
        }
        // Clouds sit on every sixth cell in both directions. Negative columns work too, as -12 % 6
        // is 0.
        if (clouds && c % 6 == 0 && r % 6 == 0) {
          const bool zw = rs.ZWriteEnable();
          // Two clouds overlap here and more follow in nearby cells; without depth writes none of
          // them cuts a hole into those drawn later.
          rs.SetZWriteEnable(false);
          draw_slot(game, cache, SlotClouds,
                    G2MatScaling(0.375f, 0.375f, 0.19f) *
                        G2MatTranslation(float(c) + std::sin(t / 2.3f) / 2, float(r) + 0.25f + std::cos(t / 2.3f) / 2.5f,
                                         1 + std::sin(t / 3) / 5));
          // The second cloud swings with other periods and swapped sine and cosine, so the pair
          // drifts apart and together instead of moving as one.
          draw_slot(game, cache, SlotClouds,
                    G2MatScaling(0.375f, 0.375f, 0.21f) *
                        G2MatTranslation(float(c) + std::cos(t / 3) / 2, float(r) + std::sin(t / 3) / 2.5f,
                                         1 + std::cos(t / 2) / 5));
          rs.SetZWriteEnable(zw);
        }
      }
  });
}

void render_levelback(Game& game) {
  if (!game.res.meshrenderer) return;
  guard(game.errorlog, "Error rendering background", [&] {
    LevelRenderCache& cache = level_cache(game);
    for (int c = 0; c < GridLayer::kSize; c += 4)
      for (int r = 0; r < GridLayer::kSize; r += 4) {
        // One wall entry covers a block of 4 x 4 cells, so only every fourth column and row is
        // read.
        const int32_t v = game.level.levelwand.at(c, r);
        if (v > 7) {
          // Entries 8..14 are back02 .. back08, 15 is the large picture.
          TG2Texture2DBase* pic = v >= 15 ? cache.assets.backpics[9] : cache.assets.backpics[size_t(v - 6)];
          draw_slot(game, cache, SlotComposite,
                    G2MatScaling(0.075f, 0.075f, 0.075f) * G2MatRotationZ(kPi) *
                        G2MatTranslation(float(c) - 0.5f, float(r) - 0.5f, 1.5f),
                    -1, pic);
        }
        // The wall panel is drawn for picture entries too: 10 shows back04 and then panel 2.
        // Entries from 16 up give a panel of 8 or more and get the picture only.
        const int panel = v < 8 ? v : v - 8;
        if (panel < 8)
          draw_slot(game, cache, SlotPanel0 + panel,
                    G2MatScaling(0.25f, 0.25f, 0.25f) * G2MatTranslation(float(c), float(r) - 0.5f, 1.5f));
      }
  });
}

void create_dirt(Game& game, float x, float y, float z) {
  GameEffects& fx = game.fx();
  auto at = [&](ParticleSpawn& p) {
    // Both offsets move in tenths. Taking 0.4 off x spreads the dirt to both sides of the point,
    // while y only goes upward from it.
    p.x = x - 0.4f + float(game.Random(8)) / 10;
    p.y = y + float(game.Random(8)) / 10;
    p.z = z;
  };
  for (int i = 0; i < 51; ++i) {
    // A new spawn for each particle starts from the default fields, so nothing carries over from
    // the one before.
    ParticleSpawn p;
    p.kind = ParticleKind::SpinPuff;
    p.sprite = ParticleSprite::Smoke;
    p.small = true;
    at(p);
    fx.spawn_particle(p);
  }
  for (int i = 0; i < 16; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::FlakeTimed;
    p.sprite = ParticleSprite::PlankSplinter;
    p.small = true;
    p.lifetime = uint32_t(1000 + game.Random(500));
    at(p);
    fx.spawn_particle(p);
  }
}
