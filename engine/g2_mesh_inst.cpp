/*
 * Keeps the pose of one mesh instance and derives from it what drawing and bounds need. Binding a
 * rig sizes the per-node, per-geom and per-material arrays to match it, and the other methods
 * index them without further checks. Frame setters write only TransformCur; ComputeTransforms
 * turns that into TransformRen and then into bone matrices, which GeomBox reads. With
 * AutoComputeTransforms off, the caller has to run ComputeTransforms after posing, or boxes and
 * bones stay at the previous pose.
 */
#include "engine/g2_mesh_inst.h"

#include <cmath>

#include "engine/g2_mesh.h"
#include "engine/g2_mesh_renderer.h"

void TG2MeshInst::SetMesh(const TG2Mesh* mesh) {
  if (mesh == m_Mesh && mesh) return;
  // Set before SetRig, which drops the mesh if its rig is not the one being bound. A null mesh
  // passes a null rig and so empties the instance.
  m_Mesh = mesh;
  SetRig(mesh ? mesh->Rig() : nullptr);
}

void TG2MeshInst::SetRig(std::shared_ptr<const TG2MeshRig> rig) {
  if (rig == m_Rig) return;
  // A bare rig is not a mesh resource; the mesh's own rig keeps the binding.
  if (m_Mesh && m_Mesh->Rig() != rig) m_Mesh = nullptr;
  m_Rig = std::move(rig);
  NodeTransforms.clear();
  GeomProperties.clear();
  Materials.clear();
  m_RootNodes.clear();
  m_SkinTransforms.clear();
  if (!m_Rig) return;
  NodeTransforms.resize(m_Rig->Nodes.size());
  for (size_t i = 0; i < m_Rig->Nodes.size(); ++i) {
    const auto& n = m_Rig->Nodes[i];
    NodeTransforms[i].TransformDef = n.Transform;
    NodeTransforms[i].TransformCur = n.Transform;
    NodeTransforms[i].TransformRen = TG2Mat();
    if (n.OwnerID < 0) m_RootNodes.push_back(static_cast<int32_t>(i));
  }
  for (const auto& m : m_Rig->Materials) Materials.push_back({m.Name, m.TwoSided});
  GeomProperties.resize(m_Rig->Geoms.size());
  m_SkinTransforms.resize(m_Rig->Geoms.size());
  for (size_t g = 0; g < m_Rig->Geoms.size(); ++g) {
    GeomProperties[g].Visible = m_Rig->Geoms[g].Visible;
    if (m_Rig->Geoms[g].Skinned) m_SkinTransforms[g].resize(m_Rig->Geoms[g].Bones.size());
  }
  ComputeTransforms();
}

bool TG2MeshInst::WrapFrame(float frame, uint32_t frameCount, uint32_t& k0, uint32_t& k1, float& t) {
  if (frameCount == 0 || !std::isfinite(frame)) return false;
  double f = frame;
  const double count = frameCount;
  if (f < 0) {
    // -1.25 on ten frames is 8.75: count - (whole part mod count) + the (negative) fraction.
    const double whole = std::trunc(-f);
    f = count - std::fmod(whole, count) + (f + whole);
  }
  // Taken again because the negative branch can yield count itself: -10 on ten frames becomes 10,
  // and the modulo below brings it to key 0. Frame 9.5 gives keys 9 and 0 with t = 0.5.
  const double whole = std::trunc(f);
  k0 = static_cast<uint32_t>(std::fmod(whole, count));
  k1 = (k0 + 1) % frameCount;
  t = static_cast<float>(f - whole);
  return true;
}

void TG2MeshInst::FrameSet(const std::string& animName, float frame) {
  if (!m_Rig) return;
  const int32_t a = m_Rig->AnimIndex(animName);
  if (a < 0) return;
  const TG2MeshData::TAnim& anim = m_Rig->Anims[static_cast<size_t>(a)];
  uint32_t k0 = 0, k1 = 0;
  float t = 0;
  if (!WrapFrame(frame, anim.FrameCount, k0, k1, t)) return;
  // Only nodes with a track are written; the others keep their TransformCur from the previous
  // pose. Scaling, rotation and translation are blended separately and then composed, since
  // blending whole matrices would distort rotations.
  for (const auto& track : anim.Nodes) {
    const auto& a0 = track.Frames[k0];
    const auto& a1 = track.Frames[k1];
    NodeTransforms[static_cast<size_t>(track.NodeID)].TransformCur =
        G2MatCompose(G2Vec3Lerp(a0.Scaling, a1.Scaling, t), G2QuatSlerp(a0.Rotation, a1.Rotation, t),
                     G2Vec3Lerp(a0.Translation, a1.Translation, t));
  }
  if (AutoComputeTransforms) ComputeTransforms();
}

void TG2MeshInst::FrameSetFast(const std::string& animName, int32_t frame) {
  if (!m_Rig) return;
  const int32_t a = m_Rig->AnimIndex(animName);
  if (a < 0) return;
  const TG2MeshData::TAnim& anim = m_Rig->Anims[static_cast<size_t>(a)];
  if (anim.FrameCount == 0) return;
  const int64_t count = anim.FrameCount;
  // The remainder keeps the sign of the frame, so count is added before the second modulo: -3 on
  // ten frames gives -3, then 7. The 64-bit type keeps the sum from overflowing.
  const auto k = static_cast<size_t>(((static_cast<int64_t>(frame) % count) + count) % count);
  for (const auto& track : anim.Nodes) {
    const auto& key = track.Frames[k];
    NodeTransforms[static_cast<size_t>(track.NodeID)].TransformCur =
        G2MatCompose(key.Scaling, key.Rotation, key.Translation);
  }
  if (AutoComputeTransforms) ComputeTransforms();
}

void TG2MeshInst::ComposeFrom(int32_t node, const TG2Mat* parent, int depth) {
  // A cycle in a damaged node table would recurse for ever; no real model is this deep.
  if (depth > 512) return;
  NodeTransform& nt = NodeTransforms[static_cast<size_t>(node)];
  // The local transform comes first and the parent's second, the same order as in
  // TG2Mesh::LoadData. The parent must be finished before its children, which read its
  // TransformRen through the pointer passed down.
  nt.TransformRen = parent ? nt.TransformCur * *parent : nt.TransformCur;
  for (int32_t child : m_Rig->Nodes[static_cast<size_t>(node)].SlaveID) ComposeFrom(child, &nt.TransformRen, depth + 1);
}

void TG2MeshInst::ComputeTransforms() {
  if (!m_Rig) return;
  for (int32_t root : m_RootNodes) ComposeFrom(root, nullptr, 0);
  ComputeSkinTransforms();
}

// Reads TransformRen, so it has to follow the composing of the nodes. A bone without a node uses
// its bind matrix alone.
void TG2MeshInst::ComputeSkinTransforms() {
  if (!m_Rig) return;
  for (size_t g = 0; g < m_Rig->Geoms.size(); ++g) {
    const auto& geom = m_Rig->Geoms[g];
    if (!geom.Skinned) continue;
    for (size_t j = 0; j < geom.Bones.size(); ++j) {
      const auto& bone = geom.Bones[j];
      m_SkinTransforms[g][j] =
          bone.NodeID >= 0 ? bone.Bind * NodeTransforms[static_cast<size_t>(bone.NodeID)].TransformRen : bone.Bind;
    }
  }
}

TG2AABox TG2MeshInst::GeomBox(size_t g) const {
  const auto& geom = m_Rig->Geoms[g];
  if (geom.Skinned) {
    TG2AABox box;
    // Bones that move no vertices are left out, as their boxes would say nothing about the geom.
    // If that leaves no box at all, the geom's own box placed by its node is used.
    for (size_t j = 0; j < geom.Bones.size(); ++j)
      if (geom.Bones[j].VCount > 0) box.Add(geom.Bones[j].BBox.Transformed(m_SkinTransforms[g][j]));
    if (!box.Empty) return box;
  }
  const TG2Mat node = geom.NodeID >= 0 ? NodeTransforms[static_cast<size_t>(geom.NodeID)].TransformRen : TG2Mat();
  return geom.BBox.Transformed(node);
}

TG2AABox TG2MeshInst::BBox() const {
  TG2AABox box;
  if (!m_Rig) return box;
  for (size_t g = 0; g < m_Rig->Geoms.size(); ++g) box.Add(GeomBox(g));
  return box;
}

void TG2MeshInst::Render(TG2MeshRenderer& renderer, const TG2MeshGpu& gpu, const TG2Transforms& xf,
                         const TG2Lights& lights) const {
  renderer.Draw(*this, gpu, xf, lights);
}

void TG2MeshInst::Render(TG2MeshRenderer& renderer, const TG2Transforms& xf, const TG2Lights& lights) const {
  if (m_Mesh) renderer.Draw(*this, m_Mesh->Gpu(), xf, lights);
}
