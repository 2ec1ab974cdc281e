#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The GPU as the engine sees it: buffers, textures, framebuffers, programs, draw calls and
// a typed cache of pipeline state. No GL type leaks through here; the GL back end lives in
// gl_gpu_device.cpp, and a null back end that keeps everything in memory serves the unit
// tests.
//
// Conventions every caller can rely on:
// - Coordinates of viewports, scissor rectangles and read-backs are in pixels with (0, 0)
//   at the top-left of the current target, the way the engine above thinks of them.
// - Texture data is RGBA8, top row first; texture coordinate (0, 0) is the top-left texel.
// - Pictures rendered into a framebuffer object come out the same way: the device flips
//   clip-space y while an FBO is bound (vertex shaders call g2_ToGL, see CreateProgram) and
//   swaps the front-face winding to match, so render targets sample like loaded images.
// - Matrices are uploaded exactly as given (row-major engine matrices read by GLSL as their
//   transpose), so a shader writes `M * v` for the engine's `v x M`.
// - Clip-space depth arrives in 0..1; g2_ToGL maps it to GL's -1..1.
namespace platform {

template <class Tag>
struct GpuHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const GpuHandle&) const = default;
};
using GpuBuffer = GpuHandle<struct GpuBufferTag>;
using GpuTexture = GpuHandle<struct GpuTextureTag>;
using GpuFramebuffer = GpuHandle<struct GpuFramebufferTag>;
using GpuProgram = GpuHandle<struct GpuProgramTag>;
using GpuVertexArray = GpuHandle<struct GpuVertexArrayTag>;

enum class GpuBufferKind : uint8_t { Vertex, Index, Uniform };
enum class GpuBufferUsage : uint8_t { Static, Dynamic, Stream };

enum class GpuAttribType : uint8_t { Float, UByte, Short, UShort, Int, UInt };
struct GpuVertexAttrib {
  uint32_t location = 0;      // matches the program's attribute binding
  uint8_t components = 4;     // 1..4
  GpuAttribType type = GpuAttribType::Float;
  bool normalized = false;    // integer types read as 0..1 (or -1..1)
  bool integer = false;       // integer types read as ivec/uvec (glVertexAttribIPointer)
  uint32_t offset = 0;        // bytes from the vertex start
};
struct GpuVertexStream {
  GpuBuffer buffer;
  uint32_t stride = 0;
  std::vector<GpuVertexAttrib> attribs;
  // 0: the stream advances per vertex; n: per n instances of an instanced draw.
  uint32_t divisor = 0;
};

enum class GpuIndexType : uint8_t { U16, U32 };
enum class GpuPrimitive : uint8_t { Points, Lines, LineStrip, Triangles, TriangleStrip, TriangleFan };

enum class GpuTextureFormat : uint8_t { RGBA8 };
struct GpuTextureDesc {
  int width = 0;
  int height = 0;
  int levels = 1;  // 1 .. 1 + log2(max(width, height))
  GpuTextureFormat format = GpuTextureFormat::RGBA8;
};

enum class GpuFilter : uint8_t { Point, Linear, Anisotropic };
enum class GpuMipFilter : uint8_t { None, Point, Linear };
enum class GpuAddress : uint8_t { Wrap, Mirror, Clamp, Border };
struct GpuSamplerState {
  GpuFilter minFilter = GpuFilter::Point;
  GpuFilter magFilter = GpuFilter::Point;
  GpuMipFilter mipFilter = GpuMipFilter::None;
  GpuAddress addressU = GpuAddress::Wrap;
  GpuAddress addressV = GpuAddress::Wrap;
  GpuAddress addressW = GpuAddress::Wrap;
  uint32_t maxAnisotropy = 1;
  uint32_t borderColor = 0;  // 0xAARRGGBB
  float mipLodBias = 0.0f;
  bool operator==(const GpuSamplerState&) const = default;
};

enum class GpuBlendFactor : uint8_t {
  Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha,
  DestAlpha, InvDestAlpha, DestColor, InvDestColor, SrcAlphaSat
};
enum class GpuBlendOp : uint8_t { Add, Subtract, RevSubtract, Min, Max };
enum class GpuCompare : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class GpuCullFace : uint8_t { None, Front, Back };
enum class GpuWinding : uint8_t { CounterClockwise, Clockwise };
enum class GpuFillMode : uint8_t { Solid, Wireframe, Point };

struct GpuRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const GpuRect&) const = default;
};

// Everything the device caches. Setters below skip the driver when the value is unchanged.
struct GpuState {
  bool depthTest = false;
  bool depthWrite = true;
  GpuCompare depthFunc = GpuCompare::LessEqual;
  bool blend = false;
  GpuBlendFactor srcColor = GpuBlendFactor::One, dstColor = GpuBlendFactor::Zero;
  GpuBlendFactor srcAlpha = GpuBlendFactor::One, dstAlpha = GpuBlendFactor::Zero;
  GpuBlendOp blendOp = GpuBlendOp::Add, blendOpAlpha = GpuBlendOp::Add;
  GpuCullFace cull = GpuCullFace::None;
  GpuWinding frontFace = GpuWinding::CounterClockwise;  // as the caller asked; the FBO flip is hidden
  GpuFillMode fill = GpuFillMode::Solid;
  bool scissorTest = false;
  GpuRect scissor;
  GpuRect viewport;
  float depthNear = 0.0f, depthFar = 1.0f;
  bool stencilTest = false;
  uint8_t colorMask = 0xF;  // bit 0 red, 1 green, 2 blue, 3 alpha
  bool operator==(const GpuState&) const = default;
};

struct GpuCaps {
  std::string vendor, renderer, version, glslVersion;
  int maxTextureSize = 0;
  int maxTextureUnits = 0;     // combined fragment texture units
  int maxAnisotropy = 1;
  int maxSamples = 0;
  std::vector<int> sampleCounts;  // the multisample counts 2..16 the context can make, ascending
  bool textureCompressionS3TC = false;
  // The default framebuffer as it was created.
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 0, depthBits = 24, stencilBits = 8, samples = 0;
};

struct GpuStats {
  uint64_t drawCalls = 0;
  uint64_t primitives = 0;
  uint64_t textureUploads = 0;
};

struct GpuProgramSource {
  std::string vertex;    // without #version: the device prepends "#version 330 core" and,
  std::string fragment;  // in the vertex stage, g2_ToGL (see above)
  std::vector<std::pair<std::string, uint32_t>> attribs;  // attribute name -> location
};

class GpuDevice {
public:
  virtual ~GpuDevice() = default;

  virtual const GpuCaps& Caps() const = 0;

  // Size of the window's framebuffer, needed to turn top-left rectangles into GL's.
  // The owner of the window calls this after every resize.
  virtual void SetDefaultFramebufferSize(int width, int height) = 0;
  virtual int DefaultFramebufferWidth() const = 0;
  virtual int DefaultFramebufferHeight() const = 0;

  // Buffers. UpdateBuffer writes a range; SetBufferData replaces all of it (and lets the
  // driver hand out fresh storage, which is what streaming geometry wants).
  virtual GpuBuffer CreateBuffer(GpuBufferKind kind, size_t bytes, const void* data, GpuBufferUsage usage) = 0;
  virtual bool UpdateBuffer(GpuBuffer buffer, size_t offset, size_t bytes, const void* data) = 0;
  virtual bool SetBufferData(GpuBuffer buffer, size_t bytes, const void* data) = 0;
  virtual size_t BufferSize(GpuBuffer buffer) const = 0;
  virtual void DestroyBuffer(GpuBuffer buffer) = 0;

  // Vertex arrays tie vertex streams and an optional index buffer together.
  virtual GpuVertexArray CreateVertexArray(const std::vector<GpuVertexStream>& streams, GpuBuffer indices) = 0;
  virtual void DestroyVertexArray(GpuVertexArray array) = 0;

  // Textures start transparent black on every level.
  virtual GpuTexture CreateTexture(const GpuTextureDesc& desc) = 0;
  // `rgba`: width * height * 4 bytes, top row first.
  virtual bool UpdateTexture(GpuTexture texture, int level, int x, int y, int width, int height, const void* rgba) = 0;
  virtual bool ReadTexture(GpuTexture texture, int level, std::vector<uint8_t>& rgba) = 0;
  virtual GpuTextureDesc TextureDesc(GpuTexture texture) const = 0;
  virtual void DestroyTexture(GpuTexture texture) = 0;
  virtual void BindTexture(int unit, GpuTexture texture) = 0;  // empty handle unbinds
  virtual void SetSampler(int unit, const GpuSamplerState& sampler) = 0;
  virtual const GpuSamplerState& Sampler(int unit) const = 0;

  // A framebuffer object drawing into level 0 of `color`, with its own 24/8 depth-stencil
  // when asked. Returns an empty handle when the driver rejects the combination.
  virtual GpuFramebuffer CreateFramebuffer(GpuTexture color, bool depthStencil) = 0;
  virtual void DestroyFramebuffer(GpuFramebuffer framebuffer) = 0;
  virtual void BindFramebuffer(GpuFramebuffer framebuffer) = 0;  // empty handle: the window
  virtual GpuFramebuffer CurrentFramebuffer() const = 0;
  virtual int TargetWidth() const = 0;
  virtual int TargetHeight() const = 0;
  // Pixels of the current target, top row first (the picture's top for both the window and
  // render targets). Reads the back buffer of the window before the swap.
  virtual bool ReadPixels(const GpuRect& rect, std::vector<uint8_t>& rgba) = 0;

  // Programs. On failure the handle is empty and `log` holds the compiler's or linker's
  // words; on success `log` holds any warnings. Every vertex shader ends with
  // `gl_Position = g2_ToGL(clip);`: the helper (prepended by the device) applies the
  // render-target flip through the uniform g2_FlipY, which the device keeps up to date,
  // and maps depth 0..1 to -1..1.
  virtual GpuProgram CreateProgram(const GpuProgramSource& source, std::string* log) = 0;
  virtual void DestroyProgram(GpuProgram program) = 0;
  virtual void UseProgram(GpuProgram program) = 0;
  virtual int UniformLocation(GpuProgram program, const char* name) = 0;  // -1 when absent
  // Uniform setters act on the program in use; location -1 is ignored.
  virtual void SetUniformInt(int location, int value) = 0;
  virtual void SetUniformFloat(int location, float value) = 0;
  virtual void SetUniformVec2(int location, const float* v, int count = 1) = 0;
  virtual void SetUniformVec3(int location, const float* v, int count = 1) = 0;
  virtual void SetUniformVec4(int location, const float* v, int count = 1) = 0;
  virtual void SetUniformMat4(int location, const float* m, int count = 1) = 0;
  // Uniform blocks: tie a program's block to a binding point, and a buffer range to it.
  virtual bool BindUniformBlock(GpuProgram program, const char* blockName, uint32_t bindingPoint) = 0;
  virtual void BindUniformBuffer(uint32_t bindingPoint, GpuBuffer buffer, size_t offset, size_t bytes) = 0;

  // The state cache.
  virtual const GpuState& State() const = 0;
  virtual void SetDepthTest(bool enable) = 0;
  virtual void SetDepthWrite(bool enable) = 0;
  virtual void SetDepthFunc(GpuCompare func) = 0;
  virtual void SetBlend(bool enable) = 0;
  virtual void SetBlendFunc(GpuBlendFactor srcColor, GpuBlendFactor dstColor,
                            GpuBlendFactor srcAlpha, GpuBlendFactor dstAlpha) = 0;
  virtual void SetBlendOp(GpuBlendOp color, GpuBlendOp alpha) = 0;
  virtual void SetCull(GpuCullFace face) = 0;
  virtual void SetFrontFace(GpuWinding winding) = 0;
  virtual void SetFillMode(GpuFillMode mode) = 0;
  virtual void SetScissorTest(bool enable) = 0;
  virtual void SetScissorRect(const GpuRect& rect) = 0;
  virtual void SetViewport(const GpuRect& rect, float depthNear = 0.0f, float depthFar = 1.0f) = 0;
  virtual void SetStencilTest(bool enable) = 0;
  virtual void SetColorMask(uint8_t mask) = 0;
  // Pushes every cached value to the driver again (after a context change).
  virtual void RestoreState() = 0;

  // Clears the whole current target, whatever the scissor and write masks say.
  // `argb`: 0xAARRGGBB.
  virtual void Clear(bool color, uint32_t argb, bool depth, float z, bool stencil, uint8_t s) = 0;

  virtual void Draw(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count) = 0;
  virtual void DrawIndexed(GpuVertexArray array, GpuPrimitive primitive, GpuIndexType type,
                           uint32_t firstIndex, uint32_t count, int32_t baseVertex = 0) = 0;
  // `instances` copies of the vertices first .. first + count - 1; streams with a divisor
  // step once per instance. One draw call however many instances.
  virtual void DrawInstanced(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count,
                             uint32_t instances) = 0;

  virtual void Finish() = 0;
  virtual const GpuStats& Stats() const = 0;
  virtual void ResetStats() = 0;
};

// The GL 3.3 core back end over the context current on this thread. Returns null and
// sets `error` when no usable context is current.
std::unique_ptr<GpuDevice> CreateGLGpuDevice(std::string* error = nullptr);

}  // namespace platform
