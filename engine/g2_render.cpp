/*
 * Passes presenting, clearing and texture binding on to the graphics device, while m_InScene pairs
 * RenderStart with RenderStop and is not consulted when presenting, clearing or binding.
 */
#include "engine/g2_render.h"

#include "engine/g2_graphics.h"
#include "engine/g2_texture_2d_base.h"
#include "platform/window.h"

bool TG2Render::GetCanRender() const {
  return m_Initialized && m_Core && m_Core->Graphics() && m_Core->Graphics()->CanRender();
}

bool TG2Render::RenderStart() {
  // A second start inside an open scene fails and leaves that scene open.
  if (!GetCanRender() || m_InScene) return true;
  m_InScene = true;
  return false;
}

bool TG2Render::RenderStop() {
  // GetCanRender is not asked here, so a scene can still be closed after rendering has become
  // impossible.
  if (!m_InScene) return true;
  m_InScene = false;
  return false;
}

bool TG2Render::Present() {
  if (!GetCanRender()) return true;
  TG2Graphics* g = m_Core->Graphics();
  // The swap shows the window's buffer whatever target is bound.
  if (platform::IWindow* w = g->Window()) w->SwapBuffers();
  else g->Device()->Finish();
  return false;
}

void TG2Render::Clear(bool clearTarget, TG2Color color, bool clearZBuffer, float depth, bool clearStencil,
                      uint8_t stencil) {
  if (!m_Initialized || !m_Core->Graphics()->Device()) return;
  m_Core->Graphics()->Device()->Clear(clearTarget, color.argb, clearZBuffer, depth, clearStencil, stencil);
}

void TG2Render::TextureSet(const TG2Texture2DBase* texture, int stage) {
  if (!m_Initialized || !m_Core->Graphics()->Device()) return;
  m_Core->Graphics()->Device()->BindTexture(stage, texture ? texture->Texture() : platform::GpuTexture{});
}

void TG2Render::TextureClear(int stage) { TextureSet(nullptr, stage); }
