#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_rig.h"
#include "engine/g2_res.h"

class TG2MeshInst;

// A mesh resource: filled once from loader data, then shared read-only by its instances.
// The node tree, geom boxes, bones and animations live in the rig the instances pose; the
// vertex and index buffers, one set per geom, in the GPU part the renderer draws.
class TG2Mesh : public TG2Res {
public:
  TG2Mesh() = default;
  ~TG2Mesh() override = default;

  // Builds the rig, the materials (each from the first channel of the data's material) and,
  // when a device is given, the GPU buffers. Ids and indices out of range are dropped rather
  // than trusted. grFail only when the device refused a buffer; empty data gives an empty
  // mesh.
  TG2Result LoadData(const TG2MeshData& data, platform::GpuDevice* device);
  // The same on the device of the core's graphics engine, if any.
  TG2Result LoadData(const TG2MeshData& data);

  const std::shared_ptr<const TG2MeshRig>& Rig() const { return m_Rig; }
  const TG2MeshGpu& Gpu() const { return m_Gpu; }

  uint32_t NodeCount() const { return uint32_t(m_Rig->Nodes.size()); }
  uint32_t GeomCount() const { return uint32_t(m_Rig->Geoms.size()); }
  uint32_t AnimCount() const { return uint32_t(m_Rig->Anims.size()); }
  uint32_t MaterialCount() const { return uint32_t(m_Materials.size()); }
  uint32_t RagdollCount() const { return uint32_t(m_Ragdolls.size()); }

  const std::vector<TG2MeshData::TMaterialChannel>& Materials() const { return m_Materials; }
  // Replaces one material after loading (the game whitens a mesh's first material);
  // an index out of range is ignored.
  void SetMaterial(uint32_t index, const TG2MeshData::TMaterialChannel& material) {
    if (index < m_Materials.size()) m_Materials[index] = material;
  }
  const std::vector<TG2MeshData::TRagdoll>& Ragdolls() const { return m_Ragdolls; }
  // The box of the whole mesh in its rest pose, in mesh space.
  const TG2AABox& BBox() const { return m_BBox; }

  // Index of the first entry whose name equals the argument exactly (case matters), or -1.
  int32_t NodeIndex(const std::string& nodeName) const;
  int32_t GeomIndex(const std::string& nodeName) const;  // the first geom placed by that node
  int32_t AnimIndex(const std::string& animName) const;
  int32_t RagdollIndex(const std::string& nodeName) const;

  // A new instance posing this mesh; the mesh must outlive it.
  std::unique_ptr<TG2MeshInst> InstanceCreate() const;

private:
  std::shared_ptr<const TG2MeshRig> m_Rig = std::make_shared<TG2MeshRig>();
  TG2MeshGpu m_Gpu;
  std::vector<TG2MeshData::TMaterialChannel> m_Materials;
  std::vector<TG2MeshData::TRagdoll> m_Ragdolls;
  TG2AABox m_BBox;
};
