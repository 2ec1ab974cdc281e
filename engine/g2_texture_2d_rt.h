#pragma once
#include "engine/g2_texture_2d_base.h"

// A texture the engine renders into: level 0 of a power-of-two texture (from 1) with a
// framebuffer object and its own depth-stencil. Given up when the device is lost and made
// again, empty, when it is reset. Pictures drawn into it sample like loaded images:
// texture coordinate (0, 0) is the picture's top-left.
class TG2Texture2DRT : public TG2Texture2DBase {
public:
  ~TG2Texture2DRT() override { Release(); }
  // `exact`: a texture of just width x height rather than the next powers of two, for a
  // picture drawn over the whole of it (the stretched 3D scene).
  TG2Result MakeRenderTarget(int width, int height, TG2Format format = fmtUnknown, bool exact = false);
  platform::GpuFramebuffer Framebuffer() const { return m_Framebuffer; }

  void Release() override;
  void OnDeviceLost() override { Release(); }
  void OnDeviceReset() override;

private:
  bool Build();
  platform::GpuFramebuffer m_Framebuffer;
};
