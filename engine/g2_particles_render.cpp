/*
 * Draws particles as instanced quads, turning each billboard into a small record of axes, centre
 * and colour and sending the records to the GPU in batches. A particle passes from RenderParticle
 * through MakeInstance to AddQuad, which files it in the single ordered batch or in one of the
 * gathered batches, and Flush later uploads and draws them. Create has to succeed before anything
 * is drawn, and SetFrame has to supply the matrices before particles are added. RenderBegin and
 * RenderEnd bracket the pass: blend and cull states change in between, and the closing call puts
 * them back.
 */
#include "engine/g2_particles_render.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/g2_graphics.h"
#include "engine/g2_texture_2d_base.h"

using namespace platform;

namespace {

// "QuadArr": each corner of the unit quad placed by its instance's axes and centre, then
// by g_WVP; colour = the instance's colour times the texture.
constexpr const char* kVertexShader = R"(
in vec2 a_Corner;
in vec2 a_UV;
in vec3 a_Right;
in vec3 a_Up;
in vec3 a_Pos;
in vec4 a_Color;
uniform mat4 g_WVP;
uniform vec4 g_UVRect;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  vec3 p = a_Pos + a_Corner.x * a_Right + a_Corner.y * a_Up;
  v_UV = g_UVRect.xy + a_UV * g_UVRect.zw;
  v_Color = a_Color.zyxw;
  gl_Position = g2_ToGL(g_WVP * vec4(p, 1.0));
}
)";
constexpr const char* kFragmentShader = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D g_Texture;
uniform int g_Textured;
out vec4 o_Color;
void main() {
  vec4 c = g_Textured != 0 ? texture(g_Texture, v_UV) * v_Color : v_Color;
  g2_AlphaTest(c.a);
  o_Color = c;
}
)";

// These numbers tie the shader's attribute names to the vertex streams; Create uses them on both
// sides, so the two lists must agree.
enum : uint32_t { kAttrCorner, kAttrUV, kAttrRight, kAttrUp, kAttrPos, kAttrColor };

// Corners (-0.5, 0.5), (0.5, 0.5), (-0.5, -0.5), (0.5, -0.5) as one strip, with their
// texture coordinates.
constexpr float kUnitQuad[16] = {-0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 1, 0, -0.5f, -0.5f, 0, 1, 0.5f, -0.5f, 1, 1};

bool ValidFactor(uint8_t f) { return f >= blZero && f <= blSrcAlphaSat; }
// Reads nothing of the target.
bool SourceOnly(uint8_t f) { return f < blDestAlpha || f == blSrcAlphaSat; }

}  // namespace

TG2Particle3DRenderQuadArr::~TG2Particle3DRenderQuadArr() { Release(); }

// Destroys the handles only while the core's graphics still runs on the device that made them. If
// that device has been replaced, the handles mean nothing to the new one and are just cleared.
void TG2Particle3DRenderQuadArr::Release() {
  if (m_Device && m_Core && m_Core->Graphics() && m_Core->Graphics()->Device() == m_Device) {
    if (m_Array) m_Device->DestroyVertexArray(m_Array);
    if (m_QuadVB) m_Device->DestroyBuffer(m_QuadVB);
    if (m_InstanceVB) m_Device->DestroyBuffer(m_InstanceVB);
  }
  m_Array = {};
  m_QuadVB = m_InstanceVB = {};
  m_Effect.Release();
  m_Device = nullptr;
}

// Clearing m_Device and m_Core also makes a later Release skip the destroy calls and makes Flush
// discard its quads.
void TG2Particle3DRenderQuadArr::Forget() {
  m_Array = {};
  m_QuadVB = m_InstanceVB = {};
  m_Effect.Forget();
  m_Device = nullptr;
  m_Core = nullptr;
}

TG2Result TG2Particle3DRenderQuadArr::Create(TG2Core* core) {
  // Runs before the base class takes the new core, because Release compares m_Device with the
  // device of the core held until now.
  Release();
  TG2Particle3DRender::Create(core);
  m_Device = core && core->Graphics() ? core->Graphics()->Device() : nullptr;
  if (!m_Device) return grNotInitialized;
  TG2EffectSource src;
  src.vertex = kVertexShader;
  src.fragment = kFragmentShader;
  src.attribs = {{"a_Corner", kAttrCorner}, {"a_UV", kAttrUV},   {"a_Right", kAttrRight},
                 {"a_Up", kAttrUp},         {"a_Pos", kAttrPos}, {"a_Color", kAttrColor}};
  TG2Result r = m_Effect.Create(core, "fx_Particles3D", src);
  if (G2ResFail(r)) return r;
  m_QuadVB = m_Device->CreateBuffer(GpuBufferKind::Vertex, sizeof(kUnitQuad), kUnitQuad, GpuBufferUsage::Static);
  // Room for one full draw: an Instance is nine floats and a 32-bit colour, 40 bytes, so 2048 of
  // them take 81920 bytes. Flush never uploads more than this at once.
  m_InstanceVB =
      m_Device->CreateBuffer(GpuBufferKind::Vertex, sizeof(Instance) * m_MaxQuads, nullptr, GpuBufferUsage::Stream);
  if (!m_QuadVB || !m_InstanceVB) return grFail;
  GpuVertexStream quad;
  quad.buffer = m_QuadVB;
  quad.stride = 4 * sizeof(float);
  quad.attribs = {{kAttrCorner, 2, GpuAttribType::Float, false, false, 0},
                  {kAttrUV, 2, GpuAttribType::Float, false, false, 2 * sizeof(float)}};
  GpuVertexStream inst;
  inst.buffer = m_InstanceVB;
  inst.stride = sizeof(Instance);
  // Advances this stream once per instance instead of once per vertex, so all four corners share
  // one record.
  inst.divisor = 1;
  // The colour is read as four bytes in memory order. On a little-endian machine 0xFF102030
  // arrives as 30 20 10 FF, and the shader's zyxw swizzle turns that into red 10, green 20, blue
  // 30.
  inst.attribs = {{kAttrRight, 3, GpuAttribType::Float, false, false, uint32_t(offsetof(Instance, right))},
                  {kAttrUp, 3, GpuAttribType::Float, false, false, uint32_t(offsetof(Instance, up))},
                  {kAttrPos, 3, GpuAttribType::Float, false, false, uint32_t(offsetof(Instance, pos))},
                  {kAttrColor, 4, GpuAttribType::UByte, true, false, uint32_t(offsetof(Instance, argb))}};
  m_Array = m_Device->CreateVertexArray({quad, inst}, {});
  return m_Array ? grOk : grFail;
}

// One bad factor replaces the whole mode, not just that factor: an AlphaDst of 0 or 12 discards
// the other three as well.
TG2BlendMode TG2Particle3DRenderQuadArr::Sanitized(TG2BlendMode b) {
  if (!ValidFactor(b.ColSrc) || !ValidFactor(b.ColDst) || !ValidFactor(b.AlphaSrc) || !ValidFactor(b.AlphaDst))
    return kG2BlendAdditive;
  return b;
}

// Both destination factors must be exactly blOne. Source alpha over blDestAlpha is therefore kept
// in order, even where destination alpha happens to read as 1.
bool TG2Particle3DRenderQuadArr::OrderFree(const TG2BlendMode& b) {
  return b.ColDst == blOne && b.AlphaDst == blOne && SourceOnly(b.ColSrc) && SourceOnly(b.AlphaSrc);
}

void TG2Particle3DRenderQuadArr::RenderBegin() {
  m_Begun = true;
  m_Ordered.quads.clear();
  m_Gathered.clear();
  if (!m_Core || !m_Core->Graphics()) return;
  TG2RenderStates& rs = m_Core->Graphics()->RenderStates;
  m_PrevBlendOn = rs.AlphaBlendEnable();
  m_PrevSeparate = rs.Get(rsSeparateAlphaBlendEnable) != 0;
  m_PrevFactors[0] = rs.Get(rsSrcBlend);
  m_PrevFactors[1] = rs.Get(rsDestBlend);
  m_PrevFactors[2] = rs.Get(rsSrcBlendAlpha);
  m_PrevFactors[3] = rs.Get(rsDestBlendAlpha);
  m_PrevCull = rs.CullMode();
  const uint32_t op = rs.Get(rsBlendOp);
  // Decided once for the whole pass. With depth writing on, an earlier quad could hide a later
  // one, so order would matter even for additive blending. An operation of 0 is a state that was
  // never set and counts as add.
  m_Reorder = !rs.ZWriteEnable() && (op == 0 || op == boAdd);
  // A billboard faces the camera whichever way its corners wind after the flip.
  rs.SetCullMode(cullNone);
}

void TG2Particle3DRenderQuadArr::RenderEnd() {
  if (!m_Begun) return;
  // The ordered batch goes first because quads still gathered at this point were added after it.
  Flush(m_Ordered);
  FlushGathered();
  m_Begun = false;
  if (!m_Core || !m_Core->Graphics()) return;
  TG2RenderStates& rs = m_Core->Graphics()->RenderStates;
  rs.SetSrcBlend(TG2Blend(m_PrevFactors[0]));
  rs.SetDestBlend(TG2Blend(m_PrevFactors[1]));
  rs.SetSrcBlendAlpha(TG2Blend(m_PrevFactors[2]));
  rs.SetDestBlendAlpha(TG2Blend(m_PrevFactors[3]));
  rs.SetSeparateAlphaBlendEnable(m_PrevSeparate);
  rs.SetAlphaBlendEnable(m_PrevBlendOn);
  rs.SetCullMode(TG2Cull(m_PrevCull));
}

// Only the texture pointer is kept, and Flush reads through it, so the texture must outlive the
// pending batch, at the latest until RenderEnd.
void TG2Particle3DRenderQuadArr::AddQuad(TG2Texture2DBase* texture, TG2BlendMode blend, const Instance& quad) {
  blend = Sanitized(blend);
  if (m_Reorder && OrderFree(blend)) {
    // Additive quads alternating between textures A, B, A, B end up as two batches here, where the
    // ordered path would need four.
    for (Batch& b : m_Gathered)
      if (b.texture == texture && b.blend == blend) {
        b.quads.push_back(quad);
        return;
      }
    m_Gathered.push_back({texture, blend, {quad}});
    return;
  }
  // Everything gathered so far came after the pending ordered quads and before this one.
  if (!m_Gathered.empty()) {
    // For ordered O1, additive G1, then ordered O2, this draws O1 and G1 before O2 starts a new
    // batch.
    Flush(m_Ordered);
    FlushGathered();
  }
  if (!m_Ordered.quads.empty() && (m_Ordered.texture != texture || !(m_Ordered.blend == blend) ||
                                   m_Ordered.quads.size() >= m_MaxQuads))
    Flush(m_Ordered);
  m_Ordered.texture = texture;
  m_Ordered.blend = blend;
  m_Ordered.quads.push_back(quad);
}

void TG2Particle3DRenderQuadArr::FlushGathered() {
  for (Batch& b : m_Gathered) Flush(b);
  m_Gathered.clear();
}

void TG2Particle3DRenderQuadArr::Flush(Batch& b) {
  if (b.quads.empty()) return;
  if (!m_Array || !m_Core || !m_Core->Graphics()) {
    b.quads.clear();
    return;
  }
  TG2Graphics& gfx = *m_Core->Graphics();
  TG2RenderStates& rs = gfx.RenderStates;
  rs.SetAlphaBlendEnable(true);
  rs.SetSrcBlend(TG2Blend(b.blend.ColSrc));
  rs.SetDestBlend(TG2Blend(b.blend.ColDst));
  // The separate alpha factors are set only when they differ from the colour ones; otherwise the
  // state is switched off and their old values have no effect.
  const bool separate = b.blend.AlphaSrc != b.blend.ColSrc || b.blend.AlphaDst != b.blend.ColDst;
  if (separate) {
    rs.SetSrcBlendAlpha(TG2Blend(b.blend.AlphaSrc));
    rs.SetDestBlendAlpha(TG2Blend(b.blend.AlphaDst));
  }
  rs.SetSeparateAlphaBlendEnable(separate);
  m_Effect.Use();
  // Vectors are rows, so the view comes first in the product. The matrices are read now, not when
  // the quad was added, so changing the frame with quads pending would move them.
  m_Effect.SetMatrix("g_WVP", m_View * m_Proj);
  TG2Rect uv(0, 0, 1, 1);
  if (b.texture && b.texture->Texture()) uv = b.texture->DrawRect();
  m_Effect.SetVec4("g_UVRect", {uv.left, uv.top, uv.Width(), uv.Height()});
  m_Effect.SetInt("g_Texture", 0);
  const bool textured = b.texture && b.texture->Texture();
  m_Effect.SetInt("g_Textured", textured ? 1 : 0);
  m_Device->BindTexture(0, textured ? b.texture->Texture() : GpuTexture{});
  // Gathered batches have no size limit, so they are split here: 5000 quads go out as 2048, 2048
  // and 904. A failed upload drops the rest of the batch, and the counters include only what was
  // drawn.
  for (size_t first = 0; first < b.quads.size(); first += m_MaxQuads) {
    const size_t n = std::min<size_t>(m_MaxQuads, b.quads.size() - first);
    if (!m_Device->SetBufferData(m_InstanceVB, n * sizeof(Instance), &b.quads[first])) break;
    m_Device->DrawInstanced(m_Array, GpuPrimitive::TriangleStrip, 0, 4, uint32_t(n));
    ++m_DrawCalls;
    m_QuadsDrawn += n;
  }
  b.quads.clear();
}

// With the translation row cleared, the inverse undoes only the camera's turning, so its rows 0
// and 1 are the camera's right and up directions in world space.
void TG2Particle3DRenderBillboard::SetFrame(const TG2Mat& view, const TG2Mat& proj) {
  TG2Particle3DRenderQuadArr::SetFrame(view, proj);
  TG2Mat rot = view;
  rot.m[3][0] = rot.m[3][1] = rot.m[3][2] = 0;
  m_ViewFlip = G2MatInverse(rot);
}

TG2Particle3DRenderQuadArr::Instance TG2Particle3DRenderBillboard::MakeInstance(const TG2Particle3DBillboard& b,
                                                                               const TG2Mat& vf) {
  // Rows 0 and 1 of scale x rotation about z, then through the view flip.
  const float s = b.Scale();
  float c = s, n = 0;
  if (b.Rotation() != 0) {
    c = s * std::cos(b.Rotation());
    n = s * std::sin(b.Rotation());
  }
  Instance q;
  for (int k = 0; k < 3; ++k) {
    q.right[k] = c * vf.m[0][k] + n * vf.m[1][k];
    q.up[k] = -n * vf.m[0][k] + c * vf.m[1][k];
  }
  q.pos[0] = b.X();
  q.pos[1] = b.Y();
  q.pos[2] = b.Z();
  q.argb = b.Color().argb;
  return q;
}

void TG2Particle3DRenderBillboard::RenderParticle(TG2Particle3D* particle) {
  // Particles of another kind, and null, give a null cast and are skipped.
  const auto* b = dynamic_cast<const TG2Particle3DBillboard*>(particle);
  if (!b) return;
  AddQuad(b->Texture, b->BlendMode, MakeInstance(*b, m_ViewFlip));
}
