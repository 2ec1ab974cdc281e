/*
 * Reads a mesh file into memory for LoadStream, and tests whether a loader class recognises a file
 * from its first 64 bytes.
 */
#include "engine/g2_mesh_loader.h"

#include <fstream>
#include <iterator>
#include <vector>

TG2Result TG2MeshLoader::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    G2LogWrite(m_Log, "(E) Can not open mesh file \"" + path + "\"", "Meshes");
    return grFail;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    G2LogWrite(m_Log, "(E) Can not read mesh file \"" + path + "\"", "Meshes");
    return grFail;
  }
  return LoadStream(bytes.data(), bytes.size(), path);
}

bool TG2MeshLoaderClass::CanLoadFile(const std::string& path) const {
  if (!CanLoadStream) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char head[64];
  in.read(head, sizeof head);
  // A file shorter than the buffer makes the read fail but still fills what there is, so gcount
  // passes on the true size, 10 for ten bytes.
  return CanLoadStream(reinterpret_cast<const uint8_t*>(head), size_t(in.gcount()));
}
