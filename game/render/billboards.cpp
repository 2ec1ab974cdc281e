/*
 * Draws the frame's queued glows as one batch of camera-facing quads, blended additively over the
 * scene. The quad renderer is made on first use and kept in the level's render cache. Depth
 * settings are saved first and put back afterwards, on success and on failure, while blending is
 * left at ordinary alpha.
 */
#include "game/render/billboards.h"

#include <algorithm>
#include <memory>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/render/level_render_cache.h"

namespace {

// Additive, weighted by the entry's alpha: a glow brightens what lies behind it.
constexpr TG2BlendMode kGlowBlend{5, 2, 5, 2};

// The cache owns the result. A renderer whose Create fails is not stored, so the next call tries
// again.
BillboardQuads* billboard_quads(Game& game, TG2Graphics& gfx) {
  LevelRenderCache& cache = level_cache(game);
  if (!cache.billboards) {
    auto q = std::make_unique<BillboardQuads>();
    if (G2ResFail(q->Create(gfx.Core()))) {
      game.write_errorlog("Error render Billboards");
      return nullptr;
    }
    cache.billboards = std::move(q);
  }
  return cache.billboards.get();
}

}  // namespace

void render_billboards(Game& game) {
  // Keeps n a valid index into the queue, whatever the counter says.
  const int32_t n = std::clamp<int32_t>(game.clock.nbillboardcount, 0, BillboardState::kEntries - 1);
  if (n == 0 || !game.res.meshrenderer) return;
  TG2Graphics& gfx = game.res.meshrenderer->Graphics();
  TG2RenderStates& rs = gfx.RenderStates;
  const bool ztest = rs.ZEnable(), zwrite = rs.ZWriteEnable();
  auto normal = [&] {
    rs.SetAlphaBlendEnable(true);
    rs.SetSrcBlend(blSrcAlpha);
    rs.SetDestBlend(blInvSrcAlpha);
    rs.SetZEnable(ztest);
    rs.SetZWriteEnable(zwrite);
  };
  // A failure may leave the glow states half set, so normal() also runs when the guard reports
  // one.
  if (!guard(game.errorlog, "Error render Billboards", [&] {
        BillboardQuads* quads = billboard_quads(game, gfx);
        if (!quads || !gfx.Device()) return;
        rs.SetAlphaBlendEnable(true);
        rs.SetZEnable(true);
        // Glows must not hide one another, so they test depth without writing it.
        rs.SetZWriteEnable(false);
        quads->SetFrame(gfx.Transforms.AppliedV(), gfx.Transforms.AppliedP());
        const TG2Mat& flip = quads->ViewFlip();
        quads->RenderBegin();
        // The quad of an entry of width w and height h spans +-w*w along the view's right
        // and +-w*h along its up; the unit quad is one across.
        auto draw = [&](const Billboard& b) {
          BillboardQuads::Instance q;
          // Width enters squared: width 3 and height 2 give a quad 18 across and 12 up.
          const float across = 2 * b.width * b.width, up = 2 * b.width * b.height;
          for (int k = 0; k < 3; ++k) {
            q.right[k] = across * flip.m[0][k];
            q.up[k] = up * flip.m[1][k];
          }
          q.pos[0] = b.x, q.pos[1] = b.y, q.pos[2] = b.z;
          q.argb = b.color.argb;
          quads->AddQuad(b.texture, kGlowBlend, q);
        };
        for (int32_t i = 0; i < n; ++i) draw(game.billboards.billboards[size_t(i)]);
        // The loop stops before n, so at the upper limit the last entry is drawn here.
        if (n == BillboardState::kEntries - 1) draw(game.billboards.billboards[size_t(n)]);
        quads->RenderEnd();
        normal();
      }))
    normal();
}
