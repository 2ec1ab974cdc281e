#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_math.h"
#include "platform/gpu_device.h"

class TG2Graphics;

// A 2D vertex in pixels of the current target, x right and y down. Colour bytes are
// red, green, blue, alpha in memory.
struct TG2Vertex2D {
  float x = 0, y = 0;
  uint32_t rgba = 0xFFFFFFFFu;
  float u = 0, v = 0;
};

// Vertex colour bytes for a TG2Color (0xAARRGGBB).
constexpr uint32_t G2ColorToRGBA(TG2Color c) {
  return uint32_t(c.r()) | uint32_t(c.g()) << 8 | uint32_t(c.b()) << 16 | uint32_t(c.a()) << 24;
}

// Collects screen-space quads that share one texture and draws them with one call. The
// vertex and index buffers grow when a batch needs more than they hold. Pixel (x, y)
// covers x..x+1, so a quad from X to X + W covers exactly W pixels and texels map one to
// one (no half-pixel shift as under the old pixel-centre rule).
class TG2Batch2D {
public:
  TG2Batch2D() = default;
  ~TG2Batch2D();
  TG2Batch2D(const TG2Batch2D&) = delete;
  TG2Batch2D& operator=(const TG2Batch2D&) = delete;

  bool Create(TG2Graphics* gfx, std::string* error = nullptr);
  void Destroy();
  bool Ready() const { return bool(m_Program); }

  // Corners top-left, top-right, bottom-left, bottom-right. An empty texture draws the
  // vertex colours alone. A different texture than the pending one flushes first.
  void AddQuads(platform::GpuTexture texture, const TG2Vertex2D* corners, size_t quadCount);
  void AddQuad(platform::GpuTexture texture, const TG2Vertex2D corners[4]) { AddQuads(texture, corners, 1); }
  // Draws what is pending (one draw call) and empties the batch.
  void Flush();

  size_t PendingQuads() const { return m_Vertices.size() / 4; }
  uint64_t DrawCalls() const { return m_DrawCalls; }

private:
  bool EnsureIndices(size_t quads);
  // Asked afresh each time: the graphics engine may have let its device go before us.
  platform::GpuDevice* Device() const;

  TG2Graphics* m_Gfx = nullptr;
  platform::GpuProgram m_Program;
  platform::GpuBuffer m_VB, m_IB;
  platform::GpuVertexArray m_VAO;
  size_t m_IndexQuads = 0;
  int m_LocViewport = -1, m_LocTextured = -1, m_LocTexture = -1;
  platform::GpuTexture m_Texture;
  std::vector<TG2Vertex2D> m_Vertices;
  uint64_t m_DrawCalls = 0;
};
