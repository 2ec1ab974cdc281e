#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/g2_log.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_result.h"

// Base of every mesh loader: an instance reads one file (LoadFile/LoadStream) and then
// fills a TG2MeshData (ExportMesh). A loader instance is used once.
class TG2MeshLoader {
public:
  explicit TG2MeshLoader(TG2Log* log) : m_Log(log) {}
  virtual ~TG2MeshLoader() = default;
  TG2MeshLoader(const TG2MeshLoader&) = delete;
  TG2MeshLoader& operator=(const TG2MeshLoader&) = delete;

  // Reads the whole file (a native path) and hands it to LoadStream under its own name.
  virtual TG2Result LoadFile(const std::string& path);
  // `sourceName` names the data in log lines (the file name, or what the caller calls it).
  virtual TG2Result LoadStream(const uint8_t* data, size_t size, const std::string& sourceName) = 0;
  virtual TG2Result ExportMesh(TG2MeshData& data) = 0;

protected:
  TG2Log* m_Log;
};

// What the registry keeps per loader: the class-level operations of a loader, so a file
// can be matched to a loader before any instance exists.
struct TG2MeshLoaderClass {
  std::string (*GetDifinition)() = nullptr;
  bool (*CanLoadStream)(const uint8_t* data, size_t size) = nullptr;
  std::unique_ptr<TG2MeshLoader> (*Create)(TG2Log* log) = nullptr;

  // Reads the first bytes of the file and asks CanLoadStream.
  bool CanLoadFile(const std::string& path) const;
};
