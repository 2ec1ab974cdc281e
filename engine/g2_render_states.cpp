/*
 * Keeps a 256-entry table of render states and translates its entries into GPU device calls. Set
 * stores a value, then Apply sends that one state, handing the blend states to ApplyBlend because
 * they travel together. Values set while there is no device stay in the table until ApplyAll sends
 * them. The helpers at the top turn engine numbers into device enums, with a fixed fallback for
 * unknown ones.
 */
#include "engine/g2_render_states.h"

#include "engine/g2_graphics.h"

namespace {

platform::GpuBlendFactor BlendFactor(uint32_t v) {
  using F = platform::GpuBlendFactor;
  switch (v) {
    case blZero: return F::Zero;
    case blOne: return F::One;
    case blSrcColor: return F::SrcColor;
    case blInvSrcColor: return F::InvSrcColor;
    case blSrcAlpha: return F::SrcAlpha;
    case blInvSrcAlpha: return F::InvSrcAlpha;
    case blDestAlpha: return F::DestAlpha;
    case blInvDestAlpha: return F::InvDestAlpha;
    case blDestColor: return F::DestColor;
    case blInvDestColor: return F::InvDestColor;
    case blSrcAlphaSat: return F::SrcAlphaSat;
    // Also reached by 0, the value of an entry that was never set.
    default: return F::One;
  }
}

platform::GpuCompare Compare(uint32_t v) {
  using C = platform::GpuCompare;
  switch (v) {
    case cmpNever: return C::Never;
    case cmpLess: return C::Less;
    case cmpEqual: return C::Equal;
    case cmpLessEqual: return C::LessEqual;
    case cmpGreater: return C::Greater;
    case cmpNotEqual: return C::NotEqual;
    case cmpGreaterEqual: return C::GreaterEqual;
    // cmpAlways has no case of its own and lands here together with unknown numbers.
    default: return C::Always;
  }
}

platform::GpuBlendOp BlendOp(uint32_t v) {
  using O = platform::GpuBlendOp;
  switch (v) {
    case boSubtract: return O::Subtract;
    case boRevSubtract: return O::RevSubtract;
    case boMin: return O::Min;
    case boMax: return O::Max;
    default: return O::Add;
  }
}

}  // namespace

void TG2RenderStates::Set(uint32_t state, uint32_t value) {
  // Numbers past the table are dropped silently, and Get answers 0 for them.
  if (state >= 256) return;
  m_States[state] = value;
  // Sent even when the value is unchanged; nothing here filters out repeats.
  Apply(state);
}

bool TG2RenderStates::AlphaTestPasses(uint8_t alpha) const {
  if (!AlphaTestEnable()) return true;
  // The same comparisons as the shaders' alpha test, unknown functions passing.
  const uint32_t a = alpha, r = AlphaRef() & 0xFF;
  // With the defaults, reference 16 and greater-or-equal, alpha 15 fails and 16 passes. Only the
  // low byte of the reference counts, so 272 acts as 16.
  switch (AlphaFunc()) {
    case cmpNever: return false;
    case cmpLess: return a < r;
    case cmpEqual: return a == r;
    case cmpLessEqual: return a <= r;
    case cmpGreater: return a > r;
    case cmpNotEqual: return a != r;
    case cmpGreaterEqual: return a >= r;
    default: return true;
  }
}

void TG2RenderStates::SetDefaults() {
  Set(rsZEnable, 0);
  Set(rsZWriteEnable, 1);
  Set(rsFillMode, fillSolid);
  Set(rsShadeMode, 2);
  Set(rsAlphaTestEnable, 1);
  Set(rsAlphaRef, 16);
  Set(rsAlphaFunc, cmpGreaterEqual);
  Set(rsAlphaBlendEnable, 1);
  Set(rsSrcBlend, blSrcAlpha);
  Set(rsDestBlend, blInvSrcAlpha);
  Set(rsBlendOp, boAdd);
  // Alpha is blended apart from colour, as One and One: in a target that stores alpha, 0.5 drawn
  // over 0.25 leaves 0.75, while colour still uses the usual source-alpha mix.
  Set(rsSeparateAlphaBlendEnable, 1);
  Set(rsSrcBlendAlpha, blOne);
  Set(rsDestBlendAlpha, blOne);
  Set(rsBlendOpAlpha, boAdd);
  Set(rsCullMode, cullCCW);
  Set(rsZFunc, cmpLessEqual);
  Set(rsLighting, 0);
  Set(rsAmbient, 0);
  Set(rsColorVertex, 1);
  Set(rsLocalViewer, 1);
  Set(rsNormalizeNormals, 1);
  Set(rsDiffuseMaterialSource, 1);
  Set(rsSpecularMaterialSource, 2);
  Set(rsFogEnable, 0);
  Set(rsStencilEnable, 0);
  Set(rsColorWriteEnable, 0xF);
  Set(rsClipping, 1);
  Set(rsScissorTestEnable, 0);
}

void TG2RenderStates::ApplyAll() {
  // Entries never set go out as 0, which for rsColorWriteEnable masks off all colour channels, so
  // SetDefaults has to run before this.
  for (uint32_t s = 0; s < 256; ++s) Apply(s);
}

void TG2RenderStates::ApplyBlend() {
  platform::GpuDevice* d = m_Gfx ? m_Gfx->Device() : nullptr;
  if (!d) return;
  bool separate = m_States[rsSeparateAlphaBlendEnable] != 0;
  uint32_t src = m_States[rsSrcBlend], dst = m_States[rsDestBlend];
  // The device takes all four factors in one call, so a change to one blend state resends the
  // group from the table. With separate blending off, alpha repeats the colour factors and
  // operation, and the stored alpha values wait unused until it is turned on again.
  d->SetBlendFunc(BlendFactor(src), BlendFactor(dst), BlendFactor(separate ? m_States[rsSrcBlendAlpha] : src),
                  BlendFactor(separate ? m_States[rsDestBlendAlpha] : dst));
  d->SetBlendOp(BlendOp(m_States[rsBlendOp]), BlendOp(separate ? m_States[rsBlendOpAlpha] : m_States[rsBlendOp]));
}

void TG2RenderStates::Apply(uint32_t state) {
  platform::GpuDevice* d = m_Gfx ? m_Gfx->Device() : nullptr;
  if (!d) return;
  uint32_t v = m_States[state];
  switch (state) {
    case rsZEnable: d->SetDepthTest(v != 0); break;
    case rsZWriteEnable: d->SetDepthWrite(v != 0); break;
    case rsZFunc: d->SetDepthFunc(Compare(v)); break;
    case rsAlphaBlendEnable: d->SetBlend(v != 0); break;
    case rsSrcBlend: case rsDestBlend: case rsSrcBlendAlpha: case rsDestBlendAlpha:
    case rsSeparateAlphaBlendEnable: case rsBlendOp: case rsBlendOpAlpha:
      ApplyBlend();
      break;
    case rsCullMode:
      // Culling counter-clockwise faces means clockwise ones face the viewer.
      if (v == cullCCW) {
        d->SetFrontFace(platform::GpuWinding::Clockwise);
        d->SetCull(platform::GpuCullFace::Back);
      } else if (v == cullCW) {
        // Both cull directions drop back faces and change the winding instead, so the front face
        // is the side that stays visible.
        d->SetFrontFace(platform::GpuWinding::CounterClockwise);
        d->SetCull(platform::GpuCullFace::Back);
      } else {
        // Unknown values, 0 included, also turn culling off. The winding stays as last set.
        d->SetCull(platform::GpuCullFace::None);
      }
      break;
    case rsFillMode:
      d->SetFillMode(v == fillPoint ? platform::GpuFillMode::Point
                     : v == fillWireframe ? platform::GpuFillMode::Wireframe
                                          : platform::GpuFillMode::Solid);
      break;
    case rsScissorTestEnable: d->SetScissorTest(v != 0); break;
    case rsStencilEnable: d->SetStencilTest(v != 0); break;
    case rsColorWriteEnable: d->SetColorMask(uint8_t(v & 0xF)); break;
    default:
      // Alpha test, lighting, ambient and the rest reach the shaders through
      // TG2Graphics::ApplyShaderState.
      break;
  }
}
