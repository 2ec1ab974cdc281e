/*
 * Defines the numbers for sampler states, addressing modes and filters, and the class that holds a
 * row of values for each texture stage. The typed setters all go through Set, so each call stores
 * one value and resends its stage, while Get reads only the table.
 */
#pragma once
#include <cstdint>

class TG2Graphics;

// These numbers index a row of m_States, so a new one must stay below 14.
enum TG2SamplerState : uint32_t {
  ssAddressU = 1, ssAddressV = 2, ssAddressW = 3, ssBorderColor = 4, ssMagFilter = 5, ssMinFilter = 6,
  ssMipFilter = 7, ssMipMapLodBias = 8, ssMaxMipLevel = 9, ssMaxAnisotropy = 10,
};
enum TG2TexAddress : uint32_t { taWrap = 1, taMirror = 2, taClamp = 3, taBorder = 4, taMirrorOnce = 5 };
// tfNone is meant for the mip filter; as a min or mag filter it acts as tfPoint.
enum TG2TexFilter : uint32_t { tfNone = 0, tfPoint = 1, tfLinear = 2, tfAnisotropic = 3 };

// The remembered sampler states of the texture stages, passed to the GPU's sampler for the
// stage at once.
class TG2SamplerStates {
public:
  static constexpr int kStages = 8;
  explicit TG2SamplerStates(TG2Graphics* gfx) : m_Gfx(gfx) {}

  uint32_t Get(int stage, uint32_t state) const;
  void Set(int stage, uint32_t state, uint32_t value);
  void SetDefaults();
  void ApplyAll();

  void SetAddressU(int stage, TG2TexAddress v) { Set(stage, ssAddressU, v); }
  void SetAddressV(int stage, TG2TexAddress v) { Set(stage, ssAddressV, v); }
  void SetAddressW(int stage, TG2TexAddress v) { Set(stage, ssAddressW, v); }
  void SetMagFilter(int stage, TG2TexFilter v) { Set(stage, ssMagFilter, v); }
  void SetMinFilter(int stage, TG2TexFilter v) { Set(stage, ssMinFilter, v); }
  void SetMipFilter(int stage, TG2TexFilter v) { Set(stage, ssMipFilter, v); }
  void SetMaxAnisotropy(int stage, uint32_t v) { Set(stage, ssMaxAnisotropy, v); }
  void SetBorderColor(int stage, uint32_t argb) { Set(stage, ssBorderColor, argb); }

private:
  void Apply(int stage);

  // May be null; Apply then sends nothing.
  TG2Graphics* m_Gfx;
  uint32_t m_States[kStages][14] = {};
};
