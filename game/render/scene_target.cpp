/*
 * Draws the 3D scene into an off-screen picture and stretches that picture over the window
 * afterwards. A begin call picks the size, finds or makes the picture, redirects drawing into it
 * and records this in game.scenetarget; end_scaled_scene reads that record, turns drawing back to
 * the window and copies the picture there. The menu variant can skip the drawing and let the end
 * call show the previous picture again. It may also lengthen the clock's frame time until the end
 * call restores it, so the two must stay paired within a frame.
 */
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

constexpr const char* kSceneTarget = "SceneScaled";
constexpr const char* kMenuTarget = "SceneMenu";

// A texture of this name that is not a render target also gives null, through the dynamic_cast.
TG2Texture2DRT* find_picture(Game& game, const char* name) {
  return game.res.textures ? dynamic_cast<TG2Texture2DRT*>(game.res.textures->FindTexture(name)) : nullptr;
}

// The scene's picture, made again when the size it needs changes.
TG2Texture2DRT* scene_picture(Game& game, const char* name, SceneSize size) {
  TG2TextureMgr* textures = game.res.textures;
  if (!textures) return nullptr;
  TG2Texture2DRT* rt = find_picture(game, name);
  if (rt && (rt->Width() != size.width || rt->Height() != size.height || !rt->Framebuffer())) {
    textures->RemoveTexture(rt);
    rt = nullptr;
  }
  if (!rt) rt = textures->CreateTexture2DRT(name, size.width, size.height, fmtUnknown, true);
  // A picture without a framebuffer counts as a failure; the next call removes it and tries again.
  return rt && rt->Framebuffer() ? rt : nullptr;
}

// A non-null result also proves that game.app and its Render() exist, which draw_into relies on.
TG2Graphics* window_graphics(Game& game) {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  // Only a frame drawn into the window is scaled (never one already going to a picture).
  if (!gfx || !game.app->Render() || gfx->RenderTarget()) return nullptr;
  return gfx;
}

// On failure neither the render target nor the state has been touched, so the caller's scene goes
// straight to the window. The clear must follow the target switch, or it would wipe the window
// instead of the picture.
bool draw_into(Game& game, TG2Graphics& gfx, const char* name, SceneSize size) {
  TG2Texture2DRT* rt = scene_picture(game, name, size);
  if (!rt) return false;
  gfx.SetRenderTargetTexture2D(rt);
  game.app->Render()->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  SceneTargetState& st = game.scenetarget;
  st.active = true;
  st.drawing = true;
  st.target = name;
  return true;
}

double now_seconds(const Game& game) { return double(read_ticks(game)) * game.clock.tickperiod; }

}  // namespace

// Sizes are rounded, not cut: 1365 x 768 at 0.5 gives 683 x 384.
SceneSize scaled_scene_size(int width, int height, float scale) {
  const float s = std::clamp(scale, 0.05f, 1.0f);
  return {std::max(1, int(std::lround(float(width) * s))), std::max(1, int(std::lround(float(height) * s)))};
}

void begin_scaled_scene(Game& game) {
  game.scenetarget.active = false;
  const float scale = game.renderscale.Scale();
  TG2Graphics* gfx = window_graphics(game);
  if (scale >= 0.999f || !gfx) return;
  draw_into(game, *gfx, kSceneTarget, scaled_scene_size(gfx->Width(), gfx->Height(), scale));
}

bool begin_menu_scene(Game& game) {
  SceneTargetState& st = game.scenetarget;
  st.active = false;
  TG2Graphics* gfx = window_graphics(game);
  if (!gfx) return true;
  // Half size, but never fewer rows than half of the 768 the menus are laid out for: a
  // small window keeps a readable tomb.
  const float cap = std::max(kMenuSceneScale, 384.0f / float(std::max(gfx->Height(), 1)));
  // A window of 1080 rows gets the plain half, 540; one of 600 rows has a cap of 384 / 600 = 0.64
  // and so gets 384.
  const SceneSize size = scaled_scene_size(gfx->Width(), gfx->Height(), std::min(game.renderscale.Scale(), cap));
  const double now = now_seconds(game);
  // The kept picture serves for just under 0.1 s. The 1e-6 lets a frame that comes 0.1 s later,
  // give or take rounding, count as due, and a clock that ran backwards forces a new picture.
  // menu_scene_due repeats this time test, so change both together.
  const bool kept = st.menudrawn >= 0 && now >= st.menudrawn && now - st.menudrawn < 1.0 / kMenuSceneRate - 1e-6 &&
                    st.menuwidth == size.width && st.menuheight == size.height && find_picture(game, kMenuTarget);
  if (kept) {
    st.active = true;
    st.drawing = false;
    st.target = kMenuTarget;
    return false;
  }
  if (!draw_into(game, *gfx, kMenuTarget, size)) {
    st.menudrawn = -1;
    return true;
  }
  if (st.menudrawn >= 0 && now > st.menudrawn) {
    // The tomb must advance by the whole time since its last picture, not by one frame: with
    // frames of 0.017 s and pictures 0.1 s apart, the scene sees 0.1. A sceneframetime of 0 or
    // more tells end_scaled_scene to restore the saved value.
    st.ownframetime = game.clock.nframetime;
    // A stall still moves the tomb on by no more than a few of its pictures.
    st.sceneframetime = std::min(now - st.menudrawn, std::max(game.clock.nmaxframetime, 2.5 / kMenuSceneRate));
    game.clock.nframetime = std::max(st.sceneframetime, st.ownframetime);
  }
  st.menudrawn = now;
  st.menuwidth = size.width;
  st.menuheight = size.height;
  return true;
}

// A negative time rules out the kept picture and also skips the longer frame time, so a new level
// does not start with a jump.
void forget_menu_scene(Game& game) { game.scenetarget.menudrawn = -1; }

bool menu_scene_due(const Game& game) {
  const SceneTargetState& st = game.scenetarget;
  const double now = now_seconds(game);
  return st.menudrawn < 0 || now < st.menudrawn || now - st.menudrawn >= 1.0 / kMenuSceneRate - 1e-6;
}

void end_scaled_scene(Game& game) {
  SceneTargetState& st = game.scenetarget;
  if (!st.active) return;
  st.active = false;
  // This comes before the early returns below, so the clock is restored even when nothing can be
  // drawn.
  if (st.sceneframetime >= 0) {
    game.clock.nframetime = st.ownframetime;
    st.sceneframetime = -1;
  }
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  TG2Render2D* r2d = game.app ? game.app->Render2D() : nullptr;
  if (!gfx) return;
  // A kept picture never switched the target, so there is nothing to switch back.
  if (st.drawing) gfx->SetRenderTargetDefault();
  st.drawing = false;
  // Looked up again by name, so a picture removed since the begin call is simply not drawn.
  TG2Texture2DRT* rt = st.target ? find_picture(game, st.target) : nullptr;
  if (!rt || !r2d || gfx->RenderTarget()) return;
  // The picture replaces what is under it: the scene's own alpha must not let the
  // window's black through, and no test may drop its pixels.
  TG2RenderStates& rs = gfx->RenderStates;
  const bool z = rs.ZEnable(), zwrite = rs.ZWriteEnable(), blend = rs.AlphaBlendEnable(), test = rs.AlphaTestEnable();
  rs.SetZEnable(false);
  rs.SetZWriteEnable(false);
  rs.SetAlphaBlendEnable(false);
  rs.SetAlphaTestEnable(false);
  TG2SamplerStates& ss = gfx->SamplerStates;
  // The stretch needs linear filtering on stage 0; the old filters and render states are put back
  // below for whatever is drawn next.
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
