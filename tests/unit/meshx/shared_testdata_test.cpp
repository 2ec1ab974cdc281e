// The public ".x" samples in the shared test data: every one loads (or, for the damaged
// ones, fails cleanly), the encodings of one cube agree, and the counts agree with assimp
// wherever both importers count the same thing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "meshx_support.h"
#include "tools/meshinfo/mesh_digest.h"

using namespace meshx_test;

namespace {

bool HaveSharedData() { return std::filesystem::is_directory(SharedX("")); }

#define REQUIRE_SHARED_DATA()                                                                    \
  if (!HaveSharedData()) GTEST_SKIP() << "shared .x test data not found at " << SharedX("")

struct Counts {
  uint32_t meshes = 0, faces = 0, bones = 0, anims = 0;
};

Counts CountsOf(const TG2MeshData& d) {
  Counts c;
  c.meshes = d.GeomCount();
  c.anims = d.AnimCount();
  for (const auto& g : d.Geoms) c.faces += g.FCount();
  for (const auto& s : d.Skins) c.bones += s.BoneCount();
  return c;
}

struct SampleFile {
  const char* file;
  bool loads;
  Counts expect;
};

// What our loader reads from each sample. Faces are triangles after fanning.
const SampleFile kSamples[] = {
    {"test_cube_text.x", true, {1, 12, 1, 0}},
    {"test_cube_binary.x", true, {1, 12, 1, 0}},
    {"test_cube_compressed.x", true, {1, 12, 1, 0}},
    {"test.x", true, {1, 12, 0, 0}},
    {"TestFormatDetection", true, {1, 12, 0, 0}},
    {"kwxport_test_cubewithvcolors.x", true, {1, 12, 0, 0}},
    // Two of its four bones name frames the file does not have; they are dropped.
    {"anim_test.x", true, {1, 840, 2, 1}},
    {"BCN_Epileptic.X", true, {3, 5126, 54, 1}},
    {"Testwuson.X", true, {1, 3732, 37, 3}},
    {"fromtruespace_bin32.x", true, {1, 6656, 0, 0}},
    {"malformed_skinweights_oob.x", true, {1, 12, 1, 0}},
    {"OV_GetNextToken", false, {}},
    {"dxsdk/tiny.x", true, {1, 6841, 35, 1}},
    {"dxsdk/tiger.x", true, {1, 602, 0, 0}},
    {"dxsdk/lobby_skybox.x", true, {6, 12, 0, 0}},
    {"dxsdk/skysphere.x", true, {1, 760, 0, 0}},
};

TEST(SharedTestData, EverySampleLoadsOrFailsCleanly) {
  REQUIRE_SHARED_DATA();
  for (const auto& s : kSamples) {
    SCOPED_TRACE(s.file);
    std::string bytes;
    ASSERT_TRUE(ReadFile(SharedX(s.file), bytes));
    CapturedLog log(std::string("sample_") + std::filesystem::path(s.file).filename().string());
    Loaded r = LoadBytes(bytes, log.Log(), s.file);
    ASSERT_EQ(r.ok, s.loads) << r.error;
    Counts c = CountsOf(r.data);
    EXPECT_EQ(c.meshes, s.expect.meshes);
    EXPECT_EQ(c.faces, s.expect.faces);
    EXPECT_EQ(c.bones, s.expect.bones);
    EXPECT_EQ(c.anims, s.expect.anims);
    EXPECT_EQ(log.LinesWith("(E)").size(), s.loads ? 0u : 1u);
    // Whatever loads is safe to index.
    for (const auto& g : r.data.Geoms) {
      for (const auto& f : g.Faces)
        for (uint32_t i : f.Indices) ASSERT_LT(i, g.VCount());
      ASSERT_GE(g.NodeID, 0);
      ASSERT_LT(uint32_t(g.NodeID), r.data.NodeCount());
    }
    for (const auto& sk : r.data.Skins) {
      ASSERT_EQ(sk.Vertices.size(), r.data.Geoms.at(size_t(sk.GeomID)).VCount());
      for (const auto& v : sk.Vertices)
        for (const auto& w : v.Weights) ASSERT_LT(uint32_t(w.BoneID), sk.BoneCount());
    }
    for (const auto& a : r.data.Anims) {
      ASSERT_GE(a.FrameCount, 1u);
      for (const auto& n : a.Nodes) ASSERT_EQ(n.Frames.size(), a.FrameCount);
    }
  }
}

TEST(SharedTestData, MalformedSkinWeightsDropTheBadIndex) {
  REQUIRE_SHARED_DATA();
  std::string bytes;
  ASSERT_TRUE(ReadFile(SharedX("malformed_skinweights_oob.x"), bytes));
  CapturedLog log("malformed_skin");
  Loaded r = LoadBytes(bytes, log.Log(), "malformed_skinweights_oob.x");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(log.LinesWith("name vertices that do not exist; dropped").size(), 1u);
}

TEST(SharedTestData, TextBinaryAndCompressedCubeAreIdentical) {
  REQUIRE_SHARED_DATA();
  Loaded loaded[3];
  const char* files[3] = {"test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"};
  for (int i = 0; i < 3; ++i) {
    std::string bytes;
    ASSERT_TRUE(ReadFile(SharedX(files[i]), bytes));
    loaded[i] = LoadBytes(bytes);
    ASSERT_TRUE(loaded[i].ok) << files[i] << ": " << loaded[i].error;
  }
  {
    SCOPED_TRACE("binary");
    ExpectSameMeshData(loaded[0].data, loaded[1].data);
  }
  {
    SCOPED_TRACE("compressed");
    ExpectSameMeshData(loaded[0].data, loaded[2].data);
  }
}

// These exports carry a rest pose both as frame matrices and as rotation keys; read with the
// wrong quaternion sign the keys would turn every bone the other way.
TEST(SharedTestData, RotationKeysReproduceTheFramesOfTheBindPose) {
  REQUIRE_SHARED_DATA();
  std::string bytes;
  ASSERT_TRUE(ReadFile(SharedX("Testwuson.X"), bytes));
  Loaded r = LoadBytes(bytes);
  ASSERT_TRUE(r.ok);
  const TG2MeshData::TAnim* bind = nullptr;
  for (const auto& a : r.data.Anims)
    if (a.Name == "Wuson_Bind") bind = &a;
  ASSERT_NE(bind, nullptr);
  ASSERT_GT(bind->NodeCount(), 30u);
  for (const auto& n : bind->Nodes) {
    const auto& k = n.Frames[0];
    TG2Mat sampled = G2MatCompose(k.Scaling, k.Rotation, k.Translation);
    const TG2Mat& rest = r.data.Nodes[size_t(n.NodeID)].Transform;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j)
        ASSERT_NEAR(sampled.m[i][j], rest.m[i][j], 1e-3f * (i == 3 ? 100 : 1))
            << r.data.Nodes[size_t(n.NodeID)].Name << " row " << i << " col " << j;
  }
}

// Everything each sample loads to, pinned as the digest `pelmora-meshinfo --digest` prints:
// work on the loader's speed must leave every vertex, weight and animation key as it was.
// When a change means to alter loaded data, the new digests go here with the reason.
TEST(SharedTestData, LoadedDataKeepsItsDigest) {
  REQUIRE_SHARED_DATA();
  const struct {
    const char* file;
    uint64_t digest;
  } kDigests[] = {
      {"BCN_Epileptic.X", 0x056b7a08d53669ecull},
      {"TestFormatDetection", 0x98c404bbcf9eed48ull},
      {"Testwuson.X", 0x59a3233b5c0cd10full},
      {"anim_test.x", 0x1e123d0696603d99ull},
      {"dxsdk/lobby_skybox.x", 0x4d42543257632ed4ull},
      {"dxsdk/skysphere.x", 0xeb249f19f2e7fde8ull},
      {"dxsdk/tiger.x", 0x9adefa70a67be628ull},
      {"dxsdk/tiny.x", 0x89d18347c2b63b34ull},
      {"fromtruespace_bin32.x", 0x4d56b8549cdc616cull},
      {"kwxport_test_cubewithvcolors.x", 0xfea01c17e6aa800aull},
      {"malformed_skinweights_oob.x", 0x2b49f6efa6376850ull},
      {"test.x", 0x98c404bbcf9eed48ull},
      {"test_cube_binary.x", 0x3986caa51f6f5e70ull},
      {"test_cube_compressed.x", 0x3986caa51f6f5e70ull},
      {"test_cube_text.x", 0x3986caa51f6f5e70ull},
  };
  for (const auto& d : kDigests) {
    SCOPED_TRACE(d.file);
    std::string bytes;
    ASSERT_TRUE(ReadFile(SharedX(d.file), bytes));
    Loaded r = LoadBytes(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(meshinfo::DigestHex(meshinfo::MeshDataDigest(r.data)), meshinfo::DigestHex(d.digest));
  }
}

// The digest sees a one-bit change anywhere, down to the last animation key.
TEST(SharedTestData, DigestChangesWithAnyLoadedValue) {
  REQUIRE_SHARED_DATA();
  std::string bytes;
  ASSERT_TRUE(ReadFile(SharedX("Testwuson.X"), bytes));
  Loaded r = LoadBytes(bytes);
  ASSERT_TRUE(r.ok && !r.data.Anims.empty() && !r.data.Skins.empty());
  const uint64_t original = meshinfo::MeshDataDigest(r.data);
  auto flipped = [&](float& f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    bits ^= 1;
    std::memcpy(&f, &bits, 4);
    uint64_t d = meshinfo::MeshDataDigest(r.data);
    bits ^= 1;
    std::memcpy(&f, &bits, 4);
    return d;
  };
  EXPECT_NE(flipped(r.data.Anims.back().Nodes.back().Frames.back().Translation.z), original);
  for (auto& v : r.data.Skins[0].Vertices)
    if (!v.Weights.empty()) {
      EXPECT_NE(flipped(v.Weights.back().Weight), original);
      break;
    }
  EXPECT_NE(flipped(r.data.Geoms[0].Vertices.back().Binormal.x), original);
  EXPECT_NE(flipped(r.data.Nodes.back().Transform.m[3][3]), original);
  EXPECT_EQ(meshinfo::MeshDataDigest(r.data), original);
}

// `assimp info` as an independent count, when installed.
bool AssimpCounts(const std::string& path, Counts& c) {
  std::string cmd = "assimp info '" + path + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  std::map<std::string, uint32_t> v;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    char key[64];
    unsigned value;
    if (std::sscanf(line, "%63[A-Za-z ]: %u", key, &value) == 2) {
      std::string k = key;
      while (!k.empty() && k.back() == ' ') k.pop_back();
      v.emplace(k, value);
    }
  }
  pclose(p);
  if (!v.count("Meshes")) return false;
  c.meshes = v["Meshes"];
  c.faces = v["Faces"];
  c.bones = v["Bones"];
  c.anims = v["Animations"];
  return true;
}

TEST(SharedTestData, CountsAgreeWithAssimp) {
  REQUIRE_SHARED_DATA();
  if (std::system("command -v assimp >/dev/null 2>&1") != 0) GTEST_SKIP() << "assimp is not installed";
  for (const auto& s : kSamples) {
    if (!s.loads || std::string(s.file) == "malformed_skinweights_oob.x") continue;
    SCOPED_TRACE(s.file);
    Counts theirs;
    ASSERT_TRUE(AssimpCounts(SharedX(s.file), theirs));
    EXPECT_EQ(s.expect.faces, theirs.faces);
    EXPECT_EQ(s.expect.anims, theirs.anims);
    // assimp splits meshes by material (ours keep one geom with material slots) and keeps
    // bones of frames that are missing; those two files differ by design.
    if (std::string(s.file) != "kwxport_test_cubewithvcolors.x") {
      EXPECT_EQ(s.expect.meshes, theirs.meshes);
    }
    if (std::string(s.file) != "anim_test.x") {
      EXPECT_EQ(s.expect.bones, theirs.bones);
    }
  }
}

}  // namespace
