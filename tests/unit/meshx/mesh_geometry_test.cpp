/*
 * Checks the buffers that TG2MeshGeometry::Build makes from one geom and an optional skin: faces
 * sorted into one index range per material slot, and vertices flattened into a float array. Each
 * test builds a small geom with Strip, alters what it needs, and compares the result with values
 * worked out by hand. Passing a null skin selects the static layout, and passing a skin selects
 * the wider one with bones and weights.
 */
#include <gtest/gtest.h>

#include "engine/g2_mesh_geometry.h"

namespace {

// Vertex i sits at x = i, and each (first, slot) pair becomes the triangle first, first + 1, first
// + 2. Nothing is range-checked here, so tests can ask for faces or slots that do not exist.
TG2MeshData::TGeom Strip(uint32_t vertices, std::vector<std::pair<uint32_t, uint32_t>> faces, uint32_t slots) {
  TG2MeshData::TGeom g;
  g.Vertices.resize(vertices);
  for (uint32_t i = 0; i < vertices; ++i) g.Vertices[i].Position = {float(i), 0, 0};
  for (auto [first, slot] : faces) {
    TG2MeshData::TFace f;
    f.Indices[0] = first;
    f.Indices[1] = first + 1;
    f.Indices[2] = first + 2;
    f.MaterialID = slot;
    g.Faces.push_back(f);
  }
  for (uint32_t s = 0; s < slots; ++s) g.Materials.push_back(s);
  return g;
}

TEST(MeshGeometry, FacesAreGroupedBySlotInTheirOwnOrder) {
  // Faces given as slots 1, 0, 1, 0 with distinct first vertices.
  auto g = Strip(8, {{0, 1}, {1, 0}, {2, 1}, {3, 0}}, 2);
  auto geo = TG2MeshGeometry::Build(g, nullptr);
  ASSERT_EQ(geo.Subsets.size(), 2u);
  EXPECT_EQ(geo.Subsets[0].FirstIndex, 0u);
  EXPECT_EQ(geo.Subsets[0].IndexCount, 6u);
  EXPECT_EQ(geo.Subsets[1].FirstIndex, 6u);
  EXPECT_EQ(geo.Subsets[1].IndexCount, 6u);
  // Slot 0 owns the faces starting at 1 and 3, slot 1 those at 0 and 2; within a slot the input
  // order must survive.
  const uint32_t firsts[] = {1, 3, 0, 2};
  for (int f = 0; f < 4; ++f) EXPECT_EQ(geo.Indices[size_t(f) * 3], firsts[f]) << f;
  EXPECT_EQ(geo.VertexStride, TG2MeshGeometry::kStaticStride);
  EXPECT_EQ(geo.MaxWeights, 0u);
  EXPECT_FALSE(geo.Index32);
}

TEST(MeshGeometry, OutOfRangeFacesAndSlotsAreDropped) {
  auto g = Strip(4, {{0, 0}, {2, 0}, {1, 3}}, 1);  // face 2 reaches vertex 4; slot 3 does not exist
  auto geo = TG2MeshGeometry::Build(g, nullptr);
  EXPECT_EQ(geo.DroppedFaces, 2u);
  EXPECT_EQ(geo.Indices.size(), 3u);
  // A geom without slots draws everything as one subset, whatever the faces say.
  auto noSlots = Strip(4, {{0, 5}, {1, 0}}, 0);
  auto geo2 = TG2MeshGeometry::Build(noSlots, nullptr);
  ASSERT_EQ(geo2.Subsets.size(), 1u);
  // Both faces stay, 2 * 3 indices, although one names slot 5.
  EXPECT_EQ(geo2.Subsets[0].IndexCount, 6u);
}

TEST(MeshGeometry, LayoutTexCoordsAndWeights) {
  auto g = Strip(3, {{0, 0}}, 1);
  g.Vertices[1].TexCoords = {{0.25f, 0.5f}};
  g.Vertices[2].Normal = {0, 0, -1};
  TG2MeshData::TSkin skin;
  skin.Bones.resize(2);
  skin.Vertices.resize(3);
  skin.Vertices[0].Weights = {{1, 0.5f}, {0, 0.25f}};
  skin.Vertices[1].Weights = {{7, 1.0f}};  // no such bone: an empty slot
  auto geo = TG2MeshGeometry::Build(g, &skin);
  ASSERT_EQ(geo.VertexStride, TG2MeshGeometry::kSkinnedStride);
  EXPECT_EQ(geo.MaxWeights, 2u);
  // The stride is in bytes, so n is the floats per vertex and vertex k starts at v[k * n].
  const size_t n = geo.VertexStride / 4;
  const float* v = geo.Vertices.data();
  EXPECT_EQ(v[12], 0.0f);  // no texture coordinates: (0, 0)
  EXPECT_EQ(v[n + 12], 0.25f);
  EXPECT_EQ(v[n + 13], 0.5f);
  EXPECT_EQ(v[2 * n + 11], -1.0f);
  // Floats 14 and 15 hold the bone numbers of vertex 0 in the order given, 18 and 19 their
  // weights.
  EXPECT_EQ(v[14], 1.0f);
  EXPECT_EQ(v[15], 0.0f);
  EXPECT_EQ(v[18], 0.5f);
  EXPECT_EQ(v[19], 0.25f);
  // The weight was 1.0, but bone 7 of 2 does not exist, so it must come out as zero.
  EXPECT_EQ(v[n + 18], 0.0f);
}

TEST(MeshGeometry, MoreThan65535VerticesNeed32BitIndices) {
  auto small = Strip(65535, {{65532, 0}}, 1);
  EXPECT_FALSE(TG2MeshGeometry::Build(small, nullptr).Index32);
  // The last face uses vertices 65534 to 65536, and 65536 would wrap to 0 in 16 bits.
  auto big = Strip(65537, {{65534, 0}}, 1);
  auto geo = TG2MeshGeometry::Build(big, nullptr);
  EXPECT_TRUE(geo.Index32);
  EXPECT_EQ(geo.Indices[2], 65536u);
}

}  // namespace
