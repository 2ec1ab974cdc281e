#pragma once
#include <cstdint>
#include <vector>

#include "engine/g2_mesh_data.h"

// A geom turned into what the GPU draws: one interleaved vertex array and an index list
// sorted by material slot, with one subset per slot. Built on the CPU so the layout, the
// weight capping and the index checks can be tested without a device.
//
// Vertex layout (floats): position 3, tangent 3, binormal 3, normal 3, texcoord 2, and for
// skinned geoms 4 bone indices and 4 weights. One layout serves every shader path; unused
// weight slots are zero and MaxWeights tells the shader how many to use.
struct TG2MeshGeometry {
  static constexpr uint32_t kStaticStride = 56;
  static constexpr uint32_t kSkinnedStride = 88;
  static constexpr uint32_t kMaxWeights = 4;
  // Attribute locations shared with the mesh shaders.
  enum TAttrib : uint32_t {
    AttribPosition = 0,
    AttribTangent = 1,
    AttribBinormal = 2,
    AttribNormal = 3,
    AttribTexCoord = 4,
    AttribBoneIndices = 5,
    AttribBoneWeights = 6,
  };
  // Byte offsets inside a vertex.
  static constexpr uint32_t kOffsetPosition = 0, kOffsetTangent = 12, kOffsetBinormal = 24, kOffsetNormal = 36,
                            kOffsetTexCoord = 48, kOffsetBoneIndices = 56, kOffsetBoneWeights = 72;

  struct TSubset {
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
  };

  bool Skinned = false;
  uint16_t MaxWeights = 0;  // 0 for static geoms, at most 4
  uint16_t VertexStride = kStaticStride;
  uint32_t VertexCount = 0;
  std::vector<float> Vertices;    // VertexCount * VertexStride / 4
  std::vector<uint32_t> Indices;  // three per face, grouped by subset
  bool Index32 = false;           // the GPU needs 32-bit indices (more than 65,535 vertices)
  std::vector<TSubset> Subsets;   // one per material slot (one in all for a geom without slots)
  uint32_t DroppedFaces = 0;      // faces with vertex indices or slots out of range

  // `skin` may be null. Faces whose indices reach past the vertices, or whose slot the geom
  // does not have, are left out; bone ids outside the skin's bones become empty slots.
  static TG2MeshGeometry Build(const TG2MeshData::TGeom& geom, const TG2MeshData::TSkin* skin);

  // The indices narrowed for a 16-bit index buffer (only when !Index32).
  std::vector<uint16_t> Indices16() const;
};
