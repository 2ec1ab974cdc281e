#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/g2_mesh.h"
#include "engine/g2_mesh_loader_registry.h"
#include "engine/g2_res_mgr.h"

namespace platform {
class FileSystem;
}

// Meshes by name (case-insensitive, sorted), made through the registered mesh loaders.
class TG2MeshMgr : public TG2ResMgr {
public:
  TG2MeshMgr();
  ~TG2MeshMgr() override;
  const char* ClassName() const override { return "TG2MeshMgr"; }

  // The loaders to ask instead of the core's. Without them a manager of a core asks the
  // core's; one without a core keeps its own list holding the ".x" loader.
  void SetLoaders(const TG2MeshLoaderRegistry* loaders) { m_Loaders = loaders; }
  // Where file names are resolved; by default the folder of the executable.
  void SetFileSystem(const platform::FileSystem* fs) { m_FileSystem = fs; }

  // The first loader that accepts the file reads it; none: null and no log entry. The mesh
  // is made, named, filled and listed even when the loader rejected a damaged file (it is
  // then empty and the loader has logged why), as the game checks only for null.
  TG2Mesh* CreateMeshFromFile(const std::string& name, const std::string& fileName);
  TG2Mesh* CreateMeshFromBuffer(const std::string& name, const uint8_t* data, size_t size);

  TG2Mesh* FindMesh(const std::string& name) const { return dynamic_cast<TG2Mesh*>(Find(name)); }
  void AddMesh(TG2Mesh* mesh) { Add(mesh); }
  void RemoveMesh(TG2Mesh* mesh) { Remove(mesh); }
  void DeleteMesh(size_t index) { Delete(index); }
  void FreeMeshes() { FreeAll(); }

private:
  const TG2MeshLoaderRegistry& Loaders();
  TG2Mesh* Make(const std::string& name, const TG2MeshLoaderClass& loaderClass, const uint8_t* data, size_t size,
                const std::string& source);

  const TG2MeshLoaderRegistry* m_Loaders = nullptr;
  std::unique_ptr<TG2MeshLoaderRegistry> m_OwnLoaders;
  const platform::FileSystem* m_FileSystem = nullptr;
  std::unique_ptr<platform::FileSystem> m_OwnFileSystem;
};
