#pragma once
#include <cstdint>

#include "engine/g2_math.h"

class TG2Graphics;

// Render-state numbers and values of the device API the engine was designed on.
enum TG2RenderState : uint32_t {
  rsZEnable = 7, rsFillMode = 8, rsShadeMode = 9, rsZWriteEnable = 14, rsAlphaTestEnable = 15,
  rsSrcBlend = 19, rsDestBlend = 20, rsCullMode = 22, rsZFunc = 23, rsAlphaRef = 24, rsAlphaFunc = 25,
  rsDitherEnable = 26, rsAlphaBlendEnable = 27, rsFogEnable = 28, rsSpecularEnable = 29,
  rsStencilEnable = 52, rsClipping = 136, rsLighting = 137, rsAmbient = 139, rsColorVertex = 141,
  rsLocalViewer = 142, rsNormalizeNormals = 143, rsDiffuseMaterialSource = 145,
  rsSpecularMaterialSource = 146, rsColorWriteEnable = 168, rsBlendOp = 171, rsScissorTestEnable = 174,
  rsSeparateAlphaBlendEnable = 206, rsSrcBlendAlpha = 207, rsDestBlendAlpha = 208, rsBlendOpAlpha = 209,
};
enum TG2Blend : uint32_t {
  blZero = 1, blOne = 2, blSrcColor = 3, blInvSrcColor = 4, blSrcAlpha = 5, blInvSrcAlpha = 6,
  blDestAlpha = 7, blInvDestAlpha = 8, blDestColor = 9, blInvDestColor = 10, blSrcAlphaSat = 11,
};
enum TG2Cmp : uint32_t {
  cmpNever = 1, cmpLess = 2, cmpEqual = 3, cmpLessEqual = 4, cmpGreater = 5, cmpNotEqual = 6,
  cmpGreaterEqual = 7, cmpAlways = 8,
};
enum TG2Cull : uint32_t { cullNone = 1, cullCW = 2, cullCCW = 3 };
enum TG2Fill : uint32_t { fillPoint = 1, fillWireframe = 2, fillSolid = 3 };
enum TG2BlendOpValue : uint32_t { boAdd = 1, boSubtract = 2, boRevSubtract = 3, boMin = 4, boMax = 5 };

// The remembered render states. A setter stores the value and passes it on at once: to the
// GPU state cache where GL has the state, to the shader uniforms where GL has none (alpha
// test, lighting, ambient). Getters read the remembered value.
class TG2RenderStates {
public:
  explicit TG2RenderStates(TG2Graphics* gfx) : m_Gfx(gfx) {}

  uint32_t Get(uint32_t state) const { return state < 256 ? m_States[state] : 0; }
  void Set(uint32_t state, uint32_t value);
  // Sends every remembered value again (after a reset).
  void ApplyAll();
  // The start-up defaults.
  void SetDefaults();

  void SetZEnable(bool v) { Set(rsZEnable, v); }
  bool ZEnable() const { return Get(rsZEnable) != 0; }
  void SetZWriteEnable(bool v) { Set(rsZWriteEnable, v); }
  bool ZWriteEnable() const { return Get(rsZWriteEnable) != 0; }
  void SetZFunc(TG2Cmp v) { Set(rsZFunc, v); }
  void SetLighting(bool v) { Set(rsLighting, v); }
  bool Lighting() const { return Get(rsLighting) != 0; }
  void SetAmbient(TG2Color c) { Set(rsAmbient, c.argb); }
  TG2Color Ambient() const { return TG2Color(Get(rsAmbient)); }
  void SetSrcBlend(TG2Blend v) { Set(rsSrcBlend, v); }
  uint32_t SrcBlend() const { return Get(rsSrcBlend); }
  void SetDestBlend(TG2Blend v) { Set(rsDestBlend, v); }
  uint32_t DestBlend() const { return Get(rsDestBlend); }
  void SetSrcBlendAlpha(TG2Blend v) { Set(rsSrcBlendAlpha, v); }
  void SetDestBlendAlpha(TG2Blend v) { Set(rsDestBlendAlpha, v); }
  void SetSeparateAlphaBlendEnable(bool v) { Set(rsSeparateAlphaBlendEnable, v); }
  void SetBlendOp(TG2BlendOpValue v) { Set(rsBlendOp, v); }
  void SetCullMode(TG2Cull v) { Set(rsCullMode, v); }
  uint32_t CullMode() const { return Get(rsCullMode); }
  void SetAlphaBlendEnable(bool v) { Set(rsAlphaBlendEnable, v); }
  bool AlphaBlendEnable() const { return Get(rsAlphaBlendEnable) != 0; }
  void SetAlphaTestEnable(bool v) { Set(rsAlphaTestEnable, v); }
  bool AlphaTestEnable() const { return Get(rsAlphaTestEnable) != 0; }
  void SetAlphaRef(uint32_t v) { Set(rsAlphaRef, v); }
  uint32_t AlphaRef() const { return Get(rsAlphaRef); }
  void SetAlphaFunc(TG2Cmp v) { Set(rsAlphaFunc, v); }
  uint32_t AlphaFunc() const { return Get(rsAlphaFunc); }
  // Whether the alpha test, as set now, keeps a texel of this alpha (always when it is off).
  bool AlphaTestPasses(uint8_t alpha) const;
  void SetFillMode(TG2Fill v) { Set(rsFillMode, v); }
  void SetScissorTestEnable(bool v) { Set(rsScissorTestEnable, v); }
  bool ScissorTestEnable() const { return Get(rsScissorTestEnable) != 0; }
  void SetStencilEnable(bool v) { Set(rsStencilEnable, v); }
  void SetColorWriteEnable(uint32_t mask) { Set(rsColorWriteEnable, mask); }
  void SetFogEnable(bool v) { Set(rsFogEnable, v); }

private:
  void Apply(uint32_t state);
  void ApplyBlend();

  TG2Graphics* m_Gfx;
  uint32_t m_States[256] = {};
};
