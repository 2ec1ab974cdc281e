/*
 * Checks how a mesh instance turns a frame number into node matrices, bone matrices and a bounding
 * box. Mesh data built in code goes through FromData into a shared rig, and TG2MeshInst poses that
 * rig. FrameSet and FrameSetFast write TransformCur from the keys; ComputeTransforms then carries
 * it down the hierarchy into TransformRen and the skin matrices, which the box follows. After
 * TransformCur is changed by hand, ComputeTransforms has to run before the others are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/g2_mesh_inst.h"
#include "support/math_expect.h"

namespace {

// Node 0 is a root with node 1 as its child; node 2 is a second root. The "Walk"
// animation moves node 1: on frame k it is scaled by 1 + k, turned k * 0.1 rad about z
// and moved k along x. Node 2 has no track. Geom 0 is skinned to nodes 0 and 1 (two
// vertices each), geom 1 is a static box on node 2.
TG2MeshData FixtureData(uint32_t frames = 10) {
  TG2MeshData d;
  d.Nodes.resize(3);
  d.Nodes[0].Name = "Root";
  d.Nodes[1].Name = "Arm";
  d.Nodes[1].OwnerID = 0;
  d.Nodes[1].Transform = G2MatTranslation(0, 2, 0);
  d.Nodes[2].Name = "Prop";
  d.Nodes[2].Transform = G2MatTranslation(10, 0, 0);

  TG2MeshData::TAnim walk;
  walk.Name = "Walk";
  walk.FrameCount = frames;
  TG2MeshData::TAnimNode track;
  track.NodeID = 1;
  for (uint32_t k = 0; k < frames; ++k) {
    TG2MeshData::TAnimKey key;
    // KeyMatrix repeats these formulas, so a change here has to be made there too. Frame 3, for
    // example, has scale 4, a turn of 0.3 rad and x = 3.
    key.Scaling = {1.0f + k, 1.0f + k, 1.0f + k};
    key.Rotation = G2QuatRotationAxis({0, 0, 1}, 0.1f * k);
    key.Translation = {float(k), 0, 0};
    track.Frames.push_back(key);
  }
  walk.Nodes.push_back(track);
  d.Anims.push_back(walk);

  TG2MeshData::TGeom skinned;
  skinned.NodeID = 0;
  skinned.SkinID = 0;
  // The vertices climb from y = 0 to 3, the lower two for the root bone and the upper two for the
  // arm bone, so lifting the arm raises only the top of the box.
  for (TG2Vec3 p : {TG2Vec3{-1, 0, 0}, TG2Vec3{1, 1, 0}, TG2Vec3{-1, 2, 0}, TG2Vec3{1, 3, 0}}) {
    TG2MeshData::TVertex v;
    v.Position = p;
    skinned.Vertices.push_back(v);
  }
  d.Geoms.push_back(skinned);
  TG2MeshData::TSkin skin;
  skin.GeomID = 0;
  // Each bone pairs a node with a bind matrix that takes a vertex into that node's space. The arm
  // rests 2 up, hence 2 down here.
  skin.Bones = {{0, TG2Mat()}, {1, G2MatTranslation(0, -2, 0)}};
  skin.Vertices.resize(4);
  skin.Vertices[0].Weights = {{0, 1.0f}};
  skin.Vertices[1].Weights = {{0, 1.0f}};
  skin.Vertices[2].Weights = {{1, 1.0f}};
  skin.Vertices[3].Weights = {{1, 1.0f}};
  d.Skins.push_back(skin);

  TG2MeshData::TGeom prop;
  prop.NodeID = 2;
  // Two opposite corners are enough to span the box; with the node at x = 10 it reaches from 9.5
  // to 10.5.
  for (TG2Vec3 p : {TG2Vec3{-0.5f, -0.5f, -0.5f}, TG2Vec3{0.5f, 0.5f, 0.5f}}) {
    TG2MeshData::TVertex v;
    v.Position = p;
    prop.Vertices.push_back(v);
  }
  d.Geoms.push_back(prop);
  return d;
}

// Each call builds a rig of its own, so two calls give equal data in different objects, which the
// rebinding test relies on.
std::shared_ptr<const TG2MeshRig> FixtureRig(uint32_t frames = 10) {
  return std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(FixtureData(frames)));
}

// The matrix expected for whole frame k. It does not hold past the last frame, where the blend
// heads back to frame 0, so the test at 9.5 writes its values out.
TG2Mat KeyMatrix(float k) {
  return G2MatCompose({1 + k, 1 + k, 1 + k}, G2QuatRotationAxis({0, 0, 1}, 0.1f * k), {k, 0, 0});
}

struct WrapCase {
  float frame;
  uint32_t k0, k1;
  // The weight of key k1: frame 2.25 is key 2 with a quarter of the way to key 3.
  float t;
};

class WrapFrame : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapFrame, OnTenFrames) {
  const WrapCase& c = GetParam();
  // Start values that no case expects, so an output left unwritten fails.
  uint32_t k0 = 99, k1 = 99;
  float t = -1;
  ASSERT_TRUE(TG2MeshInst::WrapFrame(c.frame, 10, k0, k1, t));
  EXPECT_EQ(k0, c.k0);
  EXPECT_EQ(k1, c.k1);
  EXPECT_NEAR(t, c.t, 1e-5f);
}

// A negative frame ends up where adding tens would put it: -23 becomes 7, and -1.25 becomes 8.75,
// which is keys 8 and 9 with t = 0.75. Exactly -10 has to give 0, since 10 would be no valid key.
INSTANTIATE_TEST_SUITE_P(Table, WrapFrame,
                         ::testing::Values(WrapCase{0, 0, 1, 0}, WrapCase{2.25f, 2, 3, 0.25f},
                                           WrapCase{9.5f, 9, 0, 0.5f},     // last frame blends into frame 0
                                           WrapCase{23, 3, 4, 0},          // past the end wraps
                                           WrapCase{-1.25f, 8, 9, 0.75f},  // 8.75
                                           WrapCase{-0.5f, 9, 0, 0.5f},    // 9.5
                                           WrapCase{-10, 0, 1, 0}, WrapCase{-23, 7, 8, 0}));

// Without frames there is nothing to wrap into, and NaN or infinity has no place in the range, so
// the answer is false. A huge finite frame is still wrapped, and there only the key's range is
// checked.
TEST(WrapFrameLimits, EmptyAnimationOrNonNumberFrameIsRefused) {
  uint32_t k0, k1;
  float t;
  EXPECT_FALSE(TG2MeshInst::WrapFrame(1.0f, 0, k0, k1, t));
  EXPECT_FALSE(TG2MeshInst::WrapFrame(std::nanf(""), 10, k0, k1, t));
  EXPECT_FALSE(TG2MeshInst::WrapFrame(INFINITY, 10, k0, k1, t));
  ASSERT_TRUE(TG2MeshInst::WrapFrame(1e9f, 10, k0, k1, t));
  EXPECT_LT(k0, 10u);
}

TEST(FrameSet, WholeFramePastTheEndShowsThatFrameExactly) {
  TG2MeshInst inst(FixtureRig());
  // 23 less two rounds of 10 is 3 with no fraction, so the blend must give key 3 unchanged.
  inst.FrameSet("Walk", 23);
  ExpectMatNear(inst.NodeTransforms[1].TransformCur, KeyMatrix(3));
}

// Frame 9 has scale 10 and x = 9, frame 0 has scale 1 and x = 0, hence 5.5 and 4.5. Stopping at
// the last frame would leave 10 and 9.
TEST(FrameSet, LastFrameBlendsHalfWayIntoFrameZero) {
  TG2MeshInst inst(FixtureRig());
  inst.FrameSet("Walk", 9.5f);
  // Scale and position halfway between frame 9 and frame 0; the turn halfway along the
  // short arc between 0.9 and 0 rad.
  ExpectMatNear(inst.NodeTransforms[1].TransformCur,
                G2MatCompose({5.5f, 5.5f, 5.5f}, G2QuatRotationAxis({0, 0, 1}, 0.45f), {4.5f, 0, 0}));
}

TEST(FrameSet, NegativeFrameCountsBackFromTheEnd) {
  TG2MeshInst a(FixtureRig()), b(FixtureRig());
  a.FrameSet("Walk", -1.25f);
  b.FrameSet("Walk", 8.75f);
  ExpectMatNear(a.NodeTransforms[1].TransformCur, b.NodeTransforms[1].TransformCur, 1e-5f);
}

TEST(FrameSet, UnknownNameKeepsThePose) {
  TG2MeshInst inst(FixtureRig());
  inst.FrameSet("Walk", 4);
  const auto before = inst.NodeTransforms;
  // Case counts in a name, so "walk" is as unknown as the rest. Frame 7 differs from the pose at
  // 4, so a name accepted by mistake would show.
  for (const char* name : {"walk", "Run", "", "NoName"}) {
    inst.FrameSet(name, 7);
    inst.FrameSetFast(name, 7);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(inst.NodeTransforms[i].TransformCur, before[i].TransformCur) << name;
      EXPECT_EQ(inst.NodeTransforms[i].TransformRen, before[i].TransformRen) << name;
    }
  }
}

TEST(FrameSet, NodesWithoutATrackKeepTheirTransform) {
  TG2MeshInst inst(FixtureRig());
  // Away from the rest place at x = 10, so a FrameSet that put nodes without a track back to rest
  // would be caught.
  inst.NodeTransforms[2].TransformCur = G2MatTranslation(0, 0, 5);
  inst.FrameSet("Walk", 3);
  EXPECT_EQ(inst.NodeTransforms[2].TransformCur, G2MatTranslation(0, 0, 5));
  EXPECT_EQ(inst.NodeTransforms[0].TransformCur, TG2Mat());
}

TEST(FrameSet, WithoutAutoComputeOnlyTheLocalTransformChanges) {
  TG2MeshInst inst(FixtureRig());
  // With this off, FrameSet leaves the composed and the bone matrices at the old pose until
  // ComputeTransforms is called.
  inst.AutoComputeTransforms = false;
  const TG2Mat renBefore = inst.NodeTransforms[1].TransformRen;
  const TG2Mat skinBefore = inst.SkinTransforms(0)[1];
  inst.FrameSet("Walk", 3);
  ExpectMatNear(inst.NodeTransforms[1].TransformCur, KeyMatrix(3));
  EXPECT_EQ(inst.NodeTransforms[1].TransformRen, renBefore);
  EXPECT_EQ(inst.SkinTransforms(0)[1], skinBefore);
  inst.ComputeTransforms();
  // The root is identity, so the arm's composed matrix equals its local one.
  ExpectMatNear(inst.NodeTransforms[1].TransformRen, KeyMatrix(3));
}

TEST(FrameSet, OppositeQuaternionsOfOneTurnDoNotSpin) {
  // q and -q are the same rotation; blending them must not swing through a full turn.
  TG2MeshData d = FixtureData(2);
  const TG2Quat q = G2QuatRotationAxis({0, 1, 0}, 0.7f);
  d.Anims[0].Nodes[0].Frames[0].Rotation = q;
  d.Anims[0].Nodes[0].Frames[1].Rotation = {-q.x, -q.y, -q.z, -q.w};
  // Neutral scale and position leave the rotation as the only thing in the matrix.
  for (auto& f : d.Anims[0].Nodes[0].Frames) f.Scaling = {1, 1, 1}, f.Translation = {0, 0, 0};
  TG2MeshInst inst(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(d)));
  // Halfway, q and -q added in equal parts cancel to zero. One sign has to be turned first, and
  // then the blend stays at q.
  inst.FrameSet("Walk", 0.5f);
  ExpectMatNear(inst.NodeTransforms[1].TransformCur, G2MatRotationQuat(q));
}

TEST(FrameSetFast, TakesTheKeysOfTheWholeFrameWrapped) {
  TG2MeshInst inst(FixtureRig());
  // 13 wraps to 3 and -1 to 9; the result is that one key, with no blending.
  inst.FrameSetFast("Walk", 13);
  ExpectMatNear(inst.NodeTransforms[1].TransformCur, KeyMatrix(3));
  inst.FrameSetFast("Walk", -1);
  ExpectMatNear(inst.NodeTransforms[1].TransformCur, KeyMatrix(9));
}

TEST(ComputeTransforms, ChildrenComposeUnderTheirParentAndBonesFollow) {
  TG2MeshInst inst(FixtureRig());
  // Rest pose: the arm sits 2 up, the prop 10 along x, and the bind of the arm bone
  // undoes its rest placement, so every bone matrix is identity at rest.
  EXPECT_EQ(G2Vec3TransformCoord({0, 0, 0}, inst.NodeTransforms[1].TransformRen), TG2Vec3(0, 2, 0));
  ExpectMatNear(inst.SkinTransforms(0)[1], TG2Mat());
  // Geom 1 has no skin and so no bone matrices.
  EXPECT_TRUE(inst.SkinTransforms(1).empty());

  inst.NodeTransforms[0].TransformCur = G2MatTranslation(0, 0, 4);
  inst.NodeTransforms[1].TransformCur = G2MatTranslation(1, 2, 0);
  // Takes the vertex (1, 3, 0) through three steps: the bind gives (1, 1, 0), the arm (2, 3, 0)
  // and the root (2, 3, 4).
  inst.ComputeTransforms();
  const TG2Vec3 armOrigin = G2Vec3TransformCoord({0, 0, 0}, inst.NodeTransforms[1].TransformRen);
  EXPECT_EQ(armOrigin, TG2Vec3(1, 2, 4));
  // A vertex bound to the arm at (1, 3, 0) moves with it by (1, 0, 4).
  EXPECT_EQ(G2Vec3TransformCoord({1, 3, 0}, inst.SkinTransforms(0)[1]), TG2Vec3(2, 3, 4));
}

TEST(BBox, FollowsThePoseOfBonesAndNodes) {
  TG2MeshInst inst(FixtureRig());
  TG2AABox rest = inst.BBox();
  // The union of both geoms: the skinned one covers x -1..1 and y 0..3, the prop x 9.5..10.5 and
  // half a unit either way in y and z.
  EXPECT_EQ(rest.Min, TG2Vec3(-1, -0.5f, -0.5f));
  EXPECT_EQ(rest.Max, TG2Vec3(10.5f, 3, 0.5f));

  inst.NodeTransforms[1].TransformCur = G2MatTranslation(0, 7, 0);  // arm lifted by 5
  inst.NodeTransforms[2].TransformCur = G2MatTranslation(-20, 0, 0);
  inst.ComputeTransforms();
  TG2AABox posed = inst.BBox();
  // The prop now spans x -20.5 to -19.5, so the body's x = 1 is the maximum. The arm's vertices
  // went from y 2 and 3 to 7 and 8, while the root's stayed.
  EXPECT_EQ(posed.Min, TG2Vec3(-20.5f, -0.5f, -0.5f));
  EXPECT_EQ(posed.Max, TG2Vec3(1, 8, 0.5f));
  // Hidden geoms still count.
  inst.GeomProperties[1].Visible = false;
  EXPECT_EQ(inst.BBox().Min.x, -20.5f);
}

TEST(Rig, DamagedIndicesAreDroppedNotTrusted) {
  TG2MeshData d = FixtureData();
  d.Nodes[2].OwnerID = 77;           // missing parent: becomes a root
  d.Geoms[1].NodeID = 9;             // missing node
  d.Skins[0].Bones[1].NodeID = -5;   // bone without a node
  d.Skins[0].Vertices[3].Weights = {{42, 1.0f}};  // bone outside the skin
  d.Anims[0].Nodes.push_back({123, {}});           // track of a missing node
  TG2MeshInst inst(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(d)));
  inst.FrameSet("Walk", 2.5f);
  inst.FrameSetFast("Walk", 4);
  EXPECT_FALSE(inst.BBox().Empty);
  // Vertex 3 lost its only weight, so vertex 2 alone is counted, although the bone's node is
  // missing as well.
  EXPECT_EQ(inst.Rig()->Geoms[0].Bones[1].VCount, 1u);
}

TEST(Rig, BindingTheSameRigAgainKeepsThePose) {
  auto rig = FixtureRig();
  TG2MeshInst inst(rig);
  inst.FrameSet("Walk", 3);
  const TG2Mat posed = inst.NodeTransforms[1].TransformCur;
  inst.SetRig(rig);
  EXPECT_EQ(inst.NodeTransforms[1].TransformCur, posed);
  // Equal contents in a separate object: it is the rig's identity that decides, not its data.
  inst.SetRig(FixtureRig());  // another mesh: back to rest
  EXPECT_EQ(inst.NodeTransforms[1].TransformCur, G2MatTranslation(0, 2, 0));
}

}  // namespace

namespace {

struct QuarterTurn {
  TG2Vec3 axis;
  TG2Vec3 in, out;  // a point before and after the key's rotation (row vectors, p x M)
};

class KeyRotation : public ::testing::TestWithParam<QuarterTurn> {};

TEST_P(KeyRotation, QuarterTurnsFollowTheRowVectorRows) {
  const QuarterTurn& c = GetParam();
  TG2MeshData d = FixtureData(1);
  auto& key = d.Anims[0].Nodes[0].Frames[0];
  key = {};
  // A quarter turn has a half angle of 45 degrees, whose sine and cosine are both sqrt(0.5), so
  // one number serves for the axis part and for w.
  const float s = std::sqrt(0.5f);
  key.Rotation = {c.axis.x * s, c.axis.y * s, c.axis.z * s, s};
  TG2MeshInst inst(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(d)));
  inst.FrameSetFast("Walk", 0);
  const TG2Vec3 p = G2Vec3TransformCoord(c.in, inst.NodeTransforms[1].TransformCur);
  EXPECT_NEAR(p.x, c.out.x, 1e-5f);
  EXPECT_NEAR(p.y, c.out.y, 1e-5f);
  EXPECT_NEAR(p.z, c.out.z, 1e-5f);
}

// A transposed matrix would turn the other way and fail each row: about x, (0, 1, 0) would go to
// (0, 0, -1).
INSTANTIATE_TEST_SUITE_P(Table, KeyRotation,
                         ::testing::Values(QuarterTurn{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           QuarterTurn{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                                           QuarterTurn{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));

}  // namespace
