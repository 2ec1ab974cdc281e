#pragma once
#include <cstdint>

#include "engine/g2_core.h"
#include "engine/g2_math.h"

// Named blend, filter, addressing and scissor settings.
class TG2RenderModes : public TG2Module {
public:
  const char* ClassName() const override { return "TG2RenderModes"; }

  // source alpha / 1 - source alpha
  void BlendModeNormal();
  // source alpha / destination alpha: additive, because the back buffer has no alpha and
  // destination alpha reads as 1
  void BlendModeAdd();
  // one / one
  void BlendModeAddColor();
  // zero / 1 - source colour
  void BlendModeSubColor();
  // zero / source colour
  void BlendModeMultiply();

  void FilteringPoint(int stage = 0);
  void FilteringLinear(int stage = 0);
  void FilteringAnisotropic(int stage = 0, uint32_t maxAnisotropy = 4);
  void TexAddressClamp(int stage = 0);
  void TexAddressWrap(int stage = 0);
  void TexAddressBorder(int stage = 0);
  void TexAddressMirror(int stage = 0);

  // Pixels of the current target, top-left origin; enables the scissor test.
  void ScissorSet(int left, int top, int right, int bottom);
  void ScissorSet(const TG2Rect& rect);
  void ScissorDisable();

private:
  void Blend(uint32_t src, uint32_t dst);
  void Filter(int stage, uint32_t minMag, uint32_t mip, uint32_t anisotropy);
  void Address(int stage, uint32_t mode);
};
