#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content_test_util.h"
#include "engine/g2_log.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_loader_x.h"

// Generated meshes read back through the game's own loader and pose code.
namespace content_test {

struct Loaded {
  TG2MeshData data;
  std::string log;
  bool ok = false;
};

inline Loaded LoadX(const std::filesystem::path& file) {
  Loaded r;
  // Tests run as parallel processes and may load the same mesh: the log is named for the
  // running test too, so no test reads another's.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string owner = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  std::filesystem::path logPath =
      std::filesystem::path(PELMORA_TEST_OUTPUT) / ("content-meshlog-" + owner + "-" + file.filename().string() + ".txt");
  std::filesystem::remove(logPath);
  {
    TG2Log log(logPath.string());
    TG2MeshLoaderX loader(&log);
    r.ok = G2ResOk(loader.LoadFile(file.string())) && G2ResOk(loader.ExportMesh(r.data));
  }
  if (std::filesystem::exists(logPath)) r.log = ReadString(logPath);
  std::filesystem::remove(logPath);
  return r;
}

// The engine's pose box of a file at a frame.
class Posed {
public:
  explicit Posed(const char* file) {
    Loaded m = LoadX(BinDir() / "Data" / file);
    EXPECT_TRUE(m.ok) << file;
    m_Mesh = std::make_unique<TG2Mesh>();
    EXPECT_TRUE(G2ResOk(m_Mesh->LoadData(m.data))) << file;
    m_Inst = m_Mesh->InstanceCreate();
  }
  TG2AABox At(float frame) {
    m_Inst->FrameSet("NoName", frame);
    m_Inst->ComputeTransforms();
    return m_Inst->BBox();
  }
  TG2AABox PartAt(size_t geom, float frame) {
    m_Inst->FrameSet("NoName", frame);
    m_Inst->ComputeTransforms();
    return m_Inst->GeomBox(geom);
  }
  // The box without any animation applied: the frames' own transforms.
  TG2AABox Rest() {
    m_Inst->ComputeTransforms();
    return m_Inst->BBox();
  }

private:
  std::unique_ptr<TG2Mesh> m_Mesh;
  std::unique_ptr<TG2MeshInst> m_Inst;
};

inline uint64_t FaceCount(const TG2MeshData& d) {
  uint64_t faces = 0;
  for (const auto& g : d.Geoms) faces += g.FCount();
  return faces;
}

}  // namespace content_test
