/*
 * Uploads each geom of a mesh as a vertex buffer, an index buffer and a vertex array that ties
 * them together, and destroys them again. Create runs every geom through TG2MeshGeometry::Build
 * and remembers the device, because Release needs the same one to free the handles. The device
 * must therefore stay alive until Release has run, at the latest from the destructor.
 */
#include "engine/g2_mesh_gpu.h"

using namespace platform;

bool TG2MeshGpu::Create(GpuDevice& device, const TG2MeshData& data) {
  Release();
  m_Device = &device;
  bool ok = true;
  for (const auto& src : data.Geoms) {
    const TG2MeshData::TSkin* skin = nullptr;
    // A skin id out of range leaves the pointer null, so the geom is built with the static layout.
    if (src.SkinID >= 0 && src.SkinID < static_cast<int32_t>(data.Skins.size()))
      skin = &data.Skins[static_cast<size_t>(src.SkinID)];
    const TG2MeshGeometry g = TG2MeshGeometry::Build(src, skin);
    Geom out;
    out.Skinned = g.Skinned;
    out.MaxWeights = g.MaxWeights;
    out.Subsets = g.Subsets;
    if (!g.Skinned && g.VertexCount > 0) out.Static = std::make_shared<const TG2MeshGeometry>(g);
    // A geom with nothing to draw still gets an entry, which keeps positions in m_Geoms equal to
    // those in data.Geoms. It does not count as a failure.
    if (g.VertexCount == 0 || g.Indices.empty()) {
      m_Geoms.push_back(out);
      continue;
    }
    out.Vertices = device.CreateBuffer(GpuBufferKind::Vertex, g.Vertices.size() * sizeof(float), g.Vertices.data(),
                                       GpuBufferUsage::Static);
    if (g.Index32) {
      out.IndexType = GpuIndexType::U32;
      out.Indices = device.CreateBuffer(GpuBufferKind::Index, g.Indices.size() * sizeof(uint32_t), g.Indices.data(),
                                        GpuBufferUsage::Static);
    } else {
      const std::vector<uint16_t> i16 = g.Indices16();
      out.Indices =
          device.CreateBuffer(GpuBufferKind::Index, i16.size() * sizeof(uint16_t), i16.data(), GpuBufferUsage::Static);
    }
    GpuVertexStream stream;
    stream.buffer = out.Vertices;
    stream.stride = g.VertexStride;
    using G = TG2MeshGeometry;
    stream.attribs = {{G::AttribPosition, 3, GpuAttribType::Float, false, false, G::kOffsetPosition},
                      {G::AttribTangent, 3, GpuAttribType::Float, false, false, G::kOffsetTangent},
                      {G::AttribBinormal, 3, GpuAttribType::Float, false, false, G::kOffsetBinormal},
                      {G::AttribNormal, 3, GpuAttribType::Float, false, false, G::kOffsetNormal},
                      {G::AttribTexCoord, 2, GpuAttribType::Float, false, false, G::kOffsetTexCoord}};
    if (g.Skinned) {
      stream.attribs.push_back({G::AttribBoneIndices, 4, GpuAttribType::Float, false, false, G::kOffsetBoneIndices});
      stream.attribs.push_back({G::AttribBoneWeights, 4, GpuAttribType::Float, false, false, G::kOffsetBoneWeights});
    }
    if (out.Vertices && out.Indices) out.Array = device.CreateVertexArray({stream}, out.Indices);
    // One refused buffer or array makes the result false, but the loop goes on and the handles
    // that were made are stored for Release to destroy.
    ok = ok && bool(out.Array);
    m_Geoms.push_back(out);
  }
  return ok;
}

// Clearing the list and the device makes a second call do nothing, so Create and the destructor
// can both call this at any time.
void TG2MeshGpu::Release() {
  if (m_Device) {
    for (auto& g : m_Geoms) {
      if (g.Array) m_Device->DestroyVertexArray(g.Array);
      if (g.Vertices) m_Device->DestroyBuffer(g.Vertices);
      if (g.Indices) m_Device->DestroyBuffer(g.Indices);
    }
  }
  m_Geoms.clear();
  m_Device = nullptr;
}
