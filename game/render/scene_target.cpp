#include "game/render/scene_target.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_render.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_texture_2d_rt.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"

namespace {

constexpr const char* kTargetName = "SceneScaled";

// The scene's picture, made again when the size it needs changes.
TG2Texture2DRT* scene_picture(Game& game, SceneSize size) {
  TG2TextureMgr* textures = game.res.textures;
  if (!textures) return nullptr;
  auto* rt = dynamic_cast<TG2Texture2DRT*>(textures->FindTexture(kTargetName));
  if (rt && (rt->Width() != size.width || rt->Height() != size.height || !rt->Framebuffer())) {
    textures->RemoveTexture(rt);
    rt = nullptr;
  }
  if (!rt) rt = textures->CreateTexture2DRT(kTargetName, size.width, size.height, fmtUnknown, true);
  return rt && rt->Framebuffer() ? rt : nullptr;
}

}  // namespace

SceneSize scaled_scene_size(int width, int height, float scale) {
  const float s = std::clamp(scale, 0.05f, 1.0f);
  return {std::max(1, int(std::lround(float(width) * s))), std::max(1, int(std::lround(float(height) * s)))};
}

void begin_scaled_scene(Game& game) {
  game.scenetarget.active = false;
  const float scale = game.renderscale.Scale();
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (scale >= 0.999f || !gfx || !game.app->Render() || gfx->RenderTarget()) return;
  TG2Texture2DRT* rt = scene_picture(game, scaled_scene_size(gfx->Width(), gfx->Height(), scale));
  if (!rt) return;
  gfx->SetRenderTargetTexture2D(rt);
  game.app->Render()->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  game.scenetarget.active = true;
}

void end_scaled_scene(Game& game) {
  if (!game.scenetarget.active) return;
  game.scenetarget.active = false;
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  TG2Render2D* r2d = game.app ? game.app->Render2D() : nullptr;
  if (!gfx) return;
  TG2Texture2DRT* rt = gfx->RenderTarget();
  gfx->SetRenderTargetDefault();
  if (!rt || !r2d) return;
  // The picture replaces what is under it: the scene's own alpha must not let the
  // window's black through, and no test may drop its pixels.
  TG2RenderStates& rs = gfx->RenderStates;
  const bool z = rs.ZEnable(), zwrite = rs.ZWriteEnable(), blend = rs.AlphaBlendEnable(), test = rs.AlphaTestEnable();
  rs.SetZEnable(false);
  rs.SetZWriteEnable(false);
  rs.SetAlphaBlendEnable(false);
  rs.SetAlphaTestEnable(false);
  TG2SamplerStates& ss = gfx->SamplerStates;
  const uint32_t mag = ss.Get(0, ssMagFilter), min = ss.Get(0, ssMinFilter), mip = ss.Get(0, ssMipFilter);
  ss.SetMagFilter(0, tfLinear);
  ss.SetMinFilter(0, tfLinear);
  ss.SetMipFilter(0, tfNone);
  r2d->DrawRect(0, 0, float(gfx->Width()), float(gfx->Height()), TG2Color(0xFFFFFFFFu), rt);
  ss.Set(0, ssMagFilter, mag);
  ss.Set(0, ssMinFilter, min);
  ss.Set(0, ssMipFilter, mip);
  rs.SetAlphaTestEnable(test);
  rs.SetAlphaBlendEnable(blend);
  rs.SetZWriteEnable(zwrite);
  rs.SetZEnable(z);
}
