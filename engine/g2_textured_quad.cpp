/*
 * Draws one tinted rectangle with a small shader of its own. Initialize builds the effect, a
 * four-vertex buffer and the vertex array describing it; each Draw refills that buffer, sets the
 * uniforms and issues a triangle strip. Draw changes the device's culling and depth test for the
 * call and puts them back afterwards. Finalize frees everything and can be called repeatedly.
 */
#include "engine/g2_textured_quad.h"

#include <cstring>

#include "engine/g2_graphics.h"
#include "engine/g2_texture_2d_base.h"

namespace {

// The layout is repeated as byte offsets in Initialize: position at 0, texture coordinates at 8,
// colour at 16. A change here has to be made there too.
struct QuadVertex {
  float x, y, u, v;
  uint8_t rgba[4];
};

// Turns pixels into clip coordinates with y pointing up. On an 800 x 600 target, pixel (0, 0)
// becomes (-1, 1) and (400, 300) becomes (0, 0) before g2_ToGL is applied.
const char* kVertex =
    "in vec2 a_Pos;\n"
    "in vec2 a_UV;\n"
    "in vec4 a_Color;\n"
    "uniform vec2 u_TargetSize;\n"
    "out vec2 v_UV;\n"
    "out vec4 v_Color;\n"
    "void main() {\n"
    "  v_UV = a_UV;\n"
    "  v_Color = a_Color;\n"
    "  vec2 ndc = vec2(a_Pos.x / u_TargetSize.x * 2.0 - 1.0, 1.0 - a_Pos.y / u_TargetSize.y * 2.0);\n"
    "  gl_Position = g2_ToGL(vec4(ndc, 0.0, 1.0));\n"
    "}\n";

// The alpha test sees the product of tint and texture alpha, so fading the tint can make texels
// fail it.
const char* kFragment =
    "in vec2 v_UV;\n"
    "in vec4 v_Color;\n"
    "uniform sampler2D u_Texture;\n"
    "uniform int u_Textured;\n"
    "out vec4 o_Color;\n"
    "void main() {\n"
    "  vec4 c = v_Color;\n"
    "  if (u_Textured != 0) c *= texture(u_Texture, v_UV);\n"
    "  g2_AlphaTest(c.a);\n"
    "  o_Color = c;\n"
    "}\n";

}  // namespace

TG2TexturedQuad::~TG2TexturedQuad() { Finalize(); }

TG2Result TG2TexturedQuad::Initialize(TG2Core* core) {
  // Frees what an earlier Initialize made, while m_Core still leads to the device that made it.
  Finalize();
  m_Core = core;
  platform::GpuDevice* d = core && core->Graphics() ? core->Graphics()->Device() : nullptr;
  if (!d) return grNotInitialized;
  // The attribute slots 0, 1 and 2 must match the first number of each attribute in the vertex
  // stream below.
  TG2EffectSource src{kVertex, kFragment, {{"a_Pos", 0}, {"a_UV", 1}, {"a_Color", 2}}};
  TG2Result r = m_Effect.Create(core, "TexturedQuad", src);
  if (G2ResFail(r)) return r;
  m_Vertices = d->CreateBuffer(platform::GpuBufferKind::Vertex, sizeof(QuadVertex) * 4, nullptr,
                               platform::GpuBufferUsage::Stream);
  using A = platform::GpuVertexAttrib;
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  platform::GpuVertexStream stream{m_Vertices,
                                   sizeof(QuadVertex),
                                   {A{0, 2, platform::GpuAttribType::Float, false, false, 0},
                                    A{1, 2, platform::GpuAttribType::Float, false, false, 8},
                                    A{2, 4, platform::GpuAttribType::UByte, true, false, 16}}};
  m_Array = d->CreateVertexArray({stream}, {});
  return m_Array ? grOk : grFail;
}

void TG2TexturedQuad::Finalize() {
  platform::GpuDevice* d = m_Core && m_Core->Graphics() ? m_Core->Graphics()->Device() : nullptr;
  // Each handle is tested by itself because Initialize can stop halfway. With no device left, the
  // handles are simply dropped.
  if (d) {
    if (m_Array) d->DestroyVertexArray(m_Array);
    if (m_Vertices) d->DestroyBuffer(m_Vertices);
  }
  m_Array = {};
  m_Vertices = {};
  m_Effect.Release();
  m_Core = nullptr;
}

void TG2TexturedQuad::Draw(const TG2Texture2DBase* texture, float x, float y, float width, float height,
                           TG2Color color) {
  TG2Rect uv = texture ? texture->DrawRect() : TG2Rect(0, 0, 1, 1);
  Draw(texture, x, y, width, height, uv, color);
}

void TG2TexturedQuad::Draw(const TG2Texture2DBase* texture, float x, float y, float width, float height,
                           const TG2Rect& uv, TG2Color color) {
  // Until Initialize has succeeded there is no vertex array, and drawing does nothing.
  if (!m_Array || !m_Core || !m_Core->Graphics()->Device()) return;
  platform::GpuDevice& d = *m_Core->Graphics()->Device();
  uint8_t c[4] = {color.r(), color.g(), color.b(), color.a()};
  // Strip order is top-left, top-right, bottom-left, bottom-right, giving triangles 0-1-2 and
  // 1-2-3 that share the diagonal between the middle two.
  QuadVertex v[4] = {{x, y, uv.left, uv.top, {}},
                     {x + width, y, uv.right, uv.top, {}},
                     {x, y + height, uv.left, uv.bottom, {}},
                     {x + width, y + height, uv.right, uv.bottom, {}}};
  for (auto& q : v) std::memcpy(q.rgba, c, 4);
  d.SetBufferData(m_Vertices, sizeof v, v);
  m_Effect.Use();
  m_Effect.SetVec2("u_TargetSize", {float(d.TargetWidth()), float(d.TargetHeight())});
  // A texture whose device object has been released counts as untextured, so the rectangle appears
  // in the plain tint.
  bool textured = texture && texture->Texture();
  m_Effect.SetInt("u_Textured", textured ? 1 : 0);
  m_Effect.SetInt("u_Texture", 0);
  if (textured) d.BindTexture(0, texture->Texture());
  // 2D is drawn without culling or depth, whatever the scene left behind.
  platform::GpuCullFace cull = d.State().cull;
  // Read before the setters below change it, so that the scene's own value is what gets restored
  // after the draw.
  bool depth = d.State().depthTest;
  d.SetCull(platform::GpuCullFace::None);
  d.SetDepthTest(false);
  d.Draw(m_Array, platform::GpuPrimitive::TriangleStrip, 0, 4);
  d.SetCull(cull);
  d.SetDepthTest(depth);
}
