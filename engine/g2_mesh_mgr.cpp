/*
 * Turns mesh bytes, read from a file or handed over in memory, into a named mesh in the manager's
 * list. Both creators pick a loader class by looking at the bytes and then share Make, which
 * loads, exports and fills in that order. The loader list and file system are settled at call
 * time, with fallbacks built on first need.
 */
#include "engine/g2_mesh_mgr.h"

#include <vector>

#include "engine/g2_mesh_loader_x.h"
#include "platform/file_system.h"

TG2MeshMgr::TG2MeshMgr() = default;

TG2MeshMgr::~TG2MeshMgr() {
  if (m_Initialized) TG2ResMgr::Finalize();
}

const TG2MeshLoaderRegistry& TG2MeshMgr::Loaders() {
  if (m_Loaders) return *m_Loaders;
  // A manager of a core asks the core's loaders, so one registered there reaches all.
  if (m_Core) return m_Core->MeshLoaders();
  if (!m_OwnLoaders) {
    m_OwnLoaders = std::make_unique<TG2MeshLoaderRegistry>();
    m_OwnLoaders->Register(TG2MeshLoaderX::Class(), nullptr);
  }
  return *m_OwnLoaders;
}

TG2Mesh* TG2MeshMgr::Make(const std::string& name, const TG2MeshLoaderClass& loaderClass, const uint8_t* data,
                          size_t size, const std::string& source) {
  TG2Log* log = m_Core ? &m_Core->Log() : nullptr;
  auto mesh = std::make_unique<TG2Mesh>();
  mesh->SetName(name);
  if (m_Core) mesh->Initialize(m_Core);
  std::unique_ptr<TG2MeshLoader> loader = loaderClass.Create(log);
  TG2MeshData meshData;
  loader->LoadStream(data, size, source);
  loader->ExportMesh(meshData);
  mesh->LoadData(meshData);
  // The unique_ptr lets go before Add, so the listed mesh is not deleted on return.
  TG2Mesh* out = mesh.release();
  Add(out);
  return out;
}

TG2Mesh* TG2MeshMgr::CreateMeshFromFile(const std::string& name, const std::string& fileName) {
  if (!m_FileSystem) {
    if (!m_OwnFileSystem)
      m_OwnFileSystem = std::make_unique<platform::FileSystem>(platform::FileSystem::ExecutableDir());
    // Once stored here, the fallback serves later calls without passing through this block again.
    m_FileSystem = m_OwnFileSystem.get();
  }
  std::vector<uint8_t> bytes;
  if (!m_FileSystem->Exists(fileName) || !m_FileSystem->ReadFile(fileName, bytes)) return nullptr;
  const TG2MeshLoaderClass* c = Loaders().FindForStream(bytes.data(), bytes.size());
  if (!c) return nullptr;
  return Make(name, *c, bytes.data(), bytes.size(), fileName);
}

TG2Mesh* TG2MeshMgr::CreateMeshFromBuffer(const std::string& name, const uint8_t* data, size_t size) {
  const TG2MeshLoaderClass* c = Loaders().FindForStream(data, size);
  if (!c) return nullptr;
  // A buffer has no file name, so the mesh name doubles as the source.
  return Make(name, *c, data, size, name);
}
