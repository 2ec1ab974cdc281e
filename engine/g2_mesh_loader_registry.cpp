/*
 * Stores loader classes by value and picks the first that accepts a path or a byte buffer, so
 * registration order decides between overlapping formats.
 */
#include "engine/g2_mesh_loader_registry.h"

void TG2MeshLoaderRegistry::Register(const TG2MeshLoaderClass& loaderClass, TG2Log* log) {
  m_Classes.push_back(loaderClass);
  std::string def = loaderClass.GetDifinition ? loaderClass.GetDifinition() : std::string("Undifined.");
  G2LogWrite(log, "Mesh Loader Registered (" + def + ")", "Globals");
}

// The pointer refers into m_Classes, so a later Register call can invalidate it.
const TG2MeshLoaderClass* TG2MeshLoaderRegistry::FindForFile(const std::string& path) const {
  for (const auto& c : m_Classes)
    if (c.CanLoadFile(path)) return &c;
  return nullptr;
}

const TG2MeshLoaderClass* TG2MeshLoaderRegistry::FindForStream(const uint8_t* data, size_t size) const {
  for (const auto& c : m_Classes)
    if (c.CanLoadStream && c.CanLoadStream(data, size)) return &c;
  return nullptr;
}
