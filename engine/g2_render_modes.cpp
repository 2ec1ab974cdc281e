/*
 * Turns named drawing modes into groups of render-state and sampler-state writes. The public
 * one-liners pick constants, and Blend, Filter and Address write them through the core's graphics
 * object, which remembers each value and passes it to the GPU device. Before the module is
 * initialised a call does nothing, so a mode chosen too early is lost, not queued.
 */
#include "engine/g2_render_modes.h"

#include <cmath>

#include "engine/g2_graphics.h"

void TG2RenderModes::Blend(uint32_t src, uint32_t dst) {
  if (!m_Initialized) return;
  TG2RenderStates& rs = m_Core->Graphics()->RenderStates;
  // Only the factors change; whether blending is on stays as it was. While
  // rsSeparateAlphaBlendEnable is set, as in the defaults, alpha keeps its own factors.
  rs.Set(rsSrcBlend, src);
  rs.Set(rsDestBlend, dst);
}

void TG2RenderModes::BlendModeNormal() { Blend(blSrcAlpha, blInvSrcAlpha); }
void TG2RenderModes::BlendModeAdd() { Blend(blSrcAlpha, blDestAlpha); }
void TG2RenderModes::BlendModeAddColor() { Blend(blOne, blOne); }
// With the add operation this darkens: source 0.25 over destination 0.8 gives 0.8 * 0.75 = 0.6.
void TG2RenderModes::BlendModeSubColor() { Blend(blZero, blInvSrcColor); }
void TG2RenderModes::BlendModeMultiply() { Blend(blZero, blSrcColor); }

void TG2RenderModes::Filter(int stage, uint32_t minMag, uint32_t mip, uint32_t anisotropy) {
  if (!m_Initialized) return;
  TG2SamplerStates& ss = m_Core->Graphics()->SamplerStates;
  ss.Set(stage, ssMagFilter, minMag);
  ss.Set(stage, ssMinFilter, minMag);
  ss.Set(stage, ssMipFilter, mip);
  ss.Set(stage, ssMaxAnisotropy, anisotropy);
}

void TG2RenderModes::FilteringPoint(int stage) { Filter(stage, tfPoint, tfPoint, 1); }
void TG2RenderModes::FilteringLinear(int stage) { Filter(stage, tfLinear, tfLinear, 1); }
void TG2RenderModes::FilteringAnisotropic(int stage, uint32_t maxAnisotropy) {
  Filter(stage, tfAnisotropic, tfLinear, maxAnisotropy);
}

void TG2RenderModes::Address(int stage, uint32_t mode) {
  if (!m_Initialized) return;
  TG2SamplerStates& ss = m_Core->Graphics()->SamplerStates;
  ss.Set(stage, ssAddressU, mode);
  ss.Set(stage, ssAddressV, mode);
  ss.Set(stage, ssAddressW, mode);
}

void TG2RenderModes::TexAddressClamp(int stage) { Address(stage, taClamp); }
void TG2RenderModes::TexAddressWrap(int stage) { Address(stage, taWrap); }
void TG2RenderModes::TexAddressBorder(int stage) { Address(stage, taBorder); }
void TG2RenderModes::TexAddressMirror(int stage) { Address(stage, taMirror); }

void TG2RenderModes::ScissorSet(int left, int top, int right, int bottom) {
  if (!m_Initialized) return;
  TG2Graphics* g = m_Core->Graphics();
  // The rectangle is passed as origin and size: edges 10 and 110 become x 10, width 100.
  if (platform::GpuDevice* d = g->Device()) d->SetScissorRect({left, top, right - left, bottom - top});
  g->RenderStates.SetScissorTestEnable(true);
}

void TG2RenderModes::ScissorSet(const TG2Rect& r) {
  // Edges are rounded, not sizes, so rectangles sharing the edge 10.5 both get 11 and leave no
  // gap.
  ScissorSet(int(std::lround(r.left)), int(std::lround(r.top)), int(std::lround(r.right)),
             int(std::lround(r.bottom)));
}

void TG2RenderModes::ScissorDisable() {
  if (m_Initialized) m_Core->Graphics()->RenderStates.SetScissorTestEnable(false);
}
