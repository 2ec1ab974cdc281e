/*
 * Implements the device on plain maps from ids to byte vectors and handles. Create calls check
 * their input, take the next id and store the object; later calls look it up and answer an unknown
 * id with false, an empty handle or no effect. Binding calls and state setters only change what is
 * current, and Record copies that into the draw list. Pixels change through UpdateTexture and
 * Clear alone, since draws touch none.
 */
#include "platform/null_gpu_device.h"

#include <algorithm>
#include <cstring>

namespace platform {

NullGpuDevice::NullGpuDevice() {
  m_Caps.vendor = "Null";
  m_Caps.renderer = "Null device";
  m_Caps.version = "3.3";
  m_Caps.glslVersion = "3.30";
  m_Caps.maxTextureSize = 8192;
  m_Caps.maxTextureUnits = 16;
  m_Caps.maxAnisotropy = 16;
  m_Caps.maxSamples = 8;
  m_Caps.sampleCounts = {2, 4, 8};
  // The default size is already set by the member initialisers, so the first viewport is 800 by
  // 600.
  m_State.viewport = {0, 0, m_DefaultW, m_DefaultH};
}

// Goes from program id to name to location to values. The result is null if any step fails, also
// when a location was asked for but never set. The pointer holds until the program is destroyed; a
// later set changes the vector behind it.
const std::vector<float>* NullGpuDevice::UniformValue(GpuProgram program, const std::string& name) const {
  auto p = m_Programs.find(program.id);
  if (p == m_Programs.end()) return nullptr;
  auto l = p->second.locations.find(name);
  if (l == p->second.locations.end()) return nullptr;
  auto v = p->second.values.find(l->second);
  return v == p->second.values.end() ? nullptr : &v->second;
}

GpuTexture NullGpuDevice::FramebufferColor(GpuFramebuffer fb) const {
  auto it = m_Framebuffers.find(fb.id);
  return it == m_Framebuffers.end() ? GpuTexture{} : it->second;
}

GpuTexture NullGpuDevice::BoundTexture(int unit) const {
  auto it = m_Bound.find(unit);
  return it == m_Bound.end() ? GpuTexture{} : it->second;
}

GpuBuffer NullGpuDevice::CreateBuffer(GpuBufferKind, size_t bytes, const void* data, GpuBufferUsage) {
  uint32_t id = m_NextId++;
  auto& b = m_Buffers[id];
  // Zero-filled first, so a null data pointer still gives a buffer of the full size.
  b.assign(bytes, 0);
  if (data && bytes) std::memcpy(b.data(), data, bytes);
  return GpuBuffer{id};
}

bool NullGpuDevice::UpdateBuffer(GpuBuffer buffer, size_t offset, size_t bytes, const void* data) {
  auto it = m_Buffers.find(buffer.id);
  // Subtracting avoids the wrap that offset + bytes could have, and the test before it keeps the
  // difference from going below zero. With 16 bytes and offset 12, 4 bytes pass and 5 fail.
  if (it == m_Buffers.end() || offset > it->second.size() || bytes > it->second.size() - offset) return false;
  if (bytes) std::memcpy(it->second.data() + offset, data, bytes);
  return true;
}

bool NullGpuDevice::SetBufferData(GpuBuffer buffer, size_t bytes, const void* data) {
  auto it = m_Buffers.find(buffer.id);
  if (it == m_Buffers.end()) return false;
  // The size is replaced along with the contents, while the id stays the same.
  it->second.assign(bytes, 0);
  if (data && bytes) std::memcpy(it->second.data(), data, bytes);
  return true;
}

size_t NullGpuDevice::BufferSize(GpuBuffer buffer) const {
  auto it = m_Buffers.find(buffer.id);
  return it == m_Buffers.end() ? 0 : it->second.size();
}

GpuVertexArray NullGpuDevice::CreateVertexArray(const std::vector<GpuVertexStream>& streams, GpuBuffer indices) {
  for (const auto& s : streams)
    if (!m_Buffers.count(s.buffer.id)) return {};
  if (indices && !m_Buffers.count(indices.id)) return {};
  // The buffers were only checked for existence; the array gets an id but no stored record.
  return GpuVertexArray{m_NextId++};
}

GpuTexture NullGpuDevice::CreateTexture(const GpuTextureDesc& desc) {
  if (desc.width <= 0 || desc.height <= 0 || desc.width > m_Caps.maxTextureSize ||
      desc.height > m_Caps.maxTextureSize)
    return {};
  // Counts the halvings down to 1x1: for 8x4 the shifts give 4, 2, 1 and then 0, so maxLevels ends
  // at 4.
  int maxLevels = 1;
  while ((std::max(desc.width, desc.height) >> maxLevels) > 0) ++maxLevels;
  Texture t;
  t.desc = desc;
  // At least one level exists whatever was asked for; Clear and ReadPixels rely on levels[0].
  t.desc.levels = std::clamp(desc.levels, 1, maxLevels);
  // Each side stops at 1 when halved, so level 2 of an 8x2 texture is 2x1 and takes 8 bytes.
  for (int l = 0; l < t.desc.levels; ++l)
    t.levels.emplace_back(size_t(std::max(1, desc.width >> l)) * std::max(1, desc.height >> l) * 4, 0);
  uint32_t id = m_NextId++;
  m_Textures[id] = std::move(t);
  return GpuTexture{id};
}

bool NullGpuDevice::UpdateTexture(GpuTexture texture, int level, int x, int y, int width, int height,
                                  const void* rgba) {
  auto it = m_Textures.find(texture.id);
  if (it == m_Textures.end() || level < 0 || level >= it->second.desc.levels || !rgba) return false;
  int lw = std::max(1, it->second.desc.width >> level), lh = std::max(1, it->second.desc.height >> level);
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > lw || y + height > lh) return false;
  auto& dst = it->second.levels[size_t(level)];
  const uint8_t* src = static_cast<const uint8_t*>(rgba);
  // Source rows are packed at the width of the rectangle, destination rows at the width of the
  // level. On a level 8 wide, x = 2 and y = 1 put the first row at byte (8 + 2) * 4 = 40.
  for (int r = 0; r < height; ++r)
    std::memcpy(&dst[(size_t(y + r) * lw + x) * 4], src + size_t(r) * width * 4, size_t(width) * 4);
  ++m_Stats.textureUploads;
  return true;
}

bool NullGpuDevice::ReadTexture(GpuTexture texture, int level, std::vector<uint8_t>& rgba) {
  auto it = m_Textures.find(texture.id);
  if (it == m_Textures.end() || level < 0 || level >= it->second.desc.levels) return false;
  rgba = it->second.levels[size_t(level)];
  return true;
}

GpuTextureDesc NullGpuDevice::TextureDesc(GpuTexture texture) const {
  auto it = m_Textures.find(texture.id);
  return it == m_Textures.end() ? GpuTextureDesc{} : it->second.desc;
}

void NullGpuDevice::DestroyTexture(GpuTexture texture) {
  m_Textures.erase(texture.id);
  // Units that still hold the texture are emptied, so BoundTexture does not report a destroyed
  // one.
  for (auto& [unit, t] : m_Bound)
    if (t == texture) t = {};
}

void NullGpuDevice::BindTexture(int unit, GpuTexture texture) {
  // An unknown texture unbinds the unit instead of leaving the former one in place.
  m_Bound[unit] = m_Textures.count(texture.id) ? texture : GpuTexture{};
}

void NullGpuDevice::SetSampler(int unit, const GpuSamplerState& sampler) { m_Samplers[unit] = sampler; }

const GpuSamplerState& NullGpuDevice::Sampler(int unit) const {
  auto it = m_Samplers.find(unit);
  return it == m_Samplers.end() ? m_DefaultSampler : it->second;
}

GpuFramebuffer NullGpuDevice::CreateFramebuffer(GpuTexture color, bool) {
  if (!m_Textures.count(color.id)) return {};
  uint32_t id = m_NextId++;
  m_Framebuffers[id] = color;
  return GpuFramebuffer{id};
}

void NullGpuDevice::DestroyFramebuffer(GpuFramebuffer framebuffer) {
  // Destroying the current target makes the default framebuffer current again.
  if (m_Framebuffer == framebuffer) m_Framebuffer = {};
  m_Framebuffers.erase(framebuffer.id);
}

void NullGpuDevice::BindFramebuffer(GpuFramebuffer framebuffer) {
  m_Framebuffer = m_Framebuffers.count(framebuffer.id) ? framebuffer : GpuFramebuffer{};
}

int NullGpuDevice::TargetWidth() const {
  auto it = m_Framebuffers.find(m_Framebuffer.id);
  // A current handle without an entry in the map stands for the default framebuffer.
  return it == m_Framebuffers.end() ? m_DefaultW : TextureDesc(it->second).width;
}

int NullGpuDevice::TargetHeight() const {
  auto it = m_Framebuffers.find(m_Framebuffer.id);
  return it == m_Framebuffers.end() ? m_DefaultH : TextureDesc(it->second).height;
}

bool NullGpuDevice::ReadPixels(const GpuRect& rect, std::vector<uint8_t>& rgba) {
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.width > TargetWidth() ||
      rect.y + rect.height > TargetHeight())
    return false;
  rgba.assign(size_t(rect.width) * rect.height * 4, 0);
  auto fb = m_Framebuffers.find(m_Framebuffer.id);
  // The default framebuffer stores no pixels, so a read inside its bounds succeeds and returns
  // zeros.
  if (fb == m_Framebuffers.end()) return true;
  const auto& t = m_Textures[fb->second.id];
  for (int r = 0; r < rect.height; ++r)
    std::memcpy(&rgba[size_t(r) * rect.width * 4], &t.levels[0][(size_t(rect.y + r) * t.desc.width + rect.x) * 4],
                size_t(rect.width) * 4);
  return true;
}

GpuProgram NullGpuDevice::CreateProgram(const GpuProgramSource& source, std::string* log) {
  // Cleared first, so the log holds nothing from an earlier compile.
  if (log) log->clear();
  if (compiler && !compiler(source, log)) return {};
  uint32_t id = m_NextId++;
  m_Programs[id];
  return GpuProgram{id};
}

int NullGpuDevice::UniformLocation(GpuProgram program, const char* name) {
  auto it = m_Programs.find(program.id);
  if (it == m_Programs.end()) return -1;
  auto& locs = it->second.locations;
  auto l = locs.find(name);
  if (l != locs.end()) return l->second;
  // The size before the insert is the next free number: the first name gets 0, the second 1. Any
  // name gets a location, so -1 means an unknown program, not an unused uniform.
  int loc = int(locs.size());
  locs[name] = loc;
  return loc;
}

// Writes to the program in use, so UseProgram must come first; a negative location is ignored. The
// new values replace the old ones, their count included.
void NullGpuDevice::SetFloats(int location, const float* v, int n) {
  auto it = m_Programs.find(m_Program.id);
  if (location < 0 || it == m_Programs.end()) return;
  it->second.values[location].assign(v, v + n);
}

void NullGpuDevice::SetUniformInt(int location, int value) {
  // Integers are kept as floats, which is exact up to 16777216 in magnitude.
  float f = float(value);
  SetFloats(location, &f, 1);
}

void NullGpuDevice::SetUniformFloat(int location, float value) { SetFloats(location, &value, 1); }

bool NullGpuDevice::BindUniformBlock(GpuProgram program, const char*, uint32_t) {
  return m_Programs.count(program.id) != 0;
}

void NullGpuDevice::SetBlendFunc(GpuBlendFactor srcColor, GpuBlendFactor dstColor, GpuBlendFactor srcAlpha,
                                 GpuBlendFactor dstAlpha) {
  m_State.srcColor = srcColor;
  m_State.dstColor = dstColor;
  m_State.srcAlpha = srcAlpha;
  m_State.dstAlpha = dstAlpha;
}

void NullGpuDevice::SetBlendOp(GpuBlendOp color, GpuBlendOp alpha) {
  m_State.blendOp = color;
  m_State.blendOpAlpha = alpha;
}

void NullGpuDevice::SetViewport(const GpuRect& rect, float depthNear, float depthFar) {
  m_State.viewport = rect;
  m_State.depthNear = depthNear;
  m_State.depthFar = depthFar;
}

void NullGpuDevice::Clear(bool color, uint32_t argb, bool, float, bool, uint8_t) {
  auto fb = m_Framebuffers.find(m_Framebuffer.id);
  if (!color || fb == m_Framebuffers.end()) return;
  auto& px = m_Textures[fb->second.id].levels[0];
  // Turns the packed ARGB value into RGBA byte order: 0x80FF4020 becomes FF 40 20 80. Only level 0
  // of the target is filled.
  uint8_t c[4] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
  for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], c, 4);
}

void NullGpuDevice::Record(GpuPrimitive primitive, uint32_t count, uint32_t instances) {
  // The values go in by position and must follow the field order of DrawRecord. The state is
  // copied, so later setter calls leave earlier records alone.
  m_Draws.push_back({m_Program, BoundTexture(0), m_Framebuffer, primitive, count, m_State, instances});
  ++m_Stats.drawCalls;
}

void NullGpuDevice::Draw(GpuVertexArray, GpuPrimitive primitive, uint32_t, uint32_t count) { Record(primitive, count); }

void NullGpuDevice::DrawInstanced(GpuVertexArray, GpuPrimitive primitive, uint32_t, uint32_t count,
                                  uint32_t instances) {
  // With no vertices or no instances nothing is recorded or counted, whereas Draw and DrawIndexed
  // record a zero count too.
  if (count && instances) Record(primitive, count, instances);
}

void NullGpuDevice::DrawIndexed(GpuVertexArray, GpuPrimitive primitive, GpuIndexType, uint32_t, uint32_t count,
                                int32_t) {
  Record(primitive, count);
}

}  // namespace platform
