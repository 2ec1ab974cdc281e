#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_geometry.h"
#include "platform/gpu_device.h"

// The GPU side of a mesh: per geom one vertex and index buffer with one index range per
// material slot, in the layout of TG2MeshGeometry. Shared by every instance of the mesh;
// the mesh outlives its instances.
class TG2MeshGpu {
public:
  struct Geom {
    platform::GpuBuffer Vertices, Indices;
    platform::GpuVertexArray Array;
    platform::GpuIndexType IndexType = platform::GpuIndexType::U16;
    bool Skinned = false;
    uint16_t MaxWeights = 0;
    std::vector<TG2MeshGeometry::TSubset> Subsets;
    // The built vertices and indices of a static geom, kept so level geometry can be
    // merged into batches; null for skinned geoms, which only draw per instance.
    std::shared_ptr<const TG2MeshGeometry> Static;
  };

  TG2MeshGpu() = default;
  ~TG2MeshGpu() { Release(); }
  TG2MeshGpu(const TG2MeshGpu&) = delete;
  TG2MeshGpu& operator=(const TG2MeshGpu&) = delete;

  // Builds every geom of `data` on `device`. False when the device refused a buffer; what
  // was made is kept (a geom without buffers draws nothing).
  bool Create(platform::GpuDevice& device, const TG2MeshData& data);
  void Release();

  const std::vector<Geom>& Geoms() const { return m_Geoms; }

private:
  platform::GpuDevice* m_Device = nullptr;
  std::vector<Geom> m_Geoms;
};
