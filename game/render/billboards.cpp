/*
 * Draws the queued billboards as glowing quads on top of the 3D picture. Each one's four corners
 * are projected on the CPU with the view and projection last applied, then handed to the 2D module
 * as a screen quad. The blend states are switched to additive for the batch and put back to normal
 * alpha blending afterwards, on failure too.
 */
#include "game/render/billboards.h"

#include <algorithm>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_render_2d.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/render/level_render_cache.h"

namespace {

// The 2D module the level drawing requested (copy_Texture asks for it first).
TG2Render2D* billboard_2d(Game& game) {
  LevelRenderCache& cache = level_cache(game);
  if (!cache.render2d && game.res.meshrenderer) {
    if (TG2Core* core = game.res.meshrenderer->Graphics().Core()) {
      TG2Render2D* r = nullptr;
      // A module handed back by a failed request is released and not cached, so the next call asks
      // again.
      if (G2ResOk(core->RequestMod(r)))
        cache.render2d = r;
      else if (r)
        core->ReleaseMod(r);
    }
  }
  return cache.render2d;
}

}  // namespace

void render_billboards(Game& game) {
  const int32_t n = std::clamp<int32_t>(game.clock.nbillboardcount, 0, BillboardState::kEntries - 1);
  if (n == 0 || !game.res.meshrenderer) return;
  TG2Graphics& gfx = game.res.meshrenderer->Graphics();
  TG2RenderStates& rs = gfx.RenderStates;
  auto normal = [&] {
    rs.SetAlphaBlendEnable(true);
    rs.SetSrcBlend(blSrcAlpha);
    rs.SetDestBlend(blInvSrcAlpha);
  };
  // When the body fails before reaching its own normal(), the call after it restores the blending;
  // otherwise later drawing would stay additive.
  if (!guard(game.errorlog, "Error render Billboards", [&] {
        TG2Render2D* r2d = billboard_2d(game);
        platform::GpuDevice* dev = gfx.Device();
        if (!r2d || !dev) return;
        rs.SetAlphaBlendEnable(true);
        rs.SetSrcBlend(blSrcAlpha);
        // Adds the colour, weighted by its alpha, to what is there, so overlapping billboards
        // brighten each other and need no sorting.
        rs.SetDestBlend(blOne);
        const TG2Mat vp = gfx.Transforms.AppliedV() * gfx.Transforms.AppliedP();
        const float W = float(dev->TargetWidth()), H = float(dev->TargetHeight());
        // The game's cameras look along z, so the camera-facing quad is the one in the
        // x-y plane: width w and height h span +-w*w across and +-w*h up.
        auto screen = [&](float x, float y, float z, TG2Vec2& out) {
          const float cx = x * vp.m[0][0] + y * vp.m[1][0] + z * vp.m[2][0] + vp.m[3][0];
          const float cy = x * vp.m[0][1] + y * vp.m[1][1] + z * vp.m[2][1] + vp.m[3][1];
          const float cw = x * vp.m[0][3] + y * vp.m[1][3] + z * vp.m[2][3] + vp.m[3][3];
          // A point at or behind the camera cannot be divided by cw; draw then drops the whole
          // quad, even if just one corner fails.
          if (cw <= 1e-4f) return false;
          // Maps -1..1 to pixels with y turned over: on a target 1024 wide, cx / cw = 0 lands at
          // 512, and cy / cw = 1 at the top row.
          out = {(cx / cw + 1) * 0.5f * W, (1 - cy / cw) * 0.5f * H};
          return true;
        };
        auto draw = [&](const Billboard& b) {
          // Width 2 and height 3 give half extents 4 and 6, a quad of 8 by 12 world units.
          const float hx = b.width * b.width, hy = b.width * b.height;
          TG2Vec2 p0, p1, p2, p3;
          if (!screen(b.x - hx, b.y + hy, b.z, p0) || !screen(b.x + hx, b.y + hy, b.z, p1) ||
              !screen(b.x - hx, b.y - hy, b.z, p2) || !screen(b.x + hx, b.y - hy, b.z, p3))
            return;
          r2d->DrawQuad(p0, p1, p2, p3, b.color, b.color, b.color, b.color, b.texture);
        };
        for (int32_t i = 0; i < n; ++i) draw(game.billboards.billboards[size_t(i)]);
        // The count is clamped to the last index, so the loop stops one short of it; at that limit
        // the last slot is drawn here.
        if (n == BillboardState::kEntries - 1) draw(game.billboards.billboards[size_t(n)]);
        normal();
      }))
    normal();
}
