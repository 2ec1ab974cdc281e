// The ".x" loader on arbitrary bytes: parse, export, build the GPU-side geometry, and
// check that whatever comes out can be indexed safely.
#include <cstddef>
#include <cstdint>

#include "engine/g2_mesh_geometry.h"
#include "engine/g2_mesh_loader_x.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TG2MeshLoaderX loader(nullptr);
  TG2MeshData mesh;
  bool ok = G2ResOk(loader.LoadStream(data, size, "fuzz.x"));
  // Export must succeed exactly when the load did, so a refused file cannot still yield a mesh.
  if (G2ResOk(loader.ExportMesh(mesh)) != ok) __builtin_trap();
  if (!ok && (mesh.NodeCount() || mesh.GeomCount() || mesh.AnimCount())) __builtin_trap();
  for (const auto& g : mesh.Geoms) {
    if (g.NodeID < 0 || uint32_t(g.NodeID) >= mesh.NodeCount()) __builtin_trap();
    for (const auto& f : g.Faces)
      for (uint32_t i : f.Indices)
        if (i >= g.VCount()) __builtin_trap();
    const TG2MeshData::TSkin* skin = nullptr;
    // A negative SkinID marks a geometry without a skin; skin then stays null and Build receives
    // that null.
    if (g.SkinID >= 0) {
      if (uint32_t(g.SkinID) >= mesh.SkinCount()) __builtin_trap();
      skin = &mesh.Skins[size_t(g.SkinID)];
      // Skin weights are looked up by vertex number, so the skin needs one entry per vertex of its
      // geometry.
      if (skin->Vertices.size() != g.VCount()) __builtin_trap();
      for (const auto& b : skin->Bones)
        if (b.NodeID < 0 || uint32_t(b.NodeID) >= mesh.NodeCount()) __builtin_trap();
    }
    // The face loop above has already proved every index in range, so Build has no bad face to
    // drop: 2 faces must give exactly 6 indices.
    TG2MeshGeometry geo = TG2MeshGeometry::Build(g, skin);
    if (geo.DroppedFaces != 0 || geo.Indices.size() != size_t(g.FCount()) * 3) __builtin_trap();
  }
  for (const auto& a : mesh.Anims) {
    // Each animated node must hold exactly FrameCount frames, so one frame number is valid for all
    // nodes.
    if (a.FrameCount == 0) __builtin_trap();
    for (const auto& n : a.Nodes)
      if (n.Frames.size() != a.FrameCount || n.NodeID < 0 || uint32_t(n.NodeID) >= mesh.NodeCount())
        __builtin_trap();
  }
  return 0;
}
