// The GL 3.3 core back end of GpuDevice.
#include "platform/gpu_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {

constexpr int kMaxUnits = 32;

// Vertex shaders call g2_ToGL on their clip-space result: render targets are drawn upside
// down so that their row 0 is the picture's top (and they sample like loaded images), and
// the engine's depth range 0..1 becomes GL's -1..1.
constexpr const char* kVertexPrelude =
    "#version 330 core\n"
    "uniform float g2_FlipY;\n"
    "vec4 g2_ToGL(vec4 p) { return vec4(p.x, p.y * g2_FlipY, 2.0 * p.z - p.w, p.w); }\n"
    "#line 1\n";
// GLSL wants #version first, so the prelude carries it and shader bodies must not bring their own.
// The #line directive restarts numbering, so compile messages count lines within the body.
constexpr const char* kFragmentPrelude = "#version 330 core\n#line 1\n";

// The ToGL overloads turn engine enums into GL constants. A value outside the enum leaves the
// switch and gets the fallback after it, here GL_ONE.
GLenum ToGL(GpuBlendFactor f) {
  switch (f) {
    case GpuBlendFactor::Zero: return GL_ZERO;
    case GpuBlendFactor::One: return GL_ONE;
    case GpuBlendFactor::SrcColor: return GL_SRC_COLOR;
    case GpuBlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case GpuBlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlendFactor::DestAlpha: return GL_DST_ALPHA;
    case GpuBlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case GpuBlendFactor::DestColor: return GL_DST_COLOR;
    case GpuBlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case GpuBlendFactor::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
  }
  return GL_ONE;
}

GLenum ToGL(GpuBlendOp op) {
  switch (op) {
    case GpuBlendOp::Add: return GL_FUNC_ADD;
    case GpuBlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case GpuBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendOp::Min: return GL_MIN;
    case GpuBlendOp::Max: return GL_MAX;
  }
  return GL_FUNC_ADD;
}

GLenum ToGL(GpuCompare c) {
  switch (c) {
    case GpuCompare::Never: return GL_NEVER;
    case GpuCompare::Less: return GL_LESS;
    case GpuCompare::Equal: return GL_EQUAL;
    case GpuCompare::LessEqual: return GL_LEQUAL;
    case GpuCompare::Greater: return GL_GREATER;
    case GpuCompare::NotEqual: return GL_NOTEQUAL;
    case GpuCompare::GreaterEqual: return GL_GEQUAL;
    case GpuCompare::Always: return GL_ALWAYS;
  }
  return GL_LEQUAL;
}

GLenum ToGL(GpuAddress a) {
  switch (a) {
    case GpuAddress::Wrap: return GL_REPEAT;
    case GpuAddress::Mirror: return GL_MIRRORED_REPEAT;
    case GpuAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case GpuAddress::Border: return GL_CLAMP_TO_BORDER;
  }
  return GL_REPEAT;
}

GLenum ToGL(GpuPrimitive p) {
  switch (p) {
    case GpuPrimitive::Points: return GL_POINTS;
    case GpuPrimitive::Lines: return GL_LINES;
    case GpuPrimitive::LineStrip: return GL_LINE_STRIP;
    case GpuPrimitive::Triangles: return GL_TRIANGLES;
    case GpuPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GpuPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

GLenum ToGL(GpuAttribType t) {
  switch (t) {
    case GpuAttribType::Float: return GL_FLOAT;
    case GpuAttribType::UByte: return GL_UNSIGNED_BYTE;
    case GpuAttribType::Short: return GL_SHORT;
    case GpuAttribType::UShort: return GL_UNSIGNED_SHORT;
    case GpuAttribType::Int: return GL_INT;
    case GpuAttribType::UInt: return GL_UNSIGNED_INT;
  }
  return GL_FLOAT;
}

GLenum ToGL(GpuBufferUsage u) {
  switch (u) {
    case GpuBufferUsage::Static: return GL_STATIC_DRAW;
    case GpuBufferUsage::Dynamic: return GL_DYNAMIC_DRAW;
    case GpuBufferUsage::Stream: return GL_STREAM_DRAW;
  }
  return GL_STATIC_DRAW;
}

// Counts primitives for the statistics from n vertices or indices. Leftovers that complete no
// primitive are dropped: 7 vertices make 2 triangles as a list and 5 as a strip or fan.
uint64_t PrimitiveCount(GpuPrimitive p, uint32_t n) {
  switch (p) {
    case GpuPrimitive::Points: return n;
    case GpuPrimitive::Lines: return n / 2;
    // The guard keeps the unsigned subtraction from wrapping to a huge count when n is 0.
    case GpuPrimitive::LineStrip: return n > 1 ? n - 1 : 0;
    case GpuPrimitive::Triangles: return n / 3;
    case GpuPrimitive::TriangleStrip:
    case GpuPrimitive::TriangleFan: return n > 2 ? n - 2 : 0;
  }
  return 0;
}

std::string ShaderLog(GLuint shader) {
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  // GL's length includes the terminating NUL and is 0 when there is no log. At least one byte is
  // kept so the buffer is terminated either way, and the resize below trims the string to its
  // text.
  std::string s(size_t(std::max(len, 1)), '\0');
  glGetShaderInfoLog(shader, len, nullptr, s.data());
  s.resize(std::strlen(s.c_str()));
  return s;
}

std::string ProgramLog(GLuint program) {
  GLint len = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
  std::string s(size_t(std::max(len, 1)), '\0');
  glGetProgramInfoLog(program, len, nullptr, s.data());
  s.resize(std::strlen(s.c_str()));
  return s;
}

// Registers the objects it creates by GL name and mirrors the pipeline state, so redundant state
// calls can be skipped. GL state changed outside this class makes the mirror wrong until
// RestoreState sends it again. Rectangles arrive with a top-left origin; the bound target decides
// how they, the winding, the alpha mask and the shader flip reach GL. Its calls need the GL
// context current.
class GLGpuDevice final : public GpuDevice {
public:
  bool Init(std::string* error);
  ~GLGpuDevice() override;

  const GpuCaps& Caps() const override { return m_Caps; }
  void SetDefaultFramebufferSize(int width, int height) override;
  int DefaultFramebufferWidth() const override { return m_DefaultW; }
  int DefaultFramebufferHeight() const override { return m_DefaultH; }

  GpuBuffer CreateBuffer(GpuBufferKind kind, size_t bytes, const void* data, GpuBufferUsage usage) override;
  bool UpdateBuffer(GpuBuffer buffer, size_t offset, size_t bytes, const void* data) override;
  bool SetBufferData(GpuBuffer buffer, size_t bytes, const void* data) override;
  size_t BufferSize(GpuBuffer buffer) const override;
  void DestroyBuffer(GpuBuffer buffer) override;

  GpuVertexArray CreateVertexArray(const std::vector<GpuVertexStream>& streams, GpuBuffer indices) override;
  void DestroyVertexArray(GpuVertexArray array) override;

  GpuTexture CreateTexture(const GpuTextureDesc& desc) override;
  bool UpdateTexture(GpuTexture texture, int level, int x, int y, int width, int height, const void* rgba) override;
  bool ReadTexture(GpuTexture texture, int level, std::vector<uint8_t>& rgba) override;
  GpuTextureDesc TextureDesc(GpuTexture texture) const override;
  void DestroyTexture(GpuTexture texture) override;
  void BindTexture(int unit, GpuTexture texture) override;
  void SetSampler(int unit, const GpuSamplerState& sampler) override;
  const GpuSamplerState& Sampler(int unit) const override;

  GpuFramebuffer CreateFramebuffer(GpuTexture color, bool depthStencil) override;
  void DestroyFramebuffer(GpuFramebuffer framebuffer) override;
  void BindFramebuffer(GpuFramebuffer framebuffer) override;
  GpuFramebuffer CurrentFramebuffer() const override { return m_Framebuffer; }
  int TargetWidth() const override;
  int TargetHeight() const override;
  bool ReadPixels(const GpuRect& rect, std::vector<uint8_t>& rgba) override;

  GpuProgram CreateProgram(const GpuProgramSource& source, std::string* log) override;
  void DestroyProgram(GpuProgram program) override;
  void UseProgram(GpuProgram program) override;
  int UniformLocation(GpuProgram program, const char* name) override;
  void SetUniformInt(int location, int value) override;
  void SetUniformFloat(int location, float value) override;
  void SetUniformVec2(int location, const float* v, int count) override;
  void SetUniformVec3(int location, const float* v, int count) override;
  void SetUniformVec4(int location, const float* v, int count) override;
  void SetUniformMat4(int location, const float* m, int count) override;
  bool BindUniformBlock(GpuProgram program, const char* blockName, uint32_t bindingPoint) override;
  void BindUniformBuffer(uint32_t bindingPoint, GpuBuffer buffer, size_t offset, size_t bytes) override;

  const GpuState& State() const override { return m_State; }
  void SetDepthTest(bool enable) override;
  void SetDepthWrite(bool enable) override;
  void SetDepthFunc(GpuCompare func) override;
  void SetBlend(bool enable) override;
  void SetBlendFunc(GpuBlendFactor srcColor, GpuBlendFactor dstColor, GpuBlendFactor srcAlpha,
                    GpuBlendFactor dstAlpha) override;
  void SetBlendOp(GpuBlendOp color, GpuBlendOp alpha) override;
  void SetCull(GpuCullFace face) override;
  void SetFrontFace(GpuWinding winding) override;
  void SetFillMode(GpuFillMode mode) override;
  void SetScissorTest(bool enable) override;
  void SetScissorRect(const GpuRect& rect) override;
  void SetViewport(const GpuRect& rect, float depthNear, float depthFar) override;
  void SetStencilTest(bool enable) override;
  void SetColorMask(uint8_t mask) override;
  void RestoreState() override;

  void Clear(bool color, uint32_t argb, bool depth, float z, bool stencil, uint8_t s) override;
  void Draw(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count) override;
  void DrawInstanced(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count,
                     uint32_t instances) override;
  void DrawIndexed(GpuVertexArray array, GpuPrimitive primitive, GpuIndexType type, uint32_t firstIndex,
                   uint32_t count, int32_t baseVertex) override;
  void Finish() override { glFinish(); }
  const GpuStats& Stats() const override { return m_Stats; }
  void ResetStats() override { m_Stats = {}; }

private:
  // UpdateBuffer checks its range against size, and SetBufferData reuses usage when it
  // reallocates.
  struct BufferInfo { GpuBufferKind kind; GpuBufferUsage usage; size_t size; };
  // depth is a renderbuffer name, or 0 without depth-stencil. The size is copied from the colour
  // texture at creation.
  struct FramebufferInfo { GLuint depth; int width, height; };
  // flipLocation is -1 when the linked program has no g2_FlipY. flip is the value last uploaded;
  // the real values are 1 and -1, so 0 means none yet and forces an upload.
  struct ProgramInfo { GLint flipLocation; float flip; };

  // An empty handle stands for the window, any other for a render target.
  bool Flipped() const { return bool(m_Framebuffer); }
  // Top-left rectangle of the current target -> GL's bottom-left y.
  int GLY(const GpuRect& r) const { return Flipped() ? r.y : TargetHeight() - r.y - r.height; }
  void ApplyViewport();
  void ApplyScissor();
  void ApplyFrontFace();
  void ApplyColorMask();
  void ApplyBlendFunc();
  void ApplyFlipUniform();
  void BindForUpload(GLuint texture);
  GLuint SamplerObject(const GpuSamplerState& s);

  GpuCaps m_Caps;
  // Kept in engine terms, with top-left rectangles and unflipped winding whatever target is bound;
  // the Apply methods convert it.
  GpuState m_State;
  GpuStats m_Stats;
  int m_DefaultW = 0, m_DefaultH = 0;
  int m_Units = 16;
  // Reserved for uploads; BindTexture and SetSampler refuse this unit and those above it.
  int m_ScratchUnit = 15;
  std::unordered_map<uint32_t, BufferInfo> m_Buffers;
  std::unordered_map<uint32_t, GpuTextureDesc> m_Textures;
  std::unordered_map<uint32_t, FramebufferInfo> m_Framebuffers;
  std::unordered_map<uint32_t, ProgramInfo> m_Programs;
  std::vector<uint32_t> m_VertexArrays;
  // One sampler object per distinct state, searched linearly and kept until the device is
  // destroyed.
  std::vector<std::pair<GpuSamplerState, GLuint>> m_SamplerObjects;
  // This array and the next record what each drawing unit has bound in GL. They must change
  // together with the GL binding, because BindTexture and SetSampler skip calls that match them.
  std::array<GpuSamplerState, kMaxUnits> m_UnitSamplers{};
  std::array<uint32_t, kMaxUnits> m_UnitTextures{};
  GpuFramebuffer m_Framebuffer;
  GpuProgram m_Program;
  // The vertex array last bound for drawing, which lets consecutive draws from one array skip the
  // bind.
  GLuint m_BoundVertexArray = 0;
  int m_ActiveUnit = -1;
};

// Reads the driver's limits, takes the window's size and ends by sending the default state, so GL
// and the mirror agree from the start. Failure returns before any GL object is created.
bool GLGpuDevice::Init(std::string* error) {
  if (!SDL_GL_GetCurrentContext()) {
    if (error) *error = "no GL context is current";
    return false;
  }
  // epoxy reports the version as major * 10 + minor, so 33 is 3.3. An ES context is refused
  // whatever its number.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 core is required";
    return false;
  }
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  m_Caps.vendor = str(GL_VENDOR);
  m_Caps.renderer = str(GL_RENDERER);
  m_Caps.version = str(GL_VERSION);
  m_Caps.glslVersion = str(GL_SHADING_LANGUAGE_VERSION);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_Caps.maxTextureSize);
  glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_Caps.maxTextureUnits);
  glGetIntegerv(GL_MAX_SAMPLES, &m_Caps.maxSamples);
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    GLfloat a = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &a);
    m_Caps.maxAnisotropy = std::max(1, int(a));
  }
  m_Caps.textureCompressionS3TC = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  // Counts the driver really makes, where it can say so; otherwise every count up to the
  // maximum, and the caller's step-down does the rest.
  if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
    GLint n = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
    // The first query gives the number of entries and the second fills the array. With no entries
    // the second is skipped and the list stays empty.
    std::vector<GLint> counts(size_t(std::max(n, 0)));
    if (n > 0) glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, counts.data());
    for (GLint c : counts)
      if (c >= 2 && c <= 16) m_Caps.sampleCounts.push_back(c);
  } else {
    // A maximum of 8 lists 2 to 8; a maximum below 2 lists nothing.
    for (int c = 2; c <= std::min(16, m_Caps.maxSamples); ++c) m_Caps.sampleCounts.push_back(c);
  }
  // The driver query returns counts in descending order; sorting makes the list ascending.
  std::sort(m_Caps.sampleCounts.begin(), m_Caps.sampleCounts.end());

  // The attachment queries and GL_SAMPLES below describe the bound framebuffer, so the window's
  // has to be bound first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  auto bits = [](GLenum attachment, GLenum what) {
    GLint v = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &v);
    // A query that raises a GL error counts as 0 bits, and reading the error also clears it for
    // the next query.
    return glGetError() == GL_NO_ERROR ? int(v) : 0;
  };
  // Drops errors left by earlier calls, which bits would otherwise take for its own and answer
  // with 0.
  while (glGetError() != GL_NO_ERROR) {}
  m_Caps.redBits = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
  m_Caps.greenBits = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE);
  m_Caps.blueBits = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE);
  m_Caps.alphaBits = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
  m_Caps.depthBits = bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  m_Caps.stencilBits = bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  glGetIntegerv(GL_SAMPLES, &m_Caps.samples);

  // With 192 units reported this keeps 32, so unit 31 becomes the scratch unit and 0 to 30 are for
  // drawing. The lower bound of 2 leaves one drawing unit beside the scratch unit.
  m_Units = std::clamp(m_Caps.maxTextureUnits, 2, kMaxUnits);
  m_ScratchUnit = m_Units - 1;

  // GL sets the viewport to the window's size when a context is first made current, so it gives
  // the starting size here.
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  m_DefaultW = vp[2];
  m_DefaultH = vp[3];
  m_State.viewport = {0, 0, m_DefaultW, m_DefaultH};
  m_State.scissor = m_State.viewport;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Comes last because it uses the unit count, alpha bits and rectangles set above.
  RestoreState();
  return true;
}

GLGpuDevice::~GLGpuDevice() {
  // The context may already be gone when the window closed first; GL objects die with it.
  if (!SDL_GL_GetCurrentContext()) return;
  for (auto& [state, id] : m_SamplerObjects) glDeleteSamplers(1, &id);
  for (auto& [id, info] : m_Framebuffers) {
    GLuint f = id;
    glDeleteFramebuffers(1, &f);
    // The colour texture is not deleted here; it is registered in m_Textures and goes with the
    // others below.
    if (info.depth) glDeleteRenderbuffers(1, &info.depth);
  }
  for (uint32_t id : m_VertexArrays) glDeleteVertexArrays(1, &id);
  for (auto& [id, info] : m_Buffers) glDeleteBuffers(1, &id);
  for (auto& [id, info] : m_Textures) glDeleteTextures(1, &id);
  for (auto& [id, info] : m_Programs) glDeleteProgram(id);
}

// Must be called when the window changes size. The stored rectangles stay as they are, but their
// GL y depends on the window's height, so both are sent again. While a render target is bound this
// waits until BindFramebuffer returns to the window.
void GLGpuDevice::SetDefaultFramebufferSize(int width, int height) {
  m_DefaultW = width;
  m_DefaultH = height;
  if (!Flipped()) {
    ApplyViewport();
    ApplyScissor();
  }
}

// ---- buffers ----

GpuBuffer GLGpuDevice::CreateBuffer(GpuBufferKind kind, size_t bytes, const void* data, GpuBufferUsage usage) {
  GLuint id = 0;
  glGenBuffers(1, &id);
  if (!id) return {};
  // The copy-write target leaves the element binding of whatever vertex array is bound alone.
  glBindBuffer(GL_COPY_WRITE_BUFFER, id);
  // Null data allocates the storage and leaves its contents undefined.
  glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes), data, ToGL(usage));
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  // An error, such as running out of memory, gives an empty handle and registers nothing.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &id);
    return {};
  }
  m_Buffers[id] = {kind, usage, bytes};
  return GpuBuffer{id};
}

bool GLGpuDevice::UpdateBuffer(GpuBuffer buffer, size_t offset, size_t bytes, const void* data) {
  auto it = m_Buffers.find(buffer.id);
  // Comparing with size - offset avoids the overflow that offset + bytes could have. In a 100-byte
  // buffer, offset 96 leaves 4 bytes, so writing 8 is refused.
  if (it == m_Buffers.end() || offset > it->second.size || bytes > it->second.size - offset) return false;
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.id);
  glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  return true;
}

// Replaces the whole storage, possibly with another size, under the same GL name, so vertex arrays
// that refer to the buffer need no rebuilding. The usage given at creation is kept.
bool GLGpuDevice::SetBufferData(GpuBuffer buffer, size_t bytes, const void* data) {
  auto it = m_Buffers.find(buffer.id);
  if (it == m_Buffers.end()) return false;
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.id);
  glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes), data, ToGL(it->second.usage));
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  it->second.size = bytes;
  return glGetError() == GL_NO_ERROR;
}

size_t GLGpuDevice::BufferSize(GpuBuffer buffer) const {
  auto it = m_Buffers.find(buffer.id);
  return it == m_Buffers.end() ? 0 : it->second.size;
}

void GLGpuDevice::DestroyBuffer(GpuBuffer buffer) {
  // erase returns 0 for an unknown or already destroyed handle, and GL is then not called.
  if (m_Buffers.erase(buffer.id)) glDeleteBuffers(1, &buffer.id);
}

// Records the buffers, attribute layout and index buffer in one GL object, so a draw has to bind
// only that. Handles are checked first; an unknown one returns empty before anything is created.
GpuVertexArray GLGpuDevice::CreateVertexArray(const std::vector<GpuVertexStream>& streams, GpuBuffer indices) {
  for (const auto& s : streams)
    if (!m_Buffers.count(s.buffer.id)) return {};
  if (indices && !m_Buffers.count(indices.id)) return {};
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  for (const auto& s : streams) {
    // The attribute pointer calls capture whichever buffer is bound to GL_ARRAY_BUFFER at that
    // moment, so each stream binds its own first.
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer.id);
    for (const auto& a : s.attribs) {
      // With a buffer bound, GL reads the pointer argument as a byte offset into it.
      const void* off = reinterpret_cast<const void*>(uintptr_t(a.offset));
      glEnableVertexAttribArray(a.location);
      if (a.integer && a.type != GpuAttribType::Float)
        glVertexAttribIPointer(a.location, a.components, ToGL(a.type), GLsizei(s.stride), off);
      else
        glVertexAttribPointer(a.location, a.components, ToGL(a.type), a.normalized ? GL_TRUE : GL_FALSE,
                              GLsizei(s.stride), off);
      // Divisor 0, GL's default, advances the attribute per vertex; 1 advances it once per
      // instance.
      if (s.divisor) glVertexAttribDivisor(a.location, s.divisor);
    }
  }
  // The index buffer binding belongs to the vertex array, so it is made while the new array is
  // still bound.
  if (indices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id);
  // Puts back the array the cache names. Otherwise the next draw with that array would skip its
  // bind and read the new one.
  glBindVertexArray(m_BoundVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  m_VertexArrays.push_back(vao);
  return GpuVertexArray{vao};
}

void GLGpuDevice::DestroyVertexArray(GpuVertexArray array) {
  auto it = std::find(m_VertexArrays.begin(), m_VertexArrays.end(), array.id);
  if (it == m_VertexArrays.end()) return;
  m_VertexArrays.erase(it);
  // GL may hand the same name out again, and a cache still holding it would make a draw skip the
  // bind.
  if (m_BoundVertexArray == array.id) {
    glBindVertexArray(0);
    m_BoundVertexArray = 0;
  }
  glDeleteVertexArrays(1, &array.id);
}

// ---- textures ----

void GLGpuDevice::BindForUpload(GLuint texture) {
  // A unit nobody draws with, so the binding cache of the others stays true.
  if (m_ActiveUnit != m_ScratchUnit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + m_ScratchUnit));
    m_ActiveUnit = m_ScratchUnit;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Allocates RGBA8 storage for each level, filled with transparent black. Sizes that are not
// positive or exceed the driver's limit give an empty handle.
GpuTexture GLGpuDevice::CreateTexture(const GpuTextureDesc& desc) {
  if (desc.width <= 0 || desc.height <= 0 || desc.width > m_Caps.maxTextureSize ||
      desc.height > m_Caps.maxTextureSize)
    return {};
  // Counts the levels down to 1x1 from the larger side. For 256x64, shifts of 1 to 8 stay above 0
  // and 9 gives 0, so there can be 9 levels.
  int maxLevels = 1;
  while ((std::max(desc.width, desc.height) >> maxLevels) > 0) ++maxLevels;
  GpuTextureDesc d = desc;
  // A request below 1 becomes a single level, and one beyond the full chain is cut to it.
  d.levels = std::clamp(desc.levels, 1, maxLevels);
  GLuint id = 0;
  glGenTextures(1, &id);
  BindForUpload(id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // GL treats a mipmapped texture as incomplete when levels up to this maximum are missing, and
  // the default maximum lies far above what is allocated here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, d.levels - 1);
  // Sized for level 0, the largest, so the same block serves the smaller levels too.
  std::vector<uint8_t> zeros(size_t(d.width) * d.height * 4, 0);
  for (int l = 0; l < d.levels; ++l) {
    // Each side halves until it reaches 1 and then stays there: 256x64 is 4x1 at level 6 and 2x1
    // at level 7.
    int w = std::max(1, d.width >> l), h = std::max(1, d.height >> l);
    glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  }
  BindForUpload(0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    return {};
  }
  m_Textures[id] = d;
  return GpuTexture{id};
}

// Overwrites a rectangle of one level with tightly packed RGBA bytes. Other levels are not
// regenerated, so the caller uploads each one. Rectangles that are empty or reach past the level
// are refused, not clipped.
bool GLGpuDevice::UpdateTexture(GpuTexture texture, int level, int x, int y, int width, int height,
                                const void* rgba) {
  auto it = m_Textures.find(texture.id);
  if (it == m_Textures.end() || level < 0 || level >= it->second.levels || !rgba) return false;
  int lw = std::max(1, it->second.width >> level), lh = std::max(1, it->second.height >> level);
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > lw || y + height > lh) return false;
  BindForUpload(texture.id);
  glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  BindForUpload(0);
  ++m_Stats.textureUploads;
  return true;
}

// Reads a whole level back, resizing rgba to fit. The CPU has to wait for drawing into the texture
// to finish, so this can stall.
bool GLGpuDevice::ReadTexture(GpuTexture texture, int level, std::vector<uint8_t>& rgba) {
  auto it = m_Textures.find(texture.id);
  if (it == m_Textures.end() || level < 0 || level >= it->second.levels) return false;
  int lw = std::max(1, it->second.width >> level), lh = std::max(1, it->second.height >> level);
  rgba.assign(size_t(lw) * lh * 4, 0);
  BindForUpload(texture.id);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  BindForUpload(0);
  return glGetError() == GL_NO_ERROR;
}

// Reports levels as clamped by CreateTexture, or a default description for an unknown handle.
GpuTextureDesc GLGpuDevice::TextureDesc(GpuTexture texture) const {
  auto it = m_Textures.find(texture.id);
  return it == m_Textures.end() ? GpuTextureDesc{} : it->second;
}

void GLGpuDevice::DestroyTexture(GpuTexture texture) {
  if (!m_Textures.erase(texture.id)) return;
  // Deleting a texture unbinds it in GL, so the cache must say 0 too. Otherwise a later texture
  // given the same name would look already bound and BindTexture would skip it.
  for (auto& t : m_UnitTextures)
    if (t == texture.id) t = 0;
  glDeleteTextures(1, &texture.id);
}

void GLGpuDevice::BindTexture(int unit, GpuTexture texture) {
  if (unit < 0 || unit >= m_ScratchUnit) return;
  // An unknown or destroyed texture empties the unit and does not leave the previous one bound.
  uint32_t id = m_Textures.count(texture.id) ? texture.id : 0;
  if (m_UnitTextures[size_t(unit)] == id) return;
  m_UnitTextures[size_t(unit)] = id;
  if (m_ActiveUnit != unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_ActiveUnit = unit;
  }
  glBindTexture(GL_TEXTURE_2D, id);
}

// Finds the sampler object for a state or creates it on first use. A bound sampler object
// overrides the texture's own filter and wrap settings, so one texture can be sampled differently
// on each unit.
GLuint GLGpuDevice::SamplerObject(const GpuSamplerState& s) {
  for (auto& [state, id] : m_SamplerObjects)
    if (state == s) return id;
  GLuint id = 0;
  glGenSamplers(1, &id);
  // Choosing anisotropic for either filter turns anisotropy on; for GL's filter names it counts as
  // linear.
  bool aniso = s.minFilter == GpuFilter::Anisotropic || s.magFilter == GpuFilter::Anisotropic;
  auto lin = [](GpuFilter f) { return f != GpuFilter::Point; };
  GLenum mag = lin(s.magFilter) ? GL_LINEAR : GL_NEAREST;
  GLenum min = GL_NEAREST;
  switch (s.mipFilter) {
    // These filters read only the base level, whatever levels the texture has.
    case GpuMipFilter::None: min = lin(s.minFilter) ? GL_LINEAR : GL_NEAREST; break;
    case GpuMipFilter::Point: min = lin(s.minFilter) ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case GpuMipFilter::Linear: min = lin(s.minFilter) ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
  }
  glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GLint(mag));
  glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, GLint(min));
  glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GLint(ToGL(s.addressU)));
  glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GLint(ToGL(s.addressV)));
  glSamplerParameteri(id, GL_TEXTURE_WRAP_R, GLint(ToGL(s.addressW)));
  glSamplerParameterf(id, GL_TEXTURE_LOD_BIAS, s.mipLodBias);
  // Unpacks 0xAARRGGBB into GL's red, green, blue, alpha order: 0x80FF0000 becomes 1, 0, 0 and
  // about 0.502.
  float border[4] = {float((s.borderColor >> 16) & 255) / 255.0f, float((s.borderColor >> 8) & 255) / 255.0f,
                     float(s.borderColor & 255) / 255.0f, float((s.borderColor >> 24) & 255) / 255.0f};
  glSamplerParameterfv(id, GL_TEXTURE_BORDER_COLOR, border);
  // Requests are held to the driver's maximum, so 16 becomes 8 where 8 is the limit. States
  // without anisotropic filtering get 1, which turns it off.
  if (m_Caps.maxAnisotropy > 1)
    glSamplerParameterf(id, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        aniso ? float(std::clamp<int>(int(s.maxAnisotropy), 1, m_Caps.maxAnisotropy)) : 1.0f);
  m_SamplerObjects.emplace_back(s, id);
  return id;
}

void GLGpuDevice::SetSampler(int unit, const GpuSamplerState& sampler) {
  if (unit < 0 || unit >= m_ScratchUnit) return;
  // Skipping is right even for the default state on a fresh device, because Init has already bound
  // its sampler object through RestoreState.
  if (m_UnitSamplers[size_t(unit)] == sampler) return;
  m_UnitSamplers[size_t(unit)] = sampler;
  glBindSampler(GLuint(unit), SamplerObject(sampler));
}

const GpuSamplerState& GLGpuDevice::Sampler(int unit) const {
  return m_UnitSamplers[size_t(std::clamp(unit, 0, kMaxUnits - 1))];
}

// ---- framebuffers ----

GpuFramebuffer GLGpuDevice::CreateFramebuffer(GpuTexture color, bool depthStencil) {
  auto it = m_Textures.find(color.id);
  if (it == m_Textures.end()) return {};
  GLuint fb = 0, rb = 0;
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  // Only level 0 is drawn into, so the target has the texture's full size.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id, 0);
  if (depthStencil) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, it->second.width, it->second.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // m_Framebuffer never changed during the setup, so binding it again is enough; its viewport and
  // flip still hold.
  glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer.id);
  // An attachment combination the driver cannot render to gives an empty handle, with both new
  // objects released.
  if (!complete) {
    glDeleteFramebuffers(1, &fb);
    if (rb) glDeleteRenderbuffers(1, &rb);
    return {};
  }
  m_Framebuffers[fb] = {rb, it->second.width, it->second.height};
  return GpuFramebuffer{fb};
}

void GLGpuDevice::DestroyFramebuffer(GpuFramebuffer framebuffer) {
  auto it = m_Framebuffers.find(framebuffer.id);
  if (it == m_Framebuffers.end()) return;
  // Falls back to the window first, so viewport, winding and flip are redone before the
  // framebuffer goes. The colour texture is left alone and needs its own DestroyTexture.
  if (m_Framebuffer == framebuffer) BindFramebuffer({});
  if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
  m_Framebuffers.erase(it);
  glDeleteFramebuffers(1, &framebuffer.id);
}

void GLGpuDevice::BindFramebuffer(GpuFramebuffer framebuffer) {
  // An unknown or destroyed framebuffer selects the window.
  if (framebuffer && !m_Framebuffers.count(framebuffer.id)) framebuffer = {};
  if (framebuffer == m_Framebuffer) return;
  // Must be set before the Apply calls below, which read it through Flipped and TargetHeight.
  m_Framebuffer = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id);
  // Everything that depends on which way up the target is.
  ApplyViewport();
  ApplyScissor();
  ApplyFrontFace();
  ApplyColorMask();
  ApplyFlipUniform();
}

int GLGpuDevice::TargetWidth() const {
  auto it = m_Framebuffers.find(m_Framebuffer.id);
  // The window has no entry in m_Framebuffers, so a failed lookup means the default size.
  return it == m_Framebuffers.end() ? m_DefaultW : it->second.width;
}

int GLGpuDevice::TargetHeight() const {
  auto it = m_Framebuffers.find(m_Framebuffer.id);
  return it == m_Framebuffers.end() ? m_DefaultH : it->second.height;
}

// Returns a top-left rectangle of the current target as RGBA, top row first for the window and
// render targets alike. A rectangle that is empty or partly outside fails and leaves rgba
// untouched.
bool GLGpuDevice::ReadPixels(const GpuRect& rect, std::vector<uint8_t>& rgba) {
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.width > TargetWidth() ||
      rect.y + rect.height > TargetHeight())
    return false;
  size_t row = size_t(rect.width) * 4;
  rgba.assign(row * rect.height, 0);
  glReadPixels(rect.x, GLY(rect), rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (!Flipped()) {
    // The window's rows come bottom first.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inward. With 5 rows it swaps 0 with 4 and 1 with 3, and row 2 is
    // already in place.
    for (int y = 0; y < rect.height / 2; ++y) {
      uint8_t* a = rgba.data() + row * y;
      uint8_t* b = rgba.data() + row * (rect.height - 1 - y);
      std::memcpy(tmp.data(), a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, tmp.data(), row);
    }
  }
  return glGetError() == GL_NO_ERROR;
}

// ---- programs ----

GpuProgram GLGpuDevice::CreateProgram(const GpuProgramSource& source, std::string* log) {
  // Gathers messages from both stages and the link. log receives them on success too, so warnings
  // reach the caller.
  std::string messages;
  auto compile = [&](GLenum stage, const char* prelude, const std::string& body, const char* name) -> GLuint {
    GLuint sh = glCreateShader(stage);
    const char* parts[2] = {prelude, body.c_str()};
    // GL joins the two strings into one source; the null length array means both are
    // NUL-terminated.
    glShaderSource(sh, 2, parts, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    std::string l = ShaderLog(sh);
    if (!l.empty()) messages += std::string(name) + ": " + l;
    if (!ok) {
      if (l.empty()) messages += std::string(name) + ": compilation failed\n";
      glDeleteShader(sh);
      return 0;
    }
    return sh;
  };
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexPrelude, source.vertex, "vertex shader");
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentPrelude, source.fragment, "fragment shader");
  // Checked only after both stages have compiled, so one attempt reports the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (log) *log = messages;
    return {};
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  // Attribute locations take effect at link time, so they must be set before glLinkProgram.
  for (const auto& [name, loc] : source.attribs) glBindAttribLocation(prog, loc, name.c_str());
  glLinkProgram(prog);
  // An attached shader is only marked for deletion; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  std::string l = ProgramLog(prog);
  if (!l.empty()) messages += "link: " + l;
  if (!ok) {
    if (l.empty()) messages += "link: failed\n";
    glDeleteProgram(prog);
    if (log) *log = messages;
    return {};
  }
  if (log) *log = messages;
  m_Programs[prog] = {glGetUniformLocation(prog, "g2_FlipY"), 0.0f};
  return GpuProgram{prog};
}

void GLGpuDevice::DestroyProgram(GpuProgram program) {
  if (!m_Programs.erase(program.id)) return;
  // GL delays deleting a program that is in use, so it is taken out of use first. Emptying
  // m_Program also stops the uniform setters from calling GL.
  if (m_Program == program) {
    glUseProgram(0);
    m_Program = {};
  }
  glDeleteProgram(program.id);
}

void GLGpuDevice::UseProgram(GpuProgram program) {
  if (program && !m_Programs.count(program.id)) program = {};
  if (program != m_Program) {
    m_Program = program;
    glUseProgram(program.id);
  }
  // Uniform values belong to each program, and BindFramebuffer updates only the one in use. A
  // program coming back may therefore still hold the flip of another target.
  ApplyFlipUniform();
}

// Sends -1 for a render target and 1 for the window, unless the program already has that value.
// The program must be the one in use, since glUniform1f writes to the current program.
void GLGpuDevice::ApplyFlipUniform() {
  auto it = m_Programs.find(m_Program.id);
  if (it == m_Programs.end() || it->second.flipLocation < 0) return;
  float want = Flipped() ? -1.0f : 1.0f;
  if (it->second.flip == want) return;
  it->second.flip = want;
  glUniform1f(it->second.flipLocation, want);
}

int GLGpuDevice::UniformLocation(GpuProgram program, const char* name) {
  if (!m_Programs.count(program.id)) return -1;
  // GL also returns -1 for a uniform the linker dropped because nothing uses it; the setters
  // ignore that location.
  return glGetUniformLocation(program.id, name);
}

void GLGpuDevice::SetUniformInt(int location, int value) {
  // glUniform writes to the program in use, so location must come from that program. This holds
  // for the setters below too.
  if (location >= 0 && m_Program) glUniform1i(location, value);
}
void GLGpuDevice::SetUniformFloat(int location, float value) {
  if (location >= 0 && m_Program) glUniform1f(location, value);
}
void GLGpuDevice::SetUniformVec2(int location, const float* v, int count) {
  // count is in array elements, not floats: 3 reads 6 floats from v.
  if (location >= 0 && m_Program) glUniform2fv(location, count, v);
}
void GLGpuDevice::SetUniformVec3(int location, const float* v, int count) {
  if (location >= 0 && m_Program) glUniform3fv(location, count, v);
}
void GLGpuDevice::SetUniformVec4(int location, const float* v, int count) {
  if (location >= 0 && m_Program) glUniform4fv(location, count, v);
}
void GLGpuDevice::SetUniformMat4(int location, const float* m, int count) {
  // Unchanged: GLSL reads the engine's row-major matrix as its transpose, so M * v = v x M.
  if (location >= 0 && m_Program) glUniformMatrix4fv(location, count, GL_FALSE, m);
}

bool GLGpuDevice::BindUniformBlock(GpuProgram program, const char* blockName, uint32_t bindingPoint) {
  if (!m_Programs.count(program.id)) return false;
  GLuint index = glGetUniformBlockIndex(program.id, blockName);
  if (index == GL_INVALID_INDEX) return false;
  // Ties the block to a binding point, where BindUniformBuffer supplies the data. Programs whose
  // blocks use the same point share one buffer.
  glUniformBlockBinding(program.id, index, bindingPoint);
  return true;
}

void GLGpuDevice::BindUniformBuffer(uint32_t bindingPoint, GpuBuffer buffer, size_t offset, size_t bytes) {
  // An empty handle passes and unbinds the point; a non-empty one that is not registered is
  // ignored.
  if (buffer && !m_Buffers.count(buffer.id)) return;
  // Zero bytes means the whole buffer, and offset is then not used. A range needs an offset that
  // is a multiple of GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT.
  if (bytes == 0)
    glBindBufferBase(GL_UNIFORM_BUFFER, bindingPoint, buffer.id);
  else
    glBindBufferRange(GL_UNIFORM_BUFFER, bindingPoint, buffer.id, GLintptr(offset), GLsizeiptr(bytes));
}

// ---- state ----

void GLGpuDevice::SetDepthTest(bool enable) {
  // Like the state setters after it, this compares with m_State and calls GL only on a change.
  if (m_State.depthTest == enable) return;
  m_State.depthTest = enable;
  enable ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

void GLGpuDevice::SetDepthWrite(bool enable) {
  if (m_State.depthWrite == enable) return;
  m_State.depthWrite = enable;
  glDepthMask(enable ? GL_TRUE : GL_FALSE);
}

void GLGpuDevice::SetDepthFunc(GpuCompare func) {
  if (m_State.depthFunc == func) return;
  m_State.depthFunc = func;
  glDepthFunc(ToGL(func));
}

void GLGpuDevice::SetBlend(bool enable) {
  if (m_State.blend == enable) return;
  m_State.blend = enable;
  enable ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void GLGpuDevice::ApplyBlendFunc() {
  glBlendFuncSeparate(ToGL(m_State.srcColor), ToGL(m_State.dstColor), ToGL(m_State.srcAlpha),
                      ToGL(m_State.dstAlpha));
}

void GLGpuDevice::SetBlendFunc(GpuBlendFactor srcColor, GpuBlendFactor dstColor, GpuBlendFactor srcAlpha,
                               GpuBlendFactor dstAlpha) {
  if (m_State.srcColor == srcColor && m_State.dstColor == dstColor && m_State.srcAlpha == srcAlpha &&
      m_State.dstAlpha == dstAlpha)
    return;
  m_State.srcColor = srcColor;
  m_State.dstColor = dstColor;
  m_State.srcAlpha = srcAlpha;
  m_State.dstAlpha = dstAlpha;
  ApplyBlendFunc();
}

void GLGpuDevice::SetBlendOp(GpuBlendOp color, GpuBlendOp alpha) {
  if (m_State.blendOp == color && m_State.blendOpAlpha == alpha) return;
  m_State.blendOp = color;
  m_State.blendOpAlpha = alpha;
  // GL_MIN and GL_MAX take the two colours as they are and ignore the factors from SetBlendFunc.
  glBlendEquationSeparate(ToGL(color), ToGL(alpha));
}

void GLGpuDevice::SetCull(GpuCullFace face) {
  if (m_State.cull == face) return;
  m_State.cull = face;
  if (face == GpuCullFace::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(face == GpuCullFace::Front ? GL_FRONT : GL_BACK);
  }
}

void GLGpuDevice::ApplyFrontFace() {
  // The y flip into render targets mirrors every triangle, so the winding swaps with it.
  bool cw = (m_State.frontFace == GpuWinding::Clockwise) != Flipped();
  // A clockwise front face is GL_CW on the window and GL_CCW on a render target.
  glFrontFace(cw ? GL_CW : GL_CCW);
}

void GLGpuDevice::SetFrontFace(GpuWinding winding) {
  if (m_State.frontFace == winding) return;
  m_State.frontFace = winding;
  ApplyFrontFace();
}

void GLGpuDevice::SetFillMode(GpuFillMode mode) {
  if (m_State.fill == mode) return;
  m_State.fill = mode;
  glPolygonMode(GL_FRONT_AND_BACK, mode == GpuFillMode::Solid ? GL_FILL
                                   : mode == GpuFillMode::Wireframe ? GL_LINE
                                                                    : GL_POINT);
}

void GLGpuDevice::SetScissorTest(bool enable) {
  if (m_State.scissorTest == enable) return;
  m_State.scissorTest = enable;
  enable ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
}

void GLGpuDevice::ApplyScissor() {
  const GpuRect& r = m_State.scissor;
  // In a window 600 high, y 10 with height 100 gives a GL y of 490; a render target keeps 10.
  // Negative sizes become 0 because GL rejects them with an error.
  glScissor(r.x, GLY(r), std::max(0, r.width), std::max(0, r.height));
}

void GLGpuDevice::SetScissorRect(const GpuRect& rect) {
  if (m_State.scissor == rect) return;
  m_State.scissor = rect;
  ApplyScissor();
}

void GLGpuDevice::ApplyViewport() {
  const GpuRect& r = m_State.viewport;
  glViewport(r.x, GLY(r), std::max(0, r.width), std::max(0, r.height));
  glDepthRange(m_State.depthNear, m_State.depthFar);
}

void GLGpuDevice::SetViewport(const GpuRect& rect, float depthNear, float depthFar) {
  if (m_State.viewport == rect && m_State.depthNear == depthNear && m_State.depthFar == depthFar) return;
  m_State.viewport = rect;
  m_State.depthNear = depthNear;
  m_State.depthFar = depthFar;
  ApplyViewport();
}

void GLGpuDevice::SetStencilTest(bool enable) {
  if (m_State.stencilTest == enable) return;
  m_State.stencilTest = enable;
  enable ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
}

void GLGpuDevice::ApplyColorMask() {
  // Bits 1, 2, 4 and 8 are red, green, blue and alpha. On a window that has alpha, mask 15 writes
  // only the three colours.
  uint8_t m = m_State.colorMask;
  // The window keeps alpha at 1 (if it has alpha at all), so that blending against
  // destination alpha adds, as it does on an alpha-less back buffer.
  bool alpha = (m & 8) && (Flipped() || m_Caps.alphaBits == 0);
  glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, alpha);
}

void GLGpuDevice::SetColorMask(uint8_t mask) {
  if (m_State.colorMask == mask) return;
  m_State.colorMask = mask;
  ApplyColorMask();
}

// Sends the mirrored state to GL without comparing first, as GL may hold different values. Init
// uses it to establish the defaults.
void GLGpuDevice::RestoreState() {
  m_State.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  glDepthMask(m_State.depthWrite ? GL_TRUE : GL_FALSE);
  glDepthFunc(ToGL(m_State.depthFunc));
  m_State.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  ApplyBlendFunc();
  glBlendEquationSeparate(ToGL(m_State.blendOp), ToGL(m_State.blendOpAlpha));
  GpuCullFace cull = m_State.cull;
  // SetCull returns early when nothing changes, so the mirror first gets a different value to make
  // the call go through. The fill mode below is handled the same way.
  m_State.cull = cull == GpuCullFace::None ? GpuCullFace::Back : GpuCullFace::None;
  SetCull(cull);
  ApplyFrontFace();
  GpuFillMode fill = m_State.fill;
  m_State.fill = fill == GpuFillMode::Solid ? GpuFillMode::Wireframe : GpuFillMode::Solid;
  SetFillMode(fill);
  m_State.scissorTest ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
  ApplyScissor();
  ApplyViewport();
  m_State.stencilTest ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
  ApplyColorMask();
  // Bound directly, since BindFramebuffer returns early for the current target.
  glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer.id);
  glUseProgram(m_Program.id);
  // Forgets the uploaded flips, so the current program gets its value on the next line and the
  // others when UseProgram selects them.
  for (auto& [id, info] : m_Programs) info.flip = 0.0f;
  ApplyFlipUniform();
  glBindVertexArray(m_BoundVertexArray);
  // The scratch unit is left out, as BindForUpload sets its binding whenever it is needed.
  for (int u = 0; u < m_ScratchUnit; ++u) {
    glActiveTexture(GLenum(GL_TEXTURE0 + u));
    glBindTexture(GL_TEXTURE_2D, m_UnitTextures[size_t(u)]);
    glBindSampler(GLuint(u), SamplerObject(m_UnitSamplers[size_t(u)]));
  }
  // The loop leaves the last drawing unit active.
  m_ActiveUnit = m_ScratchUnit - 1;
}

// Clears the chosen parts of the whole target. glClear obeys the write masks and the scissor test,
// so these are opened first and the mirrored settings put back afterwards.
void GLGpuDevice::Clear(bool color, uint32_t argb, bool depth, float z, bool stencil, uint8_t s) {
  GLbitfield mask = 0;
  if (color) {
    float a = float((argb >> 24) & 255) / 255.0f;
    // Gives the window an alpha of 1, which ApplyColorMask then keeps draws from changing.
    if (!Flipped()) a = 1.0f;
    glClearColor(float((argb >> 16) & 255) / 255.0f, float((argb >> 8) & 255) / 255.0f,
                 float(argb & 255) / 255.0f, a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (stencil) {
    glClearStencil(s);
    // Not put back afterwards, as nothing else in this class sets a stencil write mask.
    glStencilMask(0xFF);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (!mask) return;
  if (m_State.scissorTest) glDisable(GL_SCISSOR_TEST);
  glClear(mask);
  if (m_State.scissorTest) glEnable(GL_SCISSOR_TEST);
  if (color) ApplyColorMask();
  if (depth) glDepthMask(m_State.depthWrite ? GL_TRUE : GL_FALSE);
}

// Binds only the vertex array; program, textures and state must be set beforehand. An empty handle
// or zero count draws nothing and is not counted.
void GLGpuDevice::Draw(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count) {
  if (!array || !count) return;
  if (m_BoundVertexArray != array.id) {
    m_BoundVertexArray = array.id;
    glBindVertexArray(array.id);
  }
  glDrawArrays(ToGL(primitive), GLint(first), GLsizei(count));
  ++m_Stats.drawCalls;
  m_Stats.primitives += PrimitiveCount(primitive, count);
}

void GLGpuDevice::DrawInstanced(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count,
                                uint32_t instances) {
  if (!array || !count || !instances) return;
  if (m_BoundVertexArray != array.id) {
    m_BoundVertexArray = array.id;
    glBindVertexArray(array.id);
  }
  glDrawArraysInstanced(ToGL(primitive), GLint(first), GLsizei(count), GLsizei(instances));
  ++m_Stats.drawCalls;
  // PrimitiveCount returns 64 bits, so the product does not wrap at 32.
  m_Stats.primitives += PrimitiveCount(primitive, count) * instances;
}

void GLGpuDevice::DrawIndexed(GpuVertexArray array, GpuPrimitive primitive, GpuIndexType type,
                              uint32_t firstIndex, uint32_t count, int32_t baseVertex) {
  if (!array || !count) return;
  if (m_BoundVertexArray != array.id) {
    m_BoundVertexArray = array.id;
    glBindVertexArray(array.id);
  }
  size_t stride = type == GpuIndexType::U16 ? 2 : 4;
  // GL wants a byte offset into the vertex array's index buffer: firstIndex 6 is byte 12 with
  // 16-bit indices and byte 24 with 32-bit ones.
  const void* off = reinterpret_cast<const void*>(uintptr_t(firstIndex * stride));
  // baseVertex is added to each index after it is read, so meshes sharing a vertex buffer can
  // number from 0, and 16-bit indices can reach past vertex 65535.
  glDrawElementsBaseVertex(ToGL(primitive), GLsizei(count),
                           type == GpuIndexType::U16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, off, baseVertex);
  ++m_Stats.drawCalls;
  m_Stats.primitives += PrimitiveCount(primitive, count);
}

}  // namespace

// Needs a current desktop GL context of 3.3 or later. Returns null on failure, with the reason in
// error when one is given. Destroy the device while that context is still current so its GL
// objects are deleted.
std::unique_ptr<GpuDevice> CreateGLGpuDevice(std::string* error) {
  auto dev = std::make_unique<GLGpuDevice>();
  if (!dev->Init(error)) return nullptr;
  return dev;
}

}  // namespace platform
