/*
 * Declares a device whose objects are entries in maps, reached through handles that carry an id.
 * State setters write straight into m_State, uniform setters write to the program chosen by
 * UseProgram, and draw calls append a snapshot of both the bindings and the state. A test drives
 * it through the GpuDevice interface and then reads the results through the extra accessors, such
 * as Draws, UniformValue and the live counts.
 */
#pragma once
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/gpu_device.h"

// A GpuDevice that keeps everything in memory and draws nothing, for unit tests: texture
// levels hold their pixels, clears of render targets fill them, and every draw call is
// recorded with the state it ran under.
namespace platform {

class NullGpuDevice final : public GpuDevice {
public:
  // One draw call as it was made. Record fills this by position, so a new or moved field needs the
  // same change there. Of the bound textures only the one on unit 0 is kept.
  struct DrawRecord {
    GpuProgram program;
    GpuTexture texture0;
    GpuFramebuffer target;
    GpuPrimitive primitive = GpuPrimitive::Triangles;
    uint32_t count = 0;
    GpuState state;
    uint32_t instances = 1;
  };

  NullGpuDevice();

  // Decides whether a program compiles; by default every program does.
  std::function<bool(const GpuProgramSource&, std::string* log)> compiler;
  // Lets a test change the limits. CreateTexture reads maxTextureSize on each call, so a new value
  // applies from the next texture on.
  GpuCaps& MutableCaps() { return m_Caps; }
  // The list only grows; ResetStats clears the counters but not these records.
  const std::vector<DrawRecord>& Draws() const { return m_Draws; }
  // The values last set for a uniform of a program, by name.
  const std::vector<float>* UniformValue(GpuProgram program, const std::string& name) const;
  // Falls when a texture is destroyed, so comparing it before and after a piece of code shows
  // textures left behind.
  size_t LiveTextures() const { return m_Textures.size(); }
  size_t LiveFramebuffers() const { return m_Framebuffers.size(); }
  size_t LiveBuffers() const { return m_Buffers.size(); }
  GpuTexture FramebufferColor(GpuFramebuffer fb) const;
  GpuTexture BoundTexture(int unit) const;

  const GpuCaps& Caps() const override { return m_Caps; }
  // The viewport in m_State is not adjusted to the new size.
  void SetDefaultFramebufferSize(int width, int height) override { m_DefaultW = width; m_DefaultH = height; }
  int DefaultFramebufferWidth() const override { return m_DefaultW; }
  int DefaultFramebufferHeight() const override { return m_DefaultH; }

  GpuBuffer CreateBuffer(GpuBufferKind kind, size_t bytes, const void* data, GpuBufferUsage usage) override;
  bool UpdateBuffer(GpuBuffer buffer, size_t offset, size_t bytes, const void* data) override;
  bool SetBufferData(GpuBuffer buffer, size_t bytes, const void* data) override;
  size_t BufferSize(GpuBuffer buffer) const override;
  void DestroyBuffer(GpuBuffer buffer) override { m_Buffers.erase(buffer.id); }

  GpuVertexArray CreateVertexArray(const std::vector<GpuVertexStream>& streams, GpuBuffer indices) override;
  // Vertex arrays have no stored entry, so there is nothing to remove.
  void DestroyVertexArray(GpuVertexArray) override {}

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
  // If the program is in use, m_Program keeps its handle; SetFloats then finds no entry and drops
  // the values.
  void DestroyProgram(GpuProgram program) override { m_Programs.erase(program.id); }
  // The handle is taken without a check. With an unknown one the uniform setters have no effect,
  // but draws still record it.
  void UseProgram(GpuProgram program) override { m_Program = program; }
  int UniformLocation(GpuProgram program, const char* name) override;
  void SetUniformInt(int location, int value) override;
  void SetUniformFloat(int location, float value) override;
  // The count is in vectors, so v must hold 2 * count floats: 3 vectors mean 6 floats.
  void SetUniformVec2(int location, const float* v, int count) override { SetFloats(location, v, 2 * count); }
  void SetUniformVec3(int location, const float* v, int count) override { SetFloats(location, v, 3 * count); }
  void SetUniformVec4(int location, const float* v, int count) override { SetFloats(location, v, 4 * count); }
  // A matrix is 16 floats, stored in the order given.
  void SetUniformMat4(int location, const float* m, int count) override { SetFloats(location, m, 16 * count); }
  bool BindUniformBlock(GpuProgram program, const char* blockName, uint32_t bindingPoint) override;
  void BindUniformBuffer(uint32_t, GpuBuffer, size_t, size_t) override {}

  const GpuState& State() const override { return m_State; }
  void SetDepthTest(bool enable) override { m_State.depthTest = enable; }
  void SetDepthWrite(bool enable) override { m_State.depthWrite = enable; }
  void SetDepthFunc(GpuCompare func) override { m_State.depthFunc = func; }
  void SetBlend(bool enable) override { m_State.blend = enable; }
  void SetBlendFunc(GpuBlendFactor srcColor, GpuBlendFactor dstColor, GpuBlendFactor srcAlpha,
                    GpuBlendFactor dstAlpha) override;
  void SetBlendOp(GpuBlendOp color, GpuBlendOp alpha) override;
  void SetCull(GpuCullFace face) override { m_State.cull = face; }
  void SetFrontFace(GpuWinding winding) override { m_State.frontFace = winding; }
  void SetFillMode(GpuFillMode mode) override { m_State.fill = mode; }
  void SetScissorTest(bool enable) override { m_State.scissorTest = enable; }
  void SetScissorRect(const GpuRect& rect) override { m_State.scissor = rect; }
  void SetViewport(const GpuRect& rect, float depthNear, float depthFar) override;
  void SetStencilTest(bool enable) override { m_State.stencilTest = enable; }
  void SetColorMask(uint8_t mask) override { m_State.colorMask = mask; }
  void RestoreState() override {}

  void Clear(bool color, uint32_t argb, bool depth, float z, bool stencil, uint8_t s) override;
  void Draw(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count) override;
  void DrawInstanced(GpuVertexArray array, GpuPrimitive primitive, uint32_t first, uint32_t count,
                     uint32_t instances) override;
  void DrawIndexed(GpuVertexArray array, GpuPrimitive primitive, GpuIndexType type, uint32_t firstIndex,
                   uint32_t count, int32_t baseVertex) override;
  void Finish() override {}
  const GpuStats& Stats() const override { return m_Stats; }
  // Resets the counters only; textures, bindings and recorded draws stay.
  void ResetStats() override { m_Stats = {}; }

private:
  // CreateTexture keeps desc.levels equal to levels.size(), and the range checks of the other
  // methods test against desc.levels before they index.
  struct Texture {
    GpuTextureDesc desc;
    // One vector for each mip level, 4 bytes a pixel, with no padding between rows.
    std::vector<std::vector<uint8_t>> levels;
  };
  // Names and values are kept apart because the setters know only the location; UniformValue joins
  // the two again.
  struct Program {
    std::map<std::string, int> locations;
    std::map<int, std::vector<float>> values;
  };
  void SetFloats(int location, const float* v, int n);
  void Record(GpuPrimitive primitive, uint32_t count, uint32_t instances = 1);

  // One counter serves all kinds of object, so a texture and a buffer do not share an id. It
  // starts at 1.
  uint32_t m_NextId = 1;
  GpuCaps m_Caps;
  GpuState m_State;
  GpuStats m_Stats;
  int m_DefaultW = 800, m_DefaultH = 600;
  std::unordered_map<uint32_t, std::vector<uint8_t>> m_Buffers;
  std::unordered_map<uint32_t, Texture> m_Textures;
  // From framebuffer id to its colour texture; the pixels live in m_Textures.
  std::unordered_map<uint32_t, GpuTexture> m_Framebuffers;
  std::unordered_map<uint32_t, Program> m_Programs;
  std::map<int, GpuSamplerState> m_Samplers;
  // From unit to texture. DestroyTexture empties entries but does not remove them.
  std::map<int, GpuTexture> m_Bound;
  // Sampler returns a reference, so units that were never set need an object that outlives the
  // call.
  GpuSamplerState m_DefaultSampler;
  GpuFramebuffer m_Framebuffer;
  GpuProgram m_Program;
  std::vector<DrawRecord> m_Draws;
};

}  // namespace platform
