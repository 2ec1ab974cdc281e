/*
 * Draws textured or plain coloured rectangles through a small shader program of its own. Create
 * builds the program, buffers and vertex array; AddQuads then copies corners into a CPU-side list,
 * which Flush uploads and draws as indexed triangles. A texture change forces a flush, so quads
 * reach the target in the order they were added. The graphics object given to Create must outlive
 * the batch, because the device is fetched through it on every use, even in Destroy.
 */
#include "engine/g2_batch_2d.h"

#include <cstddef>

#include "engine/g2_graphics.h"

namespace {

// Maps pixels to clip space and flips y, since pixels count downwards. With a viewport of 0, 0,
// 800, 600, the point (200, 150) becomes x = 200 / 800 * 2 - 1 = -0.5 and y = 1 - 150 / 600 * 2 =
// 0.5.
constexpr const char* kVertexShader = R"(
in vec2 a_Pos;
in vec4 a_Color;
in vec2 a_UV;
uniform vec4 u_Viewport;  // x, y, width, height of the viewport in target pixels
out vec4 v_Color;
out vec2 v_UV;
void main() {
  vec2 ndc = vec2((a_Pos.x - u_Viewport.x) / u_Viewport.z * 2.0 - 1.0,
                  1.0 - (a_Pos.y - u_Viewport.y) / u_Viewport.w * 2.0);
  v_Color = a_Color;
  v_UV = a_UV;
  gl_Position = g2_ToGL(vec4(ndc, 0.0, 1.0));
}
)";

// Alpha test as the render states say (g2_AlphaRef < 0: off; g2_AlphaFunc: the old
// comparison numbers, 1 never .. 8 always).
constexpr const char* kFragmentShader = R"(
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D u_Texture;
uniform int u_Textured;
uniform float g2_AlphaRef;
uniform int g2_AlphaFunc;
out vec4 o_Color;
bool alphaPass(float a) {
  if (g2_AlphaRef < 0.0) return true;
  float r = g2_AlphaRef;
  a = floor(a * 255.0 + 0.5) / 255.0;
  if (g2_AlphaFunc == 1) return false;
  if (g2_AlphaFunc == 2) return a < r;
  if (g2_AlphaFunc == 3) return a == r;
  if (g2_AlphaFunc == 4) return a <= r;
  if (g2_AlphaFunc == 5) return a > r;
  if (g2_AlphaFunc == 6) return a != r;
  if (g2_AlphaFunc == 7) return a >= r;
  return true;
}
void main() {
  vec4 c = u_Textured != 0 ? texture(u_Texture, v_UV) * v_Color : v_Color;
  if (!alphaPass(c.a)) discard;
  o_Color = c;
}
)";

}  // namespace

TG2Batch2D::~TG2Batch2D() { Destroy(); }

platform::GpuDevice* TG2Batch2D::Device() const { return m_Gfx ? m_Gfx->Device() : nullptr; }

bool TG2Batch2D::Create(TG2Graphics* gfx, std::string* error) {
  // Must run before m_Gfx changes: objects from an earlier Create belong to the old graphics
  // object's device.
  Destroy();
  m_Gfx = gfx;
  platform::GpuDevice* d = Device();
  if (!d) {
    if (error) *error = "no graphics device";
    return false;
  }
  platform::GpuProgramSource src;
  src.vertex = kVertexShader;
  src.fragment = kFragmentShader;
  // These locations must agree with the attribute numbers in the vertex stream below.
  src.attribs = {{"a_Pos", 0}, {"a_Color", 1}, {"a_UV", 2}};
  std::string log;
  m_Program = d->CreateProgram(src, &log);
  if (!m_Program) {
    if (error) *error = "2D program: " + log;
    return false;
  }
  m_LocViewport = d->UniformLocation(m_Program, "u_Viewport");
  m_LocTextured = d->UniformLocation(m_Program, "u_Textured");
  m_LocTexture = d->UniformLocation(m_Program, "u_Texture");
  m_VB = d->CreateBuffer(platform::GpuBufferKind::Vertex, sizeof(TG2Vertex2D) * 4 * 64, nullptr,
                                platform::GpuBufferUsage::Stream);
  // Starts empty; EnsureIndices(64) below fills it, as Destroy has set m_IndexQuads back to 0.
  m_IB = d->CreateBuffer(platform::GpuBufferKind::Index, 0, nullptr, platform::GpuBufferUsage::Static);
  if (!m_VB || !m_IB || !EnsureIndices(64)) {
    if (error) *error = "2D buffers";
    Destroy();
    return false;
  }
  platform::GpuVertexStream s;
  s.buffer = m_VB;
  s.stride = sizeof(TG2Vertex2D);
  s.attribs = {
      {0, 2, platform::GpuAttribType::Float, false, false, uint32_t(offsetof(TG2Vertex2D, x))},
      {1, 4, platform::GpuAttribType::UByte, true, false, uint32_t(offsetof(TG2Vertex2D, rgba))},
      {2, 2, platform::GpuAttribType::Float, false, false, uint32_t(offsetof(TG2Vertex2D, u))},
  };
  m_VAO = d->CreateVertexArray({s}, m_IB);
  if (!m_VAO) {
    if (error) *error = "2D vertex array";
    Destroy();
    return false;
  }
  return true;
}

// Without a device nothing is freed, but the handles are cleared all the same, so a second call
// finds nothing left to destroy. Pending quads are dropped, not drawn.
void TG2Batch2D::Destroy() {
  if (platform::GpuDevice* d = Device()) {
    if (m_VAO) d->DestroyVertexArray(m_VAO);
    if (m_VB) d->DestroyBuffer(m_VB);
    if (m_IB) d->DestroyBuffer(m_IB);
    if (m_Program) d->DestroyProgram(m_Program);
  }
  m_VAO = {};
  m_VB = m_IB = {};
  m_Program = {};
  m_IndexQuads = 0;
  m_Vertices.clear();
  m_Texture = {};
}

bool TG2Batch2D::EnsureIndices(size_t quads) {
  if (quads <= m_IndexQuads) return true;
  // Capacity doubles from 64, so growth is rare: a batch of 100 quads gets indices for 128, which
  // is 768 entries.
  size_t n = m_IndexQuads ? m_IndexQuads : 64;
  while (n < quads) n *= 2;
  std::vector<uint32_t> idx(n * 6);
  for (size_t q = 0; q < n; ++q) {
    uint32_t b = uint32_t(q * 4);
    // Top-left, top-right, bottom-left, bottom-right.
    uint32_t* i = &idx[q * 6];
    // Two triangles share the top-right to bottom-left diagonal. Quad 1 has b = 4 and gives 4, 5,
    // 6 and 6, 5, 7.
    i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b + 2, i[4] = b + 1, i[5] = b + 3;
  }
  platform::GpuDevice* d = Device();
  if (!d || !d->SetBufferData(m_IB, idx.size() * sizeof(uint32_t), idx.data())) return false;
  // Recorded only after the upload succeeded, so a failed one is tried again next time.
  m_IndexQuads = n;
  return true;
}

void TG2Batch2D::AddQuads(platform::GpuTexture texture, const TG2Vertex2D* corners, size_t quadCount) {
  if (!quadCount) return;
  // With an empty list m_Texture is just a leftover from the last batch and needs no flush.
  if (!m_Vertices.empty() && !(texture == m_Texture)) Flush();
  m_Texture = texture;
  m_Vertices.insert(m_Vertices.end(), corners, corners + quadCount * 4);
}

void TG2Batch2D::Flush() {
  if (m_Vertices.empty()) return;
  const size_t quads = PendingQuads();
  platform::GpuDevice* d = Device();
  // If anything here fails the batch is thrown away, so the list can't keep growing while there is
  // no device.
  if (!d || !Ready() || !EnsureIndices(quads) ||
      !d->SetBufferData(m_VB, m_Vertices.size() * sizeof(TG2Vertex2D), m_Vertices.data())) {
    m_Vertices.clear();
    return;
  }
  platform::GpuRect vp = d->State().viewport;
  // An unset viewport means the whole target; the shader divides by width and height, so neither
  // may be zero.
  if (vp.width <= 0 || vp.height <= 0) vp = {0, 0, d->TargetWidth(), d->TargetHeight()};
  d->UseProgram(m_Program);
  const float viewport[4] = {float(vp.x), float(vp.y), float(vp.width), float(vp.height)};
  d->SetUniformVec4(m_LocViewport, viewport);
  d->SetUniformInt(m_LocTextured, m_Texture ? 1 : 0);
  d->SetUniformInt(m_LocTexture, 0);
  if (m_Gfx) m_Gfx->ApplyShaderState(m_Program);
  d->BindTexture(0, m_Texture);
  d->DrawIndexed(m_VAO, platform::GpuPrimitive::Triangles, platform::GpuIndexType::U32, 0,
                        uint32_t(quads * 6));
  ++m_DrawCalls;
  m_Vertices.clear();
}
