#include "engine/g2_mesh.h"

#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"

TG2Result TG2Mesh::LoadData(const TG2MeshData& data) {
  platform::GpuDevice* device = nullptr;
  if (m_Core && m_Core->Graphics()) device = m_Core->Graphics()->Device();
  return LoadData(data, device);
}

TG2Result TG2Mesh::LoadData(const TG2MeshData& data, platform::GpuDevice* device) {
  auto rig = std::make_shared<TG2MeshRig>(TG2MeshRig::FromData(data));

  m_Materials.clear();
  for (const auto& m : data.Materials)
    m_Materials.push_back(m.Channels.empty() ? TG2MeshData::TMaterialChannel() : m.Channels[0]);

  const int32_t nodes = int32_t(rig->Nodes.size());
  m_Ragdolls.clear();
  for (const auto& r : data.RagDolls)
    if (r.NodeID >= 0 && r.NodeID < nodes) m_Ragdolls.push_back(r);

  // Rest pose of every node in mesh space; a chain of parents is followed at most once
  // round the node list, so a damaged tree with a cycle cannot hang the load.
  std::vector<TG2Mat> composed(rig->Nodes.size());
  for (size_t i = 0; i < rig->Nodes.size(); ++i) {
    TG2Mat m = rig->Nodes[i].Transform;
    int32_t p = rig->Nodes[i].OwnerID;
    for (int32_t steps = 0; p >= 0 && p < nodes && steps < nodes; ++steps) {
      m = m * rig->Nodes[size_t(p)].Transform;
      p = rig->Nodes[size_t(p)].OwnerID;
    }
    composed[i] = m;
  }
  m_BBox = TG2AABox();
  for (const auto& g : rig->Geoms)
    m_BBox.Add(g.NodeID >= 0 && !g.Skinned ? g.BBox.Transformed(composed[size_t(g.NodeID)]) : g.BBox);

  m_Rig = std::move(rig);
  m_Gpu.Release();
  if (device && !m_Gpu.Create(*device, data)) return grFail;
  return grOk;
}

int32_t TG2Mesh::NodeIndex(const std::string& nodeName) const {
  for (size_t i = 0; i < m_Rig->Nodes.size(); ++i)
    if (m_Rig->Nodes[i].Name == nodeName) return int32_t(i);
  return -1;
}

int32_t TG2Mesh::GeomIndex(const std::string& nodeName) const {
  for (size_t i = 0; i < m_Rig->Geoms.size(); ++i) {
    int32_t n = m_Rig->Geoms[i].NodeID;
    if (n >= 0 && m_Rig->Nodes[size_t(n)].Name == nodeName) return int32_t(i);
  }
  return -1;
}

int32_t TG2Mesh::AnimIndex(const std::string& animName) const { return m_Rig->AnimIndex(animName); }

int32_t TG2Mesh::RagdollIndex(const std::string& nodeName) const {
  for (size_t i = 0; i < m_Ragdolls.size(); ++i)
    if (m_Rig->Nodes[size_t(m_Ragdolls[i].NodeID)].Name == nodeName) return int32_t(i);
  return -1;
}

// Instances made here draw with the mesh's GPU buffers, not only pose its rig.
std::unique_ptr<TG2MeshInst> TG2Mesh::InstanceCreate() const { return std::make_unique<TG2MeshInst>(this); }
