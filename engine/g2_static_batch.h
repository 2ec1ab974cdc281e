#pragma once
#include <cstdint>
#include <vector>

#include "engine/g2_math.h"
#include "engine/g2_mesh_rig.h"
#include "platform/gpu_device.h"

class TG2MeshInst;
class TG2Texture2DBase;

// Static geometry of many mesh instances merged into one vertex and index buffer per
// material, so a whole patch of level draws with a handful of calls instead of one per
// tile (a draw call costs microseconds of driver time on a software renderer). Vertices
// are stored in world space; the renderer draws them with the view and projection only.
// Skinned geoms cannot be merged and stay with their instances.
class TG2StaticBatch {
public:
  struct Material {
    TG2Texture2DBase* Diffuse = nullptr;
    TG2Texture2DBase* Specular = nullptr;
    TG2Texture2DBase* Normals = nullptr;
    bool TwoSided = false;
    // Buckets draw in ascending order: near geometry first, so the depth test spares the
    // shading of what it hides.
    int Order = 0;
    // Triangles facing the viewer; they draw before the rest of the same order.
    bool Facing = false;
    bool operator==(const Material&) const = default;
  };
  struct Bucket {
    Material Mat;
    std::vector<float> Vertices;  // TG2MeshGeometry's static layout
    std::vector<uint32_t> Indices;
    platform::GpuBuffer VB, IB;
    platform::GpuVertexArray Array;
    uint32_t IndexCount = 0;  // of the uploaded buffers
  };

  TG2StaticBatch() = default;
  ~TG2StaticBatch() { Release(); }
  TG2StaticBatch(const TG2StaticBatch&) = delete;
  TG2StaticBatch& operator=(const TG2StaticBatch&) = delete;

  // Forgets the vertices gathered so far (uploaded buffers stay until the next Upload).
  void Clear();
  // Appends the visible static geoms of `inst` (posed as it is) placed by `world`, with
  // the instance's textures. False when some geom was skinned or had no kept vertices and
  // was left out: such a mesh must be drawn per instance.
  // With `toViewer` (unit length), the triangles whose normals point that way (within
  // about 45 degrees) go into buckets of their own that draw before the rest of the same
  // order: in a side view the fronts of the blocks hide their neighbours' sides, and when
  // the fronts are in the depth buffer first, the hidden sides are never shaded.
  bool Add(const TG2MeshInst& inst, const TG2Mat& world, int order = 0, const TG2Vec3* toViewer = nullptr);
  // Replaces the GPU buffers with what was gathered and drops the CPU copy. False when
  // the device refused a buffer (that bucket then draws nothing).
  bool Upload(platform::GpuDevice& device);
  // Frees the GPU buffers.
  void Release();
  // The device is gone: drop the handles without calling it.
  void Forget();

  const std::vector<Bucket>& Buckets() const { return m_Buckets; }
  // World-space box of everything added since the last Clear.
  const TG2AABox& Box() const { return m_Box; }
  bool Empty() const { return m_Buckets.empty(); }

private:
  // Index of the bucket of `m`, made when missing.
  size_t BucketFor(const Material& m);

  platform::GpuDevice* m_Device = nullptr;
  std::vector<Bucket> m_Buckets;
  TG2AABox m_Box;
};
