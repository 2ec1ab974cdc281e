/*
 * Turns one geom and its optional skin into an interleaved float array and an index list grouped
 * by material slot. Build copies the vertices, then checks and counts the faces, gives each slot a
 * range and fills the ranges in a second pass. The vertex count decides which faces survive and
 * whether Indices16 can hold the result.
 */
#include "engine/g2_mesh_geometry.h"

#include <algorithm>
#include <cstring>

TG2MeshGeometry TG2MeshGeometry::Build(const TG2MeshData::TGeom& geom, const TG2MeshData::TSkin* skin) {
  TG2MeshGeometry out;
  out.VertexCount = geom.VCount();
  out.Skinned = skin != nullptr;
  if (skin) {
    uint32_t most = 0;
    for (const auto& v : skin->Vertices) most = std::max(most, v.WeightCount());
    // A skin whose fullest vertex has 6 weights gives 4, one with at most 2 gives 2; the stride
    // has room for four either way.
    out.MaxWeights = uint16_t(std::min(most, kMaxWeights));
  }
  out.VertexStride = uint16_t(out.Skinned ? kSkinnedStride : kStaticStride);
  const size_t floats = out.VertexStride / 4;
  out.Vertices.assign(size_t(out.VertexCount) * floats, 0.0f);
  for (uint32_t i = 0; i < out.VertexCount; ++i) {
    const auto& v = geom.Vertices[i];
    float* d = out.Vertices.data() + size_t(i) * floats;
    std::memcpy(d + 0, &v.Position, 12);
    std::memcpy(d + 3, &v.Tangent, 12);
    std::memcpy(d + 6, &v.Binormal, 12);
    std::memcpy(d + 9, &v.Normal, 12);
    if (!v.TexCoords.empty()) {
      d[12] = v.TexCoords[0].x;
      d[13] = v.TexCoords[0].y;
    }
    if (!skin || i >= skin->Vertices.size()) continue;
    // The first weights as the skin lists them, as stored: no sorting, no renormalising.
    const auto& w = skin->Vertices[i].Weights;
    for (size_t k = 0; k < w.size() && k < out.MaxWeights; ++k) {
      // A bone id out of range leaves slot k at zero and later weights keep their places, so ids
      // and weights stay paired.
      if (w[k].BoneID < 0 || size_t(w[k].BoneID) >= skin->Bones.size()) continue;
      d[14 + k] = float(w[k].BoneID);
      d[18 + k] = w[k].Weight;
    }
  }

  // Faces stably sorted by slot: one contiguous index range per slot.
  const uint32_t slots = std::max<uint32_t>(geom.MCount(), 1);
  std::vector<uint32_t> perSlot(slots, 0);
  std::vector<uint32_t> faceSlot(geom.Faces.size(), UINT32_MAX);
  for (size_t f = 0; f < geom.Faces.size(); ++f) {
    const auto& face = geom.Faces[f];
    bool ok = face.Indices[0] < out.VertexCount && face.Indices[1] < out.VertexCount &&
              face.Indices[2] < out.VertexCount;
    uint32_t slot = geom.MCount() == 0 ? 0 : face.MaterialID;
    if (!ok || slot >= slots) {
      ++out.DroppedFaces;
      continue;
    }
    faceSlot[f] = slot;
    ++perSlot[slot];
  }
  out.Subsets.resize(slots);
  // Faces with slots 1, 0, 1 count as {1, 2}: slot 0 starts at index 0 with 3 indices, slot 1 at 3
  // with 6. The cursors below then place the faces in the order 1, 0, 2.
  uint32_t first = 0;
  for (uint32_t s = 0; s < slots; ++s) {
    out.Subsets[s].FirstIndex = first;
    out.Subsets[s].IndexCount = perSlot[s] * 3;
    first += perSlot[s] * 3;
  }
  out.Indices.resize(first);
  std::vector<uint32_t> cursor(slots);
  for (uint32_t s = 0; s < slots; ++s) cursor[s] = out.Subsets[s].FirstIndex;
  for (size_t f = 0; f < geom.Faces.size(); ++f) {
    if (faceSlot[f] == UINT32_MAX) continue;
    uint32_t& c = cursor[faceSlot[f]];
    for (int k = 0; k < 3; ++k) out.Indices[c++] = geom.Faces[f].Indices[k];
  }
  out.Index32 = out.VertexCount > 65535;
  return out;
}

std::vector<uint16_t> TG2MeshGeometry::Indices16() const {
  std::vector<uint16_t> r(Indices.size());
  for (size_t i = 0; i < Indices.size(); ++i) r[i] = uint16_t(Indices[i]);
  return r;
}
