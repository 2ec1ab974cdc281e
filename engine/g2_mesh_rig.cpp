/*
 * Turns loaded mesh data into the tables that posing works from, with the box arithmetic they
 * need. FromData copies the nodes and links parents to children, then builds the geoms, whose
 * boxes grow vertex by vertex, and last the materials and filtered animations. Nodes, geoms, bones
 * and materials keep their source order, so an index into the source tables also fits the rig.
 */
#include "engine/g2_mesh_rig.h"

#include <algorithm>

void TG2AABox::Add(TG2Vec3 p) {
  if (Empty) {
    Min = Max = p;
    Empty = false;
    return;
  }
  Min = G2Vec3Min(Min, p);
  Max = G2Vec3Max(Max, p);
}

void TG2AABox::Add(const TG2AABox& b) {
  // An empty box still holds zero corners, which would pull the origin into this one.
  if (b.Empty) return;
  Add(b.Min);
  Add(b.Max);
}

TG2AABox TG2AABox::Transformed(const TG2Mat& m) const {
  TG2AABox out;
  if (Empty) return out;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: i = 5 (binary 101) takes Max.x, Min.y, Max.z.
    TG2Vec3 c{(i & 1) ? Max.x : Min.x, (i & 2) ? Max.y : Min.y, (i & 4) ? Max.z : Min.z};
    out.Add(G2Vec3TransformCoord(c, m));
  }
  return out;
}

int32_t TG2MeshRig::AnimIndex(const std::string& name) const {
  for (size_t i = 0; i < Anims.size(); ++i)
    if (Anims[i].Name == name) return static_cast<int32_t>(i);
  return -1;
}

TG2MeshRig TG2MeshRig::FromData(const TG2MeshData& data) {
  TG2MeshRig rig;
  const int32_t nodeCount = static_cast<int32_t>(data.Nodes.size());
  auto validNode = [&](int32_t id) { return id >= 0 && id < nodeCount; };

  rig.Nodes.resize(data.Nodes.size());
  for (size_t i = 0; i < data.Nodes.size(); ++i) {
    rig.Nodes[i].OwnerID = data.Nodes[i].OwnerID;
    rig.Nodes[i].Name = data.Nodes[i].Name;
    rig.Nodes[i].Transform = data.Nodes[i].Transform;
  }
  // A second pass, since an owner may come later in the table than its child.
  for (size_t i = 0; i < rig.Nodes.size(); ++i) {
    int32_t owner = rig.Nodes[i].OwnerID;
    // A node that names itself or a missing parent is treated as a root.
    if (!validNode(owner) || owner == static_cast<int32_t>(i)) {
      rig.Nodes[i].OwnerID = -1;
      continue;
    }
    rig.Nodes[static_cast<size_t>(owner)].SlaveID.push_back(static_cast<int32_t>(i));
  }

  rig.Geoms.resize(data.Geoms.size());
  for (size_t g = 0; g < data.Geoms.size(); ++g) {
    const TG2MeshData::TGeom& src = data.Geoms[g];
    Geom& dst = rig.Geoms[g];
    dst.NodeID = validNode(src.NodeID) ? src.NodeID : -1;
    dst.Materials = src.Materials;
    for (const auto& v : src.Vertices) dst.BBox.Add(v.Position);
    const bool skinned = src.SkinID >= 0 && src.SkinID < static_cast<int32_t>(data.Skins.size());
    if (!skinned) continue;
    const TG2MeshData::TSkin& skin = data.Skins[static_cast<size_t>(src.SkinID)];
    dst.Skinned = true;
    dst.Bones.resize(skin.Bones.size());
    for (size_t b = 0; b < skin.Bones.size(); ++b) {
      dst.Bones[b].NodeID = validNode(skin.Bones[b].NodeID) ? skin.Bones[b].NodeID : -1;
      dst.Bones[b].Bind = skin.Bones[b].Bind;
    }
    const size_t n = std::min(skin.Vertices.size(), src.Vertices.size());
    for (size_t v = 0; v < n; ++v) {
      const auto& w = skin.Vertices[v].Weights;
      // Six weights on a vertex count as 4, matching the loop below, which ignores the rest.
      dst.MaxWeights = std::max<uint32_t>(dst.MaxWeights, std::min<uint32_t>(4, static_cast<uint32_t>(w.size())));
      for (size_t k = 0; k < w.size() && k < 4; ++k) {
        if (w[k].BoneID < 0 || w[k].BoneID >= static_cast<int32_t>(dst.Bones.size())) continue;
        Bone& bone = dst.Bones[static_cast<size_t>(w[k].BoneID)];
        bone.BBox.Add(src.Vertices[v].Position);
        // Counts weight entries, whatever their size: a vertex naming this bone twice adds 2.
        ++bone.VCount;
      }
    }
  }

  for (const auto& m : data.Materials) {
    Material mat;
    if (!m.Channels.empty()) {
      mat.Name = m.Channels[0].Name;
      mat.TwoSided = m.Channels[0].TwoSided;
    }
    // A material without channels still takes its slot, or later material indices would shift.
    rig.Materials.push_back(mat);
  }

  // Tracks of missing nodes and keyless tracks would be read past their ends.
  rig.Anims = data.Anims;
  for (auto& a : rig.Anims) {
    std::erase_if(a.Nodes, [&](const TG2MeshData::TAnimNode& t) {
      return !validNode(t.NodeID) || t.Frames.size() < a.FrameCount;
    });
  }
  return rig;
}
