/*
 * Builds a texture and framebuffer pair to render into, and rebuilds it after a device reset.
 * MakeRenderTarget settles format and sizes, and Build creates both objects from the resulting
 * m_Desc, so SetSizes has to come first.
 */
#include "engine/g2_texture_2d_rt.h"

#include "engine/g2_graphics.h"
#include "engine/g2_texture_filter.h"

bool TG2Texture2DRT::Build() {
  platform::GpuDevice* d = Device();
  if (!d) return false;
  m_Texture = d->CreateTexture(m_Desc);
  if (!m_Texture) return false;
  m_Framebuffer = d->CreateFramebuffer(m_Texture, true);
  if (!m_Framebuffer) {
    // Texture and framebuffer exist together or not at all; OnDeviceReset tests only the texture
    // to see whether a rebuild is due.
    d->DestroyTexture(m_Texture);
    m_Texture = {};
    return false;
  }
  return true;
}

TG2Result TG2Texture2DRT::MakeRenderTarget(int width, int height, TG2Format format, bool exact) {
  if (!m_Initialized) return grNotInitialized;
  if (width <= 0 || height <= 0) return grInvalidCall;
  Release();
  TG2Format f = format != fmtUnknown ? format : (m_Gfx ? m_Gfx->Params().m_FormatTexture2DRT : fmtUnknown);
  if (!m_Gfx || !m_Gfx->Offer().Has(m_Gfx->Offer().renderTarget, f)) f = fmtA8R8G8B8;
  m_Format = f;
  // Without `exact`, 800 x 600 becomes 1024 x 1024 and DrawRect ends at 0.78125, 0.5859375.
  SetSizes(width, height, exact ? width : G2NextPow2(width, 1), exact ? height : G2NextPow2(height, 1), 1);
  if (!Build()) {
    Log("(E) Texture RenderTarget Failed (" + m_Name + ").");
    return grFail;
  }
  Log("(>) Texture RenderTarget (" + m_Name + "): Texture2DRT " + SizeText());
  return grOk;
}

void TG2Texture2DRT::Release() {
  // The engine must stop using this target before its framebuffer goes, and the framebuffer goes
  // before the texture attached to it.
  if (m_Gfx && m_Gfx->RenderTarget() == this) m_Gfx->SetRenderTargetDefault();
  if (m_Framebuffer) {
    if (platform::GpuDevice* d = Device()) d->DestroyFramebuffer(m_Framebuffer);
    m_Framebuffer = {};
  }
  TG2Texture2DBase::Release();
}

void TG2Texture2DRT::OnDeviceReset() {
  // A target that cannot be made again stays empty; drawing with it draws untextured.
  if (!m_Texture && m_RealWidth > 0 && !Build()) Log("(E) Texture RenderTarget Failed (" + m_Name + ").");
}
