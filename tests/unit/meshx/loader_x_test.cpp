/*
 * Builds small .x files, mostly as strings in memory, runs them through the loader and compares
 * the resulting nodes, geometry, skins and animations with values worked out by hand. The helpers
 * at the top write headers, matrices and rotation keys in the file's own syntax, and the tests
 * splice them into frame, mesh and animation bodies. Tests of valid input stop if the load fails,
 * since later checks index into the loaded data. Where messages matter, a captured log is passed
 * in and its lines are counted. The tests share only constants and pure helpers, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/g2_mesh_geometry.h"
#include "meshx_support.h"
#include "support/math_expect.h"

using namespace meshx_test;

namespace {

// Sixteen values in row order, with the translation in the last row. With no translation or
// rotation here, a frame that uses it leaves expected positions and poses unchanged.
const char* kIdentity = "FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }";

// The magic must stay four characters long, because the version (0303), the encoding (txt) and the
// float size (0032) follow directly after it.
std::string Header(const char* magic = "xof ") { return std::string(magic) + "0303txt 0032\n"; }

// Comparing composed matrices rather than raw keys avoids false differences, because the
// quaternions q and -q describe the same rotation.
TG2Mat KeyMatrix(const TG2MeshData::TAnimKey& k) { return G2MatCompose(k.Scaling, k.Rotation, k.Translation); }

// How exporters write a rotation key for the rotation q: w, then the conjugate's x, y, z.
std::string RotationKeyValues(const TG2Quat& q) {
  char buf[160];
  // Nine significant digits are enough to read back exactly the same float. Each number takes at
  // most 15 characters, so four of them with commas fit the buffer easily.
  std::snprintf(buf, sizeof buf, "%.9g,%.9g,%.9g,%.9g", q.w, -q.x, -q.y, -q.z);
  return buf;
}

// Writes the matrix row by row, with a comma before every value but the first. For example, i = 6
// picks m[1][2].
std::string MatrixValues(const TG2Mat& m) {
  std::string s;
  char buf[32];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(buf, sizeof buf, "%s%.9g", i ? "," : "", m.m[i / 4][i % 4]);
    s += buf;
  }
  return s;
}

TEST(LoaderX, HeaderMagicIgnoresCase) {
  struct Case {
    const char* head;
    bool accepted;
  } cases[] = {
      {"xof ", true}, {"XOF ", true}, {"XoF ", true}, {"xofx", false}, {"abc ", false},
  };
  std::string body = std::string("Frame A { ") + kIdentity + " }\n";
  for (const auto& c : cases) {
    std::string file = Header(c.head) + body;
    // The quick probe and the full load must give the same verdict. "xofx" shows that the fourth
    // character counts too: it has to be the space.
    EXPECT_EQ(TG2MeshLoaderX::CanLoadStream(reinterpret_cast<const uint8_t*>(file.data()), file.size()), c.accepted)
        << c.head;
    Loaded r = LoadBytes(file);
    EXPECT_EQ(r.ok, c.accepted) << c.head;
    if (c.accepted) {
      EXPECT_EQ(r.data.NodeCount(), 1u);
    }
  }
  // Two bytes are fewer than the magic itself, so the probe has to turn them down by length.
  EXPECT_FALSE(TG2MeshLoaderX::CanLoadStream(reinterpret_cast<const uint8_t*>("xo"), 2));
}

TEST(LoaderX, FramesMeshesAndFanning) {
  std::string file = Header() + R"(
template Frame { <3d82ab46-62da-11cf-ab39-0020af71e433> [...] }
Header { 1; 0; 1; }
Frame Root {
  )" + kIdentity + R"(
  Frame Child { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; } }
  Mesh Shape {
    6;
    0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;;
    3;
    4; 0,1,2,3;,
    5; 1,4,5,2,0;,
    2; 0,1;;
    MeshTextureCoords { 6; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;, 0.25;0.75;; }
    MeshMaterialList { 1; 3; 0,0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "a.png"; } } }
  }
}
Frame Second { }
)";
  CapturedLog log("fanning");
  Loaded r = LoadBytes(file, log.Log());
  ASSERT_TRUE(r.ok) << r.error;
  // Nodes are numbered in the order their frames open, nested ones included: Root is 0, Child 1
  // and Second 2. OwnerID is the parent's number, or -1 for a top-level frame.
  ASSERT_EQ(r.data.NodeCount(), 3u);
  EXPECT_EQ(r.data.Nodes[0].Name, "Root");
  EXPECT_EQ(r.data.Nodes[1].OwnerID, 0);
  EXPECT_EQ(r.data.Nodes[1].Transform.m[3][1], 6.0f);
  EXPECT_EQ(r.data.Nodes[2].OwnerID, -1);
  ASSERT_EQ(r.data.GeomCount(), 1u);
  const auto& g = r.data.Geoms[0];
  EXPECT_EQ(g.NodeID, 0);
  EXPECT_EQ(g.SkinID, -1);
  EXPECT_EQ(g.TCount, 1u);
  EXPECT_EQ(g.VCount(), 6u);
  // A quad gives two triangles and a pentagon three, fanned from the first corner; a
  // two-corner face gives none.
  const uint32_t expected[5][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}, {1, 2, 0}};
  // Every triangle starts at the face's first corner and takes the next two neighbours in order.
  // The pentagon 1,4,5,2,0 therefore gives 1,4,5, then 1,5,2, then 1,2,0, which keeps the winding.
  // The count must hold before the loop indexes five faces.
  ASSERT_EQ(g.FCount(), 5u);
  for (int f = 0; f < 5; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(g.Faces[f].Indices[k], expected[f][k]) << f;
  // Texture coordinates arrive as written; v is not flipped to 1 - v.
  EXPECT_EQ(g.Vertices[5].TexCoords[0], TG2Vec2(0.25f, 0.75f));
  // Without MeshNormals the normals are computed; clockwise faces are front faces, and
  // these wind counter-clockwise as seen from -z, so they face +z.
  EXPECT_NEAR(g.Vertices[0].Normal.z, 1.0f, 1e-6f);
  // The tangent is computed as well, and must be a unit vector at right angles to the normal.
  EXPECT_NEAR(G2Vec3Len(g.Vertices[0].Tangent), 1.0f, 1e-5f);
  EXPECT_NEAR(G2Vec3Dot(g.Vertices[0].Tangent, g.Vertices[0].Normal), 0.0f, 1e-5f);
  // One "Default" material; every face in slot 0.
  ASSERT_EQ(r.data.MaterialCount(), 1u);
  EXPECT_EQ(r.data.Materials[0].Channels.at(0).Name, "Default");
  EXPECT_EQ(g.Materials, std::vector<uint32_t>{0});
  for (const auto& f : g.Faces) EXPECT_EQ(f.MaterialID, 0u);
  // The material list is skipped with its nested objects; the template and the header silently.
  EXPECT_EQ(log.LinesWith("(W) Template ignored in Mesh (Shape): MeshMaterialList").size(), 1u);
  // The broader search also finds just one line, so no other object, such as the texture
  // coordinates, the template or the header, was reported as ignored. The last check widens this
  // to everything the loader logged.
  EXPECT_EQ(log.LinesWith("Template ignored").size(), 1u);
  EXPECT_EQ(log.LinesWith("[==LoaderX===]").size(), 1u);
}

TEST(LoaderX, NormalsWithTheirOwnFacesSplitVerticesAndCarryWeights) {
  // Two triangles sharing the edge 1-2 with a crease: the shared vertices get two normals.
  std::string file = Header() + R"(
Frame Root { )" + kIdentity + R"(
  Mesh Crease {
    4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;1;;
    2; 3; 0,2,1;, 3; 1,2,3;;
    MeshNormals {
      3; 0;0;-1;, 0;0;-1;, 0.57735;0.57735;-0.57735;;
      2; 3; 0,1,0;, 3; 2,2,2;;
    }
    SkinWeights { "Root"; 2; 1, 3; 0.25, 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  }
}
)";
  // Face 0 uses positions 0,2,1 with the normal pointing to -z. Face 1 uses 1,2,3 with the slanted
  // normal, so vertices 1 and 2 need copies, appended as 4 and 5. Vertex 3 has no normal yet and
  // takes the slanted one in place, giving 4 + 2 = 6 vertices.
  Loaded r = LoadBytes(file);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& g = r.data.Geoms[0];
  // Normals 0 and 1 are equal and must not split; vertex 1 and 2 are split for the second face.
  ASSERT_EQ(g.VCount(), 6u);
  EXPECT_EQ(g.Faces[0].Indices[0], 0u);
  EXPECT_EQ(g.Faces[0].Indices[1], 2u);
  EXPECT_EQ(g.Faces[0].Indices[2], 1u);
  EXPECT_EQ(g.Faces[1].Indices[0], 4u);  // copy of vertex 1
  EXPECT_EQ(g.Faces[1].Indices[1], 5u);  // copy of vertex 2
  EXPECT_EQ(g.Faces[1].Indices[2], 3u);
  EXPECT_EQ(g.Vertices[4].Position, TG2Vec3(1, 0, 0));
  EXPECT_EQ(g.Vertices[5].Position, TG2Vec3(0, 1, 0));
  EXPECT_NEAR(g.Vertices[4].Normal.x, 0.57735f, 1e-6f);
  EXPECT_EQ(g.Vertices[1].Normal, TG2Vec3(0, 0, -1));
  // Vertex 1's weight goes with both of its copies.
  ASSERT_EQ(g.SkinID, 0);
  const auto& skin = r.data.Skins[0];
  // The skin's vertex list must grow with the geometry's. The file gives 0.25 to vertex 1 and 1.0
  // to vertex 3; copy 4 inherits the 0.25, while copy 5 comes from vertex 2, which has no weight.
  ASSERT_EQ(skin.Vertices.size(), 6u);
  EXPECT_EQ(skin.Vertices[1].WeightCount(), 1u);
  EXPECT_EQ(skin.Vertices[4].WeightCount(), 1u);
  EXPECT_EQ(skin.Vertices[4].Weights[0].Weight, 0.25f);
  EXPECT_EQ(skin.Vertices[5].WeightCount(), 0u);
  EXPECT_EQ(skin.Vertices[3].Weights[0].Weight, 1.0f);
}

// One corner shared by three faces, each face with a normal of its own: the corner's second
// copy is linked from inside the list of copies, which grows while it is linked. The file
// is also a seed of the ".x" fuzz target.
TEST(LoaderX, ACornerWithThreeNormalsGetsTwoCopies) {
  std::string file;
  // Read from the source tree, so moving or renaming the corpus file breaks this test.
  ASSERT_TRUE(ReadFile(std::string(PELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/meshx/three_normals.x", file));
  Loaded r = LoadBytes(file);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& g = r.data.Geoms[0];
  // Face 0 keeps vertices 0-2; face 1 copies 0 and 2 (4, 5); face 2 copies 0, 3 and 1 (6-8).
  ASSERT_EQ(g.VCount(), 9u);
  ASSERT_EQ(g.Faces.size(), 3u);
  // Vertex 3 is first used by face 1 and takes that face's normal without a copy. Face 2 comes
  // later and needs copies of all its corners, so the total is 4 + 2 + 3 = 9.
  EXPECT_EQ(g.Faces[1].Indices[0], 4u);
  EXPECT_EQ(g.Faces[1].Indices[1], 5u);
  EXPECT_EQ(g.Faces[1].Indices[2], 3u);
  EXPECT_EQ(g.Faces[2].Indices[0], 6u);
  EXPECT_EQ(g.Faces[2].Indices[1], 7u);
  EXPECT_EQ(g.Faces[2].Indices[2], 8u);
  // These are the original and the two copies of the shared corner: same position, one normal per
  // face.
  for (uint32_t v : {0u, 4u, 6u}) EXPECT_EQ(g.Vertices[v].Position, TG2Vec3(0, 0, 0)) << v;
  EXPECT_EQ(g.Vertices[0].Normal, TG2Vec3(0, 0, 1));
  EXPECT_EQ(g.Vertices[4].Normal, TG2Vec3(1, 0, 0));
  EXPECT_EQ(g.Vertices[6].Normal, TG2Vec3(0, 1, 0));
}

// Keys at 4800 and 9600 ticks with 4800 ticks per second: frames 0 and 30, frame 15 halfway.
TEST(LoaderX, KeyTimesBecomeFramesAtThirtyPerSecond) {
  TG2Quat q1 = G2QuatRotationAxis({0, 1, 0}, 1.2f);
  // Both keys use the same two times. Type 2 keys carry three position values and type 0 keys four
  // rotation values, starting from no rotation and ending at q1.
  auto file = [&](bool withTicks, const char* t0, const char* t1) {
    return Header() + (withTicks ? "AnimTicksPerSecond { 4800; }\n" : "") + "Frame Bone { " + kIdentity + " }\n" +
           "AnimationSet Walk { Animation { {Bone}\n"
           "  AnimationKey { 2; 2; " + t0 + "; 3; 0,0,0;;, " + t1 + "; 3; 10,20,-30;;; }\n"
           "  AnimationKey { 0; 2; " + t0 + "; 4; 1,0,0,0;;, " + t1 + "; 4; " + RotationKeyValues(q1) + ";;; }\n"
           "} }\n";
  };
  Loaded r = LoadBytes(file(true, "4800", "9600"));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.data.AnimCount(), 1u);
  const auto& a = r.data.Anims[0];
  EXPECT_EQ(a.Name, "Walk");
  EXPECT_EQ(a.FrameRate, 30u);
  // The keys span (9600 - 4800) / 4800 * 30 = 30 frames, and both ends count, which makes 31. The
  // first key's time is subtracted; without that there would be 61 frames.
  ASSERT_EQ(a.FrameCount, 31u);
  ASSERT_EQ(a.NodeCount(), 1u);
  const auto& f = a.Nodes[0].Frames;
  EXPECT_EQ(f[0].Translation, TG2Vec3(0, 0, 0));
  EXPECT_EQ(f[30].Translation, TG2Vec3(10, 20, -30));
  EXPECT_NEAR(f[15].Translation.x, 5, 1e-5f);
  EXPECT_NEAR(f[15].Translation.z, -15, 1e-5f);
  // Halfway through a turn of 1.2 about one axis is a turn of 0.6. The absolute value accepts
  // either sign of the quaternion.
  EXPECT_NEAR(std::fabs(G2QuatDot(f[15].Rotation, G2QuatRotationAxis({0, 1, 0}, 0.6f))), 1, 1e-6f);
  EXPECT_NEAR(std::fabs(G2QuatDot(f[30].Rotation, q1)), 1, 1e-6f);

  // Without AnimTicksPerSecond the ticks are frames at 30 per second already.
  Loaded plain = LoadBytes(file(false, "100", "130"));
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(plain.data.Anims[0].FrameCount, 31u);
  EXPECT_NEAR(plain.data.Anims[0].Nodes[0].Frames[15].Translation.y, 10, 1e-5f);
}

// The same poses as matrix keys on one frame and as rotation and position keys on another
// must sample to the same matrices; this pins the sign convention of rotation keys.
TEST(LoaderX, MatrixKeysAndRotationKeysAgree) {
  // The gaps of 10 and 15 ticks differ on purpose for the comparison: a sampler that assumed even
  // spacing would miss the pose at tick 10.
  struct Pose {
    int ticks;
    TG2Quat r;
    TG2Vec3 t;
  } poses[] = {
      {0, G2QuatRotationAxis({0, 1, 0}, 0.7f), {1, 2, 3}},
      {10, G2QuatRotationAxis({1, 0, 0}, -0.4f), {0, 0, 4}},
      {25, G2QuatRotationAxis({1, 1, 1}, 2.0f), {-2, 1, 0}},
  };
  std::string matrixKeys, rotKeys, posKeys;
  for (size_t i = 0; i < 3; ++i) {
    const auto& p = poses[i];
    // A key ends with two semicolons and a comma when another follows; the last one ends with
    // three semicolons.
    std::string sep = i + 1 < 3 ? ";;,\n" : ";;;\n";
    std::string t = std::to_string(p.ticks);
    // Rotation comes first and translation second, which leaves the translation in the last row
    // where the file format expects it. The 16, like the 4 and 3 below, is the number of values in
    // the key.
    matrixKeys += t + "; 16; " + MatrixValues(G2MatRotationQuat(p.r) * G2MatTranslation(p.t)) + sep;
    rotKeys += t + "; 4; " + RotationKeyValues(p.r) + sep;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.9g,%.9g,%.9g", p.t.x, p.t.y, p.t.z);
    posKeys += t + "; 3; " + buf + sep;
  }
  std::string file = Header() + "Frame A { " + kIdentity + " }\nFrame B { " + kIdentity + " }\n" +
                     "AnimationSet Pose {\n"
                     " Animation { {A} AnimationKey { 4; 3;\n" + matrixKeys + " } }\n"
                     " Animation { {B} AnimationKey { 0; 3;\n" + rotKeys + " }\n"
                     "   AnimationKey { 2; 3;\n" + posKeys + " } }\n}\n";
  Loaded r = LoadBytes(file);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& a = r.data.Anims.at(0);
  ASSERT_EQ(a.FrameCount, 26u);
  ASSERT_EQ(a.NodeCount(), 2u);
  // Frames between keys are compared too, so a matrix key must be split into parts that
  // interpolate just like separate rotation and position keys.
  for (uint32_t f = 0; f < a.FrameCount; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    ExpectMatNear(KeyMatrix(a.Nodes[0].Frames[f]), KeyMatrix(a.Nodes[1].Frames[f]), 2e-5f);
  }
  // Agreement alone would also hold if both forms were wrong in the same way, so one key is
  // checked against the pose it was written from. Without a tick rate, tick 10 is frame 10.
  ExpectMatNear(KeyMatrix(a.Nodes[1].Frames[10]), G2MatRotationQuat(poses[1].r) * G2MatTranslation(poses[1].t),
                1e-5f);
}

TEST(LoaderX, SkinsKeepTheFirstFourWeightsAsListed) {
  std::string frames, weights;
  for (int b = 0; b < 6; ++b) {
    std::string n = "B" + std::to_string(b);
    frames += "Frame " + n + " { " + kIdentity + " }\n";
    // Vertex 0 gets a weight from every bone; vertex 1 only from B0.
    std::string w = "0.1" + std::to_string(b);
    // B0 lists vertices 0 and 1; the other bones list only vertex 0. Vertex 0 thus gets 0.10 to
    // 0.15 in bone order, and vertex 2 gets nothing.
    weights += "SkinWeights { \"" + n + "\"; " + (b == 0 ? "2; 0, 1; " + w + ", 1.0;" : "1; 0; " + w + ";") +
               " 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n";
  }
  std::string file = Header() + frames + "Frame M { " + kIdentity +
                     " Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;\n" + weights + "} }\n";
  Loaded r = LoadBytes(file);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.data.SkinCount(), 1u);
  const auto& skin = r.data.Skins[0];
  // The loaded skin still knows all six weights. The cut to four happens when the geometry is
  // built.
  EXPECT_EQ(skin.MaxWeights, 6u);
  EXPECT_EQ(skin.BoneCount(), 6u);
  EXPECT_EQ(skin.Bones[3].NodeID, 3);
  TG2MeshGeometry geo = TG2MeshGeometry::Build(r.data.Geoms[0], &skin);
  EXPECT_EQ(geo.MaxWeights, 4u);
  EXPECT_EQ(geo.VertexStride, TG2MeshGeometry::kSkinnedStride);
  // The stride is in bytes and the data in floats, hence the division by 4. In each vertex, floats
  // 14 to 17 hold bone indices and 18 to 21 the weights.
  const float* v0 = geo.Vertices.data();
  const float* v1 = v0 + geo.VertexStride / 4;
  const float* v2 = v1 + geo.VertexStride / 4;
  // The dropped weights, 0.14 and 0.15, are the largest, so this fails if the choice is made by
  // size instead of file order.
  const float idx[] = {0, 1, 2, 3}, w0[] = {0.10f, 0.11f, 0.12f, 0.13f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v0[14 + k], idx[k]);
    EXPECT_FLOAT_EQ(v0[18 + k], w0[k]);  // as stored, not renormalised
  }
  EXPECT_EQ(v1[18], 1.0f);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(v1[18 + k], 0.0f);
  // A vertex without any weight gets four zeros.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(v2[18 + k], 0.0f);
}

TEST(LoaderX, DamageThatCanBeDroppedIsDroppedWithAWarning) {
  std::string file = Header() + R"(
Frame Root { )" + kIdentity + R"(
  Mesh Bad {
    3; 0;0;0;, 1;0;0;, 0;1;0;;
    2; 3; 0,1,2;, 3; 0,1,7;;
    SkinWeights { "Root"; 2; 1, 99; 0.5, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Nowhere"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  }
}
AnimationSet S { Animation { {Ghost} AnimationKey { 2; 1; 0; 3; 1,2,3;;; } } }
)";
  CapturedLog log("dropped");
  Loaded r = LoadBytes(file, log.Log(), "bad.x");
  ASSERT_TRUE(r.ok) << r.error;
  const auto& g = r.data.Geoms.at(0);
  // The face 0,1,7 refers to a vertex beyond the three that exist, so only the first face stays.
  EXPECT_EQ(g.FCount(), 1u);
  ASSERT_EQ(r.data.SkinCount(), 1u);
  EXPECT_EQ(r.data.Skins[0].BoneCount(), 1u);
  // Only the entry for vertex 99 is lost; the valid weight in the same list stays.
  EXPECT_EQ(r.data.Skins[0].Vertices[1].WeightCount(), 1u);
  EXPECT_EQ(r.data.Anims.at(0).NodeCount(), 0u);
  EXPECT_EQ(r.data.Anims.at(0).FrameCount, 1u);  // never 0: frames are taken modulo the count
  // The file has four faults, and the warnings match in number: a bad face index, a bad weight
  // index, a skin for a missing frame and an animation of a missing frame.
  EXPECT_EQ(log.LinesWith("(W)").size(), 4u);
  EXPECT_EQ(log.LinesWith("(E)").size(), 0u);
}

TEST(LoaderX, ReferencesResolveToFramesDeclaredLater) {
  // The animation names Late before that frame exists, so the name has to be kept and looked up
  // once the frames are known. The options object in between must not stop the key after it from
  // being read.
  std::string file = Header() + "AnimationSet Early { Animation A1 { { Late } AnimationOptions { 1; 0; }\n"
                                "AnimationKey { 1; 1; 0; 3; 2,2,2;;; } } }\nFrame Late { " + kIdentity + " }\n";
  CapturedLog log("refs");
  Loaded r = LoadBytes(file, log.Log());
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.data.Anims.at(0).NodeCount(), 1u);
  EXPECT_EQ(r.data.Anims[0].Nodes[0].NodeID, 0);
  EXPECT_EQ(r.data.Anims[0].Nodes[0].Frames[0].Scaling, TG2Vec3(2, 2, 2));
  EXPECT_EQ(log.LinesWith("(W) Template ignored in Animation (A1): AnimationOptions").size(), 1u);
}

// Files the parser rejects: empty data and exactly one error line naming file and reason.
TEST(LoaderX, RejectedFilesLogOneLineAndExportNothing) {
  // None of these frames is closed, so the nesting limit has to trigger before the parser reaches
  // the end of the data, which would give a different reason.
  std::string deep = Header();
  for (int i = 0; i < 100; ++i) deep += "Frame F { ";
  // Each reason is only a part of the expected message. The huge counts claim far more elements
  // than the few bytes after them could hold, and the key values case gives a rotation key three
  // values instead of four.
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"short", "xof 03", "shorter than its header"},
      {"magic", "abc 0303txt 0032Frame A {}", "no \"xof \" header"},
      {"encoding", "xof 0303zzz 0032Frame A {}", "unknown .x encoding"},
      {"floats", "xof 0303txt 0016Frame A {}", "unsupported float size"},
      {"version", "xof 0102txt 0032Frame A {}", "unsupported .x version"},
      {"truncated", Header() + "Frame A { Mesh { 3; 0;0;0;, 1;0;", "expected a number"},
      {"unclosed", Header() + "Frame A { Frame B { ", "unexpected end of file"},
      {"unbalanced", Header() + "Frame A { } }", "unbalanced"},
      {"huge count", Header() + "Frame A { Mesh { 2147483648; 0;0;0;; 0;; } }", "count of vertices"},
      {"huge faces", Header() + "Mesh { 1; 0;0;0;; 4000000000; 3; 0,0,0;; }", "count of faces"},
      {"huge corners", Header() + "Mesh { 1; 0;0;0;; 1; 4000000000; 0,0,0;; }", "count of face corners"},
      {"huge weights", Header() + "Frame A { Mesh { 1; 0;0;0;; 0;; SkinWeights { \"A\"; 3000000000; } } }",
       "count of skin weights"},
      {"key values", Header() + "Frame A {} AnimationSet { Animation { {A} AnimationKey { 0; 1; 0; 3; 1,0,0;;; } } }",
       "with 3 values"},
      {"garbage", Header() + "Frame A { ) }", "unexpected character"},
      {"deep", deep, "nested too deeply"},
  };
  for (const auto& c : cases) {
    CapturedLog log(std::string("reject_") + c.what);
    Loaded r = LoadBytes(c.bytes, log.Log(), std::string(c.what) + ".x");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.data.NodeCount() + r.data.GeomCount() + r.data.AnimCount() + r.data.MaterialCount(), 0u) << c.what;
    auto lines = log.Lines();
    // The lines below read lines[0], so a wrong count ends the whole test here and later cases do
    // not run.
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("(E) Can not load mesh \"" + std::string(c.what) + ".x\": "), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.what << ": " << lines[0];
  }
}

TEST(LoaderX, AbsurdKeyTimesDropTheSetInsteadOfAllocating) {
  // At one tick per second the second key of Long falls on frame 4000000000 * 30, about 1.2e11,
  // which does not fit a 32-bit frame count. Short has a single key at 0 and must survive as the
  // only animation.
  std::string file = Header() + "AnimTicksPerSecond { 1; }\nFrame A { " + kIdentity + " }\n" +
                     "AnimationSet Long { Animation { {A} AnimationKey { 2; 2; 0; 3; 0,0,0;;, 4000000000; 3; 1,1,1;;; } } }\n"
                     "AnimationSet Short { Animation { {A} AnimationKey { 2; 1; 0; 3; 0,0,0;;; } } }\n";
  CapturedLog log("long");
  Loaded r = LoadBytes(file, log.Log());
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.data.AnimCount(), 1u);
  EXPECT_EQ(r.data.Anims[0].Name, "Short");
  EXPECT_EQ(log.LinesWith("(W) AnimationSet (Long): too long").size(), 1u);
}

}  // namespace
