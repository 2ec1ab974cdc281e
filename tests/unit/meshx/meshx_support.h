/*
 * Gives the mesh tests a short path from bytes to checked data: LoadBytes runs the loader and
 * exports into a Loaded, CapturedLog collects what was logged on the way, and ExpectSameMeshData
 * compares two results. SharedX and ReadFile fetch samples from the shared test data directory.
 * The macros PELMORA_TEST_OUTPUT and PELMORA_SHARED_TESTDATA must be defined by the build.
 */
#pragma once
// Helpers shared by the ".x" loader tests: load a fixture from a string, capture the log.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/g2_log.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_loader_x.h"

namespace meshx_test {

// A log file of its own per test, read back as lines.
class CapturedLog {
public:
  // The name becomes part of the file name, so two tests using the same one would share a file.
  // The clock always returns 0, which keeps run time out of the log.
  explicit CapturedLog(const std::string& name)
      : m_Path(std::string(PELMORA_TEST_OUTPUT) + "/meshx_" + name + ".log"), m_Log(m_Path, [] { return 0.0; }) {
    std::remove(m_Path.c_str());
  }
  // The pointer is valid only as long as this object lives.
  TG2Log* Log() { return &m_Log; }
  // Reads the file afresh on each call, so later calls see later lines; a file that cannot be
  // opened gives an empty list.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::ifstream in(m_Path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::vector<std::string> LinesWith(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : Lines())
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }

private:
  // Must stay declared before m_Log, whose constructor reads it; members are initialised in
  // declaration order.
  std::string m_Path;
  TG2Log m_Log;
};

struct Loaded {
  bool ok = false;
  std::string error;
  TG2MeshData data;
};

// Loads and exports in one go. The name is passed on to the loader along with the bytes; without a
// log the loader gets null.
inline Loaded LoadBytes(const std::string& bytes, TG2Log* log = nullptr, const std::string& name = "fixture.x") {
  Loaded r;
  TG2MeshLoaderX loader(log);
  r.ok = G2ResOk(loader.LoadStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name));
  r.error = loader.Error();
  // Export runs even after a failed load, so that a test can look at what the data holds then.
  TG2Result e = loader.ExportMesh(r.data);
  // ok ends up true only if both steps succeed: a good load with a failed export disagrees and is
  // cleared, and a failed load is false already.
  if (r.ok != G2ResOk(e)) r.ok = false;
  return r;
}

// An empty file name gives the directory itself, which the tests use to see whether the data is
// there.
inline std::string SharedX(const std::string& file) { return std::string(PELMORA_SHARED_TESTDATA) + "/x/" + file; }

// Returns false only when the file cannot be opened; an empty file gives true and an empty string.
// Earlier contents of out are replaced.
inline bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace meshx_test

#include <gtest/gtest.h>

namespace meshx_test {

// Field by field, exactly: the encodings of one file must give the same data bit for bit.
inline void ExpectSameMeshData(const TG2MeshData& a, const TG2MeshData& b) {
  // Sizes are checked with ASSERT because the loops run to a's size and index b with it. A failed
  // ASSERT leaves only this function, and the calling test goes on.
  ASSERT_EQ(a.NodeCount(), b.NodeCount());
  for (size_t i = 0; i < a.Nodes.size(); ++i) {
    EXPECT_EQ(a.Nodes[i].Name, b.Nodes[i].Name);
    EXPECT_EQ(a.Nodes[i].OwnerID, b.Nodes[i].OwnerID);
    EXPECT_EQ(a.Nodes[i].Transform, b.Nodes[i].Transform) << "node " << i;
  }
  ASSERT_EQ(a.GeomCount(), b.GeomCount());
  for (size_t g = 0; g < a.Geoms.size(); ++g) {
    const auto &x = a.Geoms[g], &y = b.Geoms[g];
    EXPECT_EQ(x.NodeID, y.NodeID);
    EXPECT_EQ(x.SkinID, y.SkinID);
    EXPECT_EQ(x.TCount, y.TCount);
    ASSERT_EQ(x.VCount(), y.VCount());
    for (size_t v = 0; v < x.Vertices.size(); ++v) {
      const auto &p = x.Vertices[v], &q = y.Vertices[v];
      // One check for the whole vertex, so a bad one gives a single message with its place.
      EXPECT_TRUE(p.Position == q.Position && p.Normal == q.Normal && p.Tangent == q.Tangent &&
                  p.Binormal == q.Binormal && p.TexCoords == q.TexCoords && p.Color == q.Color)
          << "geom " << g << " vertex " << v;
    }
    ASSERT_EQ(x.FCount(), y.FCount());
    // Corner order counts: 0,1,2 and 1,2,0 are the same triangle but differ here.
    for (size_t f = 0; f < x.Faces.size(); ++f)
      EXPECT_TRUE(std::equal(x.Faces[f].Indices, x.Faces[f].Indices + 3, y.Faces[f].Indices) &&
                  x.Faces[f].MaterialID == y.Faces[f].MaterialID)
          << "geom " << g << " face " << f;
    EXPECT_EQ(x.Materials, y.Materials);
  }
  ASSERT_EQ(a.SkinCount(), b.SkinCount());
  for (size_t s = 0; s < a.Skins.size(); ++s) {
    const auto &x = a.Skins[s], &y = b.Skins[s];
    EXPECT_EQ(x.GeomID, y.GeomID);
    EXPECT_EQ(x.MaxWeights, y.MaxWeights);
    ASSERT_EQ(x.BoneCount(), y.BoneCount());
    for (size_t i = 0; i < x.Bones.size(); ++i) {
      EXPECT_EQ(x.Bones[i].NodeID, y.Bones[i].NodeID);
      EXPECT_EQ(x.Bones[i].Bind, y.Bones[i].Bind);
    }
    ASSERT_EQ(x.Vertices.size(), y.Vertices.size());
    for (size_t v = 0; v < x.Vertices.size(); ++v) {
      // Weights are compared in stored order, so the same bones listed differently do not match.
      ASSERT_EQ(x.Vertices[v].WeightCount(), y.Vertices[v].WeightCount());
      for (size_t k = 0; k < x.Vertices[v].Weights.size(); ++k) {
        EXPECT_EQ(x.Vertices[v].Weights[k].BoneID, y.Vertices[v].Weights[k].BoneID);
        EXPECT_EQ(x.Vertices[v].Weights[k].Weight, y.Vertices[v].Weights[k].Weight);
      }
    }
  }
  ASSERT_EQ(a.AnimCount(), b.AnimCount());
  for (size_t i = 0; i < a.Anims.size(); ++i) {
    const auto &x = a.Anims[i], &y = b.Anims[i];
    EXPECT_EQ(x.Name, y.Name);
    ASSERT_EQ(x.FrameCount, y.FrameCount);
    ASSERT_EQ(x.NodeCount(), y.NodeCount());
    for (size_t n = 0; n < x.Nodes.size(); ++n) {
      EXPECT_EQ(x.Nodes[n].NodeID, y.Nodes[n].NodeID);
      for (size_t f = 0; f < x.Nodes[n].Frames.size(); ++f) {
        const auto &p = x.Nodes[n].Frames[f], &q = y.Nodes[n].Frames[f];
        EXPECT_TRUE(p.Scaling == q.Scaling && p.Rotation == q.Rotation && p.Translation == q.Translation)
            << "anim " << i << " node " << n << " frame " << f;
      }
    }
  }
  // Of the materials themselves only the number is compared; the slot lists were compared with
  // each geom.
  EXPECT_EQ(a.MaterialCount(), b.MaterialCount());
}

}  // namespace meshx_test
