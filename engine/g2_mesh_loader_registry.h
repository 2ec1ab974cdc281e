#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_log.h"
#include "engine/g2_mesh_loader.h"

// The list of mesh loader classes, asked in registration order. The core owns one.
class TG2MeshLoaderRegistry {
public:
  // Appends the class and logs "Mesh Loader Registered (<definition>)".
  void Register(const TG2MeshLoaderClass& loaderClass, TG2Log* log);

  // The first class whose CanLoadFile / CanLoadStream accepts the input, or null.
  const TG2MeshLoaderClass* FindForFile(const std::string& path) const;
  const TG2MeshLoaderClass* FindForStream(const uint8_t* data, size_t size) const;

  size_t Count() const { return m_Classes.size(); }
  const TG2MeshLoaderClass& operator[](size_t i) const { return m_Classes[i]; }

private:
  std::vector<TG2MeshLoaderClass> m_Classes;
};
