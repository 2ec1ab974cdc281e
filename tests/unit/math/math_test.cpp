/*
 * Checks the vector, quaternion, matrix, plane and colour helpers against hand-worked values and
 * against each other. Matrices follow the row-vector convention: translation sits in the last row,
 * and the left factor of a product acts first. Many tests are round trips, such as quaternion to
 * matrix and back or compose and decompose, so a failure there can come from either direction.
 * Rotations are compared without regard to quaternion sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/g2_math.h"
#include "support/math_expect.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The same rotation: q and -q.
void ExpectSameRotation(const TG2Quat& a, const TG2Quat& b, float eps = 1e-5f) {
  // For unit quaternions this dot product is the cosine of half the angle between the rotations.
  // The cosine is flat near 1, so an eps of 1e-5 still admits about 0.009 rad of difference.
  EXPECT_NEAR(std::fabs(G2QuatDot(a, b)), 1.0f, eps);
}

TEST(Math, LookAtAlongZIsPureTranslation) {
  // Eye and target differ only in z, so the view axes equal the world axes and only the move by
  // minus the eye remains.
  TG2Mat v = G2MatLookAtLH({5.4f, 2.7f, -7}, {5.4f, 2.7f, 9}, {0, 1, 0});
  ExpectMatNear(v, G2MatTranslation(-5.4f, -2.7f, 7));
}

// The left-handed look-at, entry by entry; the eye lands on the origin and the target
// straight ahead on +z.
TEST(Math, LookAtFollowsTheLeftHandedRule) {
  for (const auto& [eye, at] : {std::pair<TG2Vec3, TG2Vec3>{{1, 2, 3}, {-4, 0, 8}}, {{3, -2, 5}, {-1, 4, 0.5f}}}) {
    const TG2Vec3 up{0, 1, 0};
    TG2Mat v = G2MatLookAtLH(eye, at, up);
    // y needs no normalizing, being the cross product of two perpendicular unit vectors. The axes
    // fill the columns of the expected matrix, and its last row moves the eye to the origin.
    TG2Vec3 z = G2Vec3Normalize(at - eye), x = G2Vec3Normalize(G2Vec3Cross(up, z)), y = G2Vec3Cross(z, x);
    TG2Mat want(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -G2Vec3Dot(x, eye), -G2Vec3Dot(y, eye),
                -G2Vec3Dot(z, eye), 1);
    ExpectMatNear(v, want);
    ExpectVecNear(G2Vec3TransformCoord(eye, v), {0, 0, 0});
    ExpectVecNear(G2Vec3TransformCoord(at, v), {0, 0, G2Vec3Dist(eye, at)}, 1e-4f);
  }
}

TEST(Math, PerspectiveFovLH) {
  TG2Mat p = G2MatPerspectiveFovLH(1.0f, 4.0f / 3.0f, 1, 200);
  // 1.8304877 is 1 / tan(0.5), half the field of view of 1 rad; the x entry divides it by the
  // aspect ratio 4/3. The depth entry is 200 / (200 - 1) = 1.0050251.
  EXPECT_NEAR(p.m[1][1], 1.8304877f, 1e-6f);
  EXPECT_NEAR(p.m[0][0], 1.8304877f * 0.75f, 1e-6f);
  EXPECT_NEAR(p.m[2][2], 1.0050251f, 1e-6f);
  EXPECT_EQ(p.m[2][3], 1.0f);
  EXPECT_NEAR(p.m[3][2], -1.0050251f, 1e-6f);
  EXPECT_EQ(p.m[3][3], 0.0f);
  // Depth runs 0 at the near plane to 1 at the far plane.
  EXPECT_NEAR(G2Vec3TransformCoord({0, 0, 1}, p).z, 0.0f, 1e-6f);
  // The last column copies view z into w, so the divide gives (200 * 1.0050251 - 1.0050251) / 200
  // = 1.
  EXPECT_NEAR(G2Vec3TransformCoord({0, 0, 200}, p).z, 1.0f, 1e-6f);
}

// 90-degree quaternions about each axis against the hand-written rotation matrices.
TEST(Math, QuaternionRowsForQuarterTurns) {
  // Sine and cosine of 45 degrees, since a quaternion stores half the turn.
  const float h = std::sqrt(0.5f);
  struct Case {
    TG2Quat q;
    TG2Mat expected;
  } cases[] = {
      {{h, 0, 0, h}, TG2Mat(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1)},
      {{0, h, 0, h}, TG2Mat(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
      {{0, 0, h, h}, TG2Mat(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
  };
  for (const auto& c : cases) {
    ExpectMatNear(G2MatRotationQuat(c.q), c.expected);
    ExpectSameRotation(G2QuatRotationMatrix(c.expected), c.q);
  }
  ExpectMatNear(G2MatRotationQuat(cases[0].q), G2MatRotationX(kPi / 2));
  ExpectMatNear(G2MatRotationQuat(cases[1].q), G2MatRotationY(kPi / 2));
  ExpectMatNear(G2MatRotationQuat(cases[2].q), G2MatRotationZ(kPi / 2));
  // Left-handed: a positive quarter turn about y carries +x to -z.
  TG2Vec3 p = G2Vec3TransformNormal({1, 0, 0}, G2MatRotationY(kPi / 2));
  EXPECT_NEAR(p.z, -1, 1e-6f);
}

TEST(Math, QuaternionFromMatrixNearHalfTurns) {
  // Near a half turn w approaches 0 (about 0.0008 at 3.14), so a conversion that divides by w
  // loses its precision. The diagonal axis makes x and y equally large, and 0.01 covers the
  // opposite end, where w is close to 1.
  for (TG2Vec3 axis : {TG2Vec3{1, 0, 0}, TG2Vec3{0, 1, 0}, TG2Vec3{0, 0, 1}, TG2Vec3{1, 1, 0}}) {
    for (float a : {3.14f, kPi, -2.9f, 0.01f}) {
      TG2Quat q = G2QuatRotationAxis(axis, a);
      ExpectSameRotation(G2QuatRotationMatrix(G2MatRotationQuat(q)), q);
    }
  }
}

TEST(Math, MultiplyAppliesFirstOperandFirst) {
  // The axes differ so that the two rotations do not commute; a swapped operand order would fail.
  TG2Quat a = G2QuatRotationAxis({1, 0, 0}, 0.7f), b = G2QuatRotationAxis({0, 1, 1}, -1.1f);
  ExpectMatNear(G2MatRotationQuat(G2QuatMultiply(a, b)), G2MatRotationQuat(a) * G2MatRotationQuat(b));
}

TEST(Math, SlerpTakesShortArc) {
  TG2Quat a = G2QuatRotationAxis({0, 0, 1}, 0.0f);
  TG2Quat b = G2QuatRotationAxis({0, 0, 1}, 1.0f);
  // Without a sign flip, halfway from a to -b would be a turn of 0.5 - pi, about -2.64 rad.
  TG2Quat neg{-b.x, -b.y, -b.z, -b.w};
  TG2Quat mid = G2QuatRotationAxis({0, 0, 1}, 0.5f);
  ExpectSameRotation(G2QuatSlerp(a, b, 0.5f), mid);
  // -b is the same rotation: the halfway point must still be 0.5 rad, not the long way round.
  ExpectSameRotation(G2QuatSlerp(a, neg, 0.5f), mid);
  ExpectSameRotation(G2QuatSlerp(a, neg, 0.25f), G2QuatRotationAxis({0, 0, 1}, 0.25f));
  // Constant angular speed and exact ends.
  ExpectSameRotation(G2QuatSlerp(a, b, 0.0f), a);
  ExpectSameRotation(G2QuatSlerp(a, b, 1.0f), b);
  TG2Quat big = G2QuatRotationAxis({0, 1, 0}, 2.8f);
  // 0.3 * 2.8 = 0.84. The wide arc matters: blending linearly and normalizing would give about
  // 0.75 here, while for small arcs or at the halfway point it is hard to tell from a true slerp.
  ExpectSameRotation(G2QuatSlerp(a, big, 0.3f), G2QuatRotationAxis({0, 1, 0}, 0.84f));
}

TEST(Math, DecomposeRoundTrip) {
  struct Case {
    TG2Vec3 s;
    TG2Quat r;
    TG2Vec3 t;
  } cases[] = {
      {{1, 1, 1}, TG2Quat(), {0, 0, 0}},
      {{2, 3, 0.5f}, G2QuatRotationAxis({1, 2, 3}, 1.2f), {4, -5, 6}},
      {{0.01f, 7, 1}, G2QuatRotationAxis({0, 1, 0}, -3.0f), {-100, 0, 0.25f}},
  };
  for (const auto& c : cases) {
    TG2Mat m = G2MatScaling(c.s) * G2MatRotationQuat(c.r) * G2MatTranslation(c.t);
    ExpectMatNear(G2MatCompose(c.s, c.r, c.t), m, 1e-5f);
    TG2Vec3 s, t;
    TG2Quat r;
    ASSERT_TRUE(G2MatDecompose(m, s, r, t));
    EXPECT_NEAR(s.x, c.s.x, 1e-5f);
    EXPECT_NEAR(s.y, c.s.y, 1e-5f);
    EXPECT_NEAR(s.z, c.s.z, 1e-5f);
    ExpectSameRotation(r, c.r);
    // Exact comparison works because scaling and rotation leave the last row at 0, 0, 0, 1, so the
    // translation enters the product unrounded.
    EXPECT_EQ(t, c.t);
    ExpectMatNear(G2MatCompose(s, r, t), m, 1e-4f);
  }
}

TEST(Math, DecomposeMirrorFlipsOneAxis) {
  TG2Mat m = G2MatScaling(1, 2, -3) * G2MatRotationY(0.4f) * G2MatTranslation(1, 2, 3);
  TG2Vec3 s, t;
  TG2Quat r;
  ASSERT_TRUE(G2MatDecompose(m, s, r, t));
  // A rotation cannot mirror, so the negative determinant 1 * 2 * -3 = -6 has to show up in the
  // scale. Which axis carries the sign is left open; recomposing must still give m.
  EXPECT_LT(s.x * s.y * s.z, 0);
  EXPECT_NEAR(std::fabs(G2QuatDot(r, r)), 1, 1e-5f);
  ExpectMatNear(G2MatCompose(s, r, t), m, 1e-5f);
  // With one axis scaled to zero, its direction can't be recovered from the matrix.
  EXPECT_FALSE(G2MatDecompose(G2MatScaling(0, 1, 1), s, r, t));
}

TEST(Math, InverseAndTranspose) {
  TG2Mat m = G2MatScaling(2, 3, 4) * G2MatRotationAxis({1, 1, 0}, 0.8f) * G2MatTranslation(5, -6, 7);
  TG2Mat inv;
  float det = 0;
  ASSERT_TRUE(G2MatInverse(m, inv, &det));
  // 2 * 3 * 4: rotation and translation each contribute a factor of 1.
  EXPECT_NEAR(det, 24, 1e-4f);
  ExpectMatNear(m * inv, G2MatIdentity(), 1e-5f);
  // A projection has a last column other than 0, 0, 0, 1, so this fails for an inverse that
  // handles affine matrices only.
  TG2Mat p = G2MatPerspectiveFovLH(1.0f, 1.5f, 0.5f, 50);
  ExpectMatNear(p * G2MatInverse(p), G2MatIdentity(), 1e-5f);
  EXPECT_FALSE(G2MatInverse(G2MatScaling(1, 0, 1), inv));
  // On failure the output is overwritten with the identity; the earlier inverse does not survive
  // in it.
  EXPECT_EQ(inv, G2MatIdentity());
  EXPECT_EQ(G2MatTranspose(G2MatTranspose(m)), m);
  EXPECT_EQ(G2MatTranspose(m).m[0][3], m.m[3][0]);
}

TEST(Math, TransformsAndPlanes) {
  TG2Mat m = G2MatScaling(2, 2, 2) * G2MatTranslation(1, 2, 3);
  EXPECT_EQ(G2Vec3TransformCoord({1, 1, 1}, m), TG2Vec3(3, 4, 5));
  EXPECT_EQ(G2Vec3TransformNormal({1, 1, 1}, m), TG2Vec3(2, 2, 2));
  TG2Plane pl = G2PlaneFromPointNormal({0, 2, 0}, {0, 1, 0});
  EXPECT_EQ(pl.d, -2);
  // The signed distance along the normal: y 7 minus the plane's height 2.
  EXPECT_EQ(G2PlaneDotCoord(pl, {5, 7, 1}), 5);
  EXPECT_EQ(G2Vec3Cross({1, 0, 0}, {0, 1, 0}), TG2Vec3(0, 0, 1));
  // A zero vector has no direction; the result stays zero instead of the NaN that 0 / 0 would
  // give.
  EXPECT_EQ(G2Vec3Normalize({0, 0, 0}), TG2Vec3());
}

TEST(Math, ColorChannels) {
  TG2Color c(0x11, 0x22, 0x33, 0x44);
  // Arguments come as r, g, b, a, but the packed value holds alpha in its top byte.
  EXPECT_EQ(c.argb, 0x44112233u);
  EXPECT_EQ(c.a(), 0x44);
  EXPECT_EQ(c.r(), 0x11);
  EXPECT_EQ(c.g(), 0x22);
  EXPECT_EQ(c.b(), 0x33);
}

}  // namespace
