/*
 * Merges the static geometry of mesh instances into one vertex and index buffer pair per distinct
 * material. Add moves vertices to world space on the CPU and appends them to the matching bucket;
 * Upload then sorts the buckets, creates the GPU objects and drops the CPU copies. Clear empties
 * the CPU side only. Release destroys the GPU objects, while Forget just drops their handles.
 */
#include "engine/g2_static_batch.h"

#include <algorithm>
#include <cstdint>

#include "engine/g2_mesh.h"
#include "engine/g2_mesh_geometry.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_inst.h"

using namespace platform;

void TG2StaticBatch::Clear() {
  for (Bucket& b : m_Buckets) {
    b.Vertices.clear();
    b.Indices.clear();
  }
  m_Box = TG2AABox();
}

// Returns an index and not a reference, because adding a bucket can move the others in memory.
size_t TG2StaticBatch::BucketFor(const Material& m) {
  for (size_t i = 0; i < m_Buckets.size(); ++i)
    if (m_Buckets[i].Mat == m) return i;
  m_Buckets.emplace_back();
  m_Buckets.back().Mat = m;
  return m_Buckets.size() - 1;
}

// Returns false without a mesh or rig, or when a visible geometry is skinned, has no static data
// or uses another stride; the remaining geometries are still added. toViewer must be a unit vector
// in world space, or null to skip the facing split.
bool TG2StaticBatch::Add(const TG2MeshInst& inst, const TG2Mat& world, int order, const TG2Vec3* toViewer) {
  const TG2Mesh* mesh = inst.Mesh();
  const TG2MeshRig* rig = inst.Rig();
  if (!mesh || !rig) return false;
  const auto& gpuGeoms = mesh->Gpu().Geoms();
  bool all = true;
  const size_t n = std::min(rig->Geoms.size(), gpuGeoms.size());
  constexpr uint32_t kFloats = TG2MeshGeometry::kStaticStride / 4;
  // cos 45 degrees, a little less: a face turned that far still mostly hides what is
  // behind it.
  constexpr float kFacing = 0.7f;
  for (size_t g = 0; g < n; ++g) {
    // A geometry with no properties entry counts as visible.
    if (g < inst.GeomProperties.size() && !inst.GeomProperties[g].Visible) continue;
    const TG2MeshRig::Geom& geom = rig->Geoms[g];
    const TG2MeshGeometry* src = gpuGeoms[g].Static.get();
    if (geom.Skinned || !src || src->VertexStride != TG2MeshGeometry::kStaticStride) {
      all = false;
      continue;
    }
    TG2Mat m = world;
    if (geom.NodeID >= 0 && size_t(geom.NodeID) < inst.NodeTransforms.size())
      m = inst.NodeTransforms[size_t(geom.NodeID)].TransformRen * world;
    const size_t nidx = src->Indices.size();
    for (size_t s = 0; s < src->Subsets.size(); ++s) {
      const TG2MeshGeometry::TSubset& sub = src->Subsets[s];
      if (sub.IndexCount == 0) continue;
      Material mat;
      // The subset number picks an entry in the rig's list, which in turn picks the instance's
      // material. If either step is out of range, a default material with only the order set is
      // used.
      if (s < geom.Materials.size() && geom.Materials[s] < inst.Materials.size()) {
        const TG2MeshInst::Material& im = inst.Materials[geom.Materials[s]];
        mat = {im.MapDiffuse, im.MapSpecular, im.MapNormals, im.TwoSided, order, false};
      } else {
        mat.Order = order;
      }
      // Each subset copies the vertices it uses once per bucket, in first-use order.
      struct Target {
        size_t bucket = SIZE_MAX;
        std::vector<uint32_t> remap;
      } targets[2];
      // The bucket is looked up on the first triangle that needs it, so a subset facing one way
      // creates no empty bucket for the other.
      auto target = [&](bool facing) -> Target& {
        Target& t = targets[facing];
        if (t.bucket == SIZE_MAX) {
          Material tm = mat;
          tm.Facing = facing;
          t.bucket = BucketFor(tm);
          t.remap.assign(src->VertexCount, UINT32_MAX);
        }
        return t;
      };
      auto normal = [&](uint32_t v) {
        const float* f = &src->Vertices[size_t(v) * kFloats];
        return G2Vec3TransformNormal({f[9], f[10], f[11]}, m);
      };
      // Added as size_t so that a large FirstIndex cannot wrap, then cut to the indices present.
      // Leftovers short of a triangle are ignored: 8 indices give two triangles.
      const size_t end = std::min<size_t>(size_t(sub.FirstIndex) + sub.IndexCount, nidx);
      for (size_t i = sub.FirstIndex; i + 3 <= end; i += 3) {
        const uint32_t tri[3] = {src->Indices[i], src->Indices[i + 1], src->Indices[i + 2]};
        // A triangle with a vertex out of range is left out whole.
        if (tri[0] >= src->VertexCount || tri[1] >= src->VertexCount || tri[2] >= src->VertexCount) continue;
        bool facing = false;
        if (toViewer) {
          const TG2Vec3 nsum = normal(tri[0]) + normal(tri[1]) + normal(tri[2]);
          // Compares the cosine without normalising. A sum of length 3 must give a dot product
          // above 2.1: straight on gives 3 and passes, 60 degrees gives 1.5 and fails. A zero sum
          // gives 0 > 0, not facing.
          facing = G2Vec3Dot(nsum, *toViewer) > kFacing * G2Vec3Len(nsum);
        }
        Target& t = target(facing);
        // Taken only after target() has run, since that call may grow m_Buckets and move its
        // elements.
        Bucket& b = m_Buckets[t.bucket];
        for (uint32_t v : tri) {
          if (t.remap[v] == UINT32_MAX) {
            // The index is the number of vertices already in the bucket: 42 floats at 14 each make
            // this one 3. The 14 floats inserted below must match kStaticStride.
            t.remap[v] = uint32_t(b.Vertices.size() / kFloats);
            const float* f = &src->Vertices[size_t(v) * kFloats];
            const TG2Vec3 p = G2Vec3TransformCoord({f[0], f[1], f[2]}, m);
            // Directions are normalised again because scale in m changes their length.
            const TG2Vec3 tg = G2Vec3Normalize(G2Vec3TransformNormal({f[3], f[4], f[5]}, m));
            const TG2Vec3 bn = G2Vec3Normalize(G2Vec3TransformNormal({f[6], f[7], f[8]}, m));
            const TG2Vec3 nr = G2Vec3Normalize(G2Vec3TransformNormal({f[9], f[10], f[11]}, m));
            b.Vertices.insert(b.Vertices.end(),
                              {p.x, p.y, p.z, tg.x, tg.y, tg.z, bn.x, bn.y, bn.z, nr.x, nr.y, nr.z, f[12], f[13]});
            m_Box.Add(p);
          }
          b.Indices.push_back(t.remap[v]);
        }
      }
    }
  }
  return all;
}

bool TG2StaticBatch::Upload(GpuDevice& device) {
  // Must come before the erase below, or buckets emptied by Clear would vanish with their GPU
  // handles undestroyed.
  Release();
  std::erase_if(m_Buckets, [](const Bucket& b) { return b.Indices.empty(); });
  std::stable_sort(m_Buckets.begin(), m_Buckets.end(),
                   [](const Bucket& a, const Bucket& b) {
                     // Lower orders come first, and within an order the facing bucket leads. The
                     // stable sort keeps ties in the order they were first added.
                     return a.Mat.Order != b.Mat.Order ? a.Mat.Order < b.Mat.Order : a.Mat.Facing > b.Mat.Facing;
                   });
  m_Device = &device;
  bool ok = true;
  using G = TG2MeshGeometry;
  for (Bucket& b : m_Buckets) {
    b.IndexCount = 0;
    if (b.Indices.empty()) continue;
    b.VB = device.CreateBuffer(GpuBufferKind::Vertex, b.Vertices.size() * sizeof(float), b.Vertices.data(),
                               GpuBufferUsage::Static);
    b.IB = device.CreateBuffer(GpuBufferKind::Index, b.Indices.size() * sizeof(uint32_t), b.Indices.data(),
                               GpuBufferUsage::Static);
    GpuVertexStream stream;
    stream.buffer = b.VB;
    stream.stride = G::kStaticStride;
    stream.attribs = {{G::AttribPosition, 3, GpuAttribType::Float, false, false, G::kOffsetPosition},
                      {G::AttribTangent, 3, GpuAttribType::Float, false, false, G::kOffsetTangent},
                      {G::AttribBinormal, 3, GpuAttribType::Float, false, false, G::kOffsetBinormal},
                      {G::AttribNormal, 3, GpuAttribType::Float, false, false, G::kOffsetNormal},
                      {G::AttribTexCoord, 2, GpuAttribType::Float, false, false, G::kOffsetTexCoord}};
    // If either buffer failed there is no array, IndexCount stays 0 and the result is false. A
    // buffer that was created is kept for Release to destroy.
    if (b.VB && b.IB) b.Array = device.CreateVertexArray({stream}, b.IB);
    if (b.Array)
      b.IndexCount = uint32_t(b.Indices.size());
    else
      ok = false;
    // Swapping with an empty vector gives the memory back, which clear() need not do. Another
    // Upload without new Add calls therefore finds no indices and removes all buckets.
    std::vector<float>().swap(b.Vertices);
    std::vector<uint32_t>().swap(b.Indices);
  }
  return ok;
}

void TG2StaticBatch::Release() {
  if (m_Device) {
    for (Bucket& b : m_Buckets) {
      // The array goes before the buffers it refers to.
      if (b.Array) m_Device->DestroyVertexArray(b.Array);
      if (b.VB) m_Device->DestroyBuffer(b.VB);
      if (b.IB) m_Device->DestroyBuffer(b.IB);
      b.Array = {};
      b.VB = b.IB = {};
      b.IndexCount = 0;
    }
  }
  m_Device = nullptr;
}

// Makes no device calls, so it fits the case where the GPU objects are already gone. Uploaded
// geometry has no CPU copy left and must be added again.
void TG2StaticBatch::Forget() {
  for (Bucket& b : m_Buckets) {
    b.Array = {};
    b.VB = b.IB = {};
    b.IndexCount = 0;
  }
  m_Device = nullptr;
}
