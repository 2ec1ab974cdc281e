/*
 * Checks the matrices derived from world, view and projection, and the frustum planes that
 * classify boxes, spheres and points. The fixture hands a camera's view and projection to the
 * transforms, which work out products, inverses, eye position and frustum from them. Set, Push and
 * Pop act on the working matrices, while Apply copies one to a second, applied set and Update
 * reads it back. The frustum test at the end uses a camera and a frustum directly, without the
 * transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/g2_camera.h"
#include "engine/g2_transforms.h"
#include "support/math_expect.h"

namespace {

struct TransformsFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(t.Initialize(nullptr), grOk);
    // The slanted view lines up no camera axis with a world axis, so swapped or negated axes
    // cannot pass unnoticed.
    cam.SetView({2, 3, -4}, {-1, 0.5f, 6}, {0, 1, 0});
    cam.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 200.0f);
    t.SetV(cam.View());
    t.SetP(cam.Proj());
  }
  TG2Transforms t;
  TG2Camera cam;
};

}  // namespace

TEST_F(TransformsFixture, EyeAxesAndBillboard) {
  // The transforms were given only matrices, so the eye position has to be recovered from the
  // view.
  ExpectVecNear(t.Vpos(), cam.Pos(), 1e-4f);
  TG2Vec3 x, y, z;
  cam.GetViewSpaceVectors(x, y, z);
  // Vdir is the view's x axis (the camera's right), kept as it always was.
  ExpectVecNear(t.Vdir(), x, 1e-4f);
  TG2Mat rot = t.V();
  // Row 3 holds the translation. With it cleared only the rotation is left, and Vb must undo
  // exactly that.
  rot.m[3][0] = rot.m[3][1] = rot.m[3][2] = 0;
  ExpectMatNear(t.Vb() * rot, TG2Mat());
  // Without a translation of its own, the billboard matrix turns a shape in place.
  EXPECT_EQ(t.Vb().m[3][0], 0.0f);
}

TEST_F(TransformsFixture, ProductsTransposesAndInverses) {
  t.SetW(0, G2MatRotationY(0.3f) * G2MatTranslation(1, 2, 3));
  ExpectMatNear(t.WV(), t.W() * t.V());
  ExpectMatNear(t.VP(), t.V() * t.P());
  // Vectors are rows, so the product reads left to right: world first, then view, then projection.
  ExpectMatNear(t.WVP(), t.W() * t.V() * t.P());
  ExpectMatNear(t.WVPt(), G2MatTranspose(t.WVP()));
  // Inverting and multiplying add up rounding errors, hence the explicit tolerance.
  ExpectMatNear(t.WVi() * t.WV(), TG2Mat(), 1e-4f);
  ExpectMatNear(t.Pi() * t.P(), TG2Mat(), 1e-4f);
}

TEST_F(TransformsFixture, StacksRestoreSlotZero) {
  const TG2Mat a = G2MatTranslation(1, 0, 0), b = G2MatScaling(2, 2, 2);
  t.SetW(0, a);
  t.PushW();
  t.SetW(0, b);
  // Slot 5 is changed after the push and must survive the pop, since the stack holds slot 0 alone.
  t.SetW(5, b);
  EXPECT_EQ(t.PopW(), grOk);
  EXPECT_EQ(t.W(0), a);
  EXPECT_EQ(t.W(5), b);
  EXPECT_EQ(t.PopW(), grInvalidCall);  // empty: a caller's mistake that changes nothing
  EXPECT_EQ(t.W(0), a);

  // A box just behind the camera's eye, but in front of an identity view.
  const TG2Vec3 lo{1.5f, 2.5f, -6}, hi{2.5f, 3.5f, -5};
  const TG2Mat v = t.V();
  EXPECT_EQ(t.Frustum().FrustumCheckBox(lo, hi), fcOutside);
  t.PushV();
  // This moves the box to z 14 to 15, well within the projection's range of 1 to 200.
  t.SetV(G2MatTranslation(0, 0, 20));
  EXPECT_EQ(t.Frustum().FrustumCheckBox(lo, hi), fcInside);
  EXPECT_EQ(t.PopV(), grOk);
  EXPECT_EQ(t.V(), v);
  // Popping the view brings its frustum back too.
  EXPECT_EQ(t.Frustum().FrustumCheckBox(lo, hi), fcOutside);
  // Nothing was pushed on these stacks, so popping fails just as it does for the world stack.
  EXPECT_EQ(t.PopP(), grInvalidCall);
  EXPECT_EQ(t.PopT(), grInvalidCall);
}

TEST_F(TransformsFixture, ApplyAndUpdateGoThroughTheAppliedCopy) {
  const TG2Mat m = G2MatTranslation(7, 8, 9);
  t.SetW(3, m);
  // Setting a matrix leaves the applied copy alone; it is still the identity.
  EXPECT_EQ(t.AppliedW(3), TG2Mat());
  t.ApplyW(3);
  EXPECT_EQ(t.AppliedW(3), m);
  // The working matrix is overwritten first, so that the next check can only pass if UpdateW reads
  // the applied copy.
  t.SetW(3, TG2Mat());
  t.UpdateW(3);
  EXPECT_EQ(t.W(3), m);
  t.ApplyV();
  t.ApplyP();
  EXPECT_EQ(t.AppliedV(), t.V());
  EXPECT_EQ(t.AppliedP(), t.P());
  t.SetT(15, m);
  t.ApplyT(15);
  EXPECT_EQ(t.AppliedT(15), m);
  // Out-of-range slots fall back to slot 0 rather than writing past the arrays.
  t.SetW(999, m);
  EXPECT_EQ(t.W(0), m);
}

TEST(Frustum, BoxTable) {
  TG2Camera cam;
  cam.SetView({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  // As the tangent of 45 degrees is 1, each side lies as far from the axis as the depth: at z = 10
  // the edges are at -10 and 10. The box table relies on this.
  cam.SetPerspective(1.5707964f, 1.0f, 1.0f, 100.0f);  // 45 degrees each side
  TG2Frustum f;
  f.Update(cam.View() * cam.Proj());
  for (int i = 0; i < 6; ++i) {
    const TG2Plane& p = f.Plane(i);
    // Sphere checks compare a radius with plane distances, which works only with normals of unit
    // length.
    EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1.0f, 1e-5f) << "plane " << i;
  }
  // Plane order: left, right, top, bottom, near, far.
  EXPECT_GT(f.Plane(TG2Frustum::fpLeft).a, 0);
  // Normals point into the frustum, so the right plane's faces towards smaller x and the left
  // plane's towards larger x.
  EXPECT_LT(f.Plane(TG2Frustum::fpRight).a, 0);
  EXPECT_LT(f.Plane(TG2Frustum::fpTop).b, 0);
  EXPECT_GT(f.Plane(TG2Frustum::fpBottom).b, 0);
  EXPECT_GT(f.Plane(TG2Frustum::fpNear).c, 0);
  EXPECT_LT(f.Plane(TG2Frustum::fpFar).c, 0);

  struct Case {
    const char* what;
    TG2Vec3 lo, hi;
    TG2FrustumCheck want;
  };
  const Case cases[] = {
      {"small box ahead", {-1, -1, 9}, {1, 1, 11}, fcInside},
      {"behind the eye", {-1, -1, -6}, {1, 1, -4}, fcOutside},
      {"across the near plane", {-0.1f, -0.1f, 0.5f}, {0.1f, 0.1f, 1.5f}, fcIntersect},
      {"beyond the far plane", {-1, -1, 150}, {1, 1, 160}, fcOutside},
      {"across the far plane", {-1, -1, 90}, {1, 1, 110}, fcIntersect},
      {"far off to the left", {-100, -1, 9}, {-90, 1, 11}, fcOutside},
      {"over the right edge", {9, -1, 9.5f}, {11, 1, 10.5f}, fcIntersect},
      {"above the top", {-1, 20, 9}, {1, 30, 11}, fcOutside},
      {"around the whole frustum", {-500, -500, -500}, {500, 500, 500}, fcIntersect},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.FrustumCheckBox(c.lo, c.hi), c.want) << c.what;
    // A box that is only partly inside still counts as visible.
    EXPECT_EQ(f.IsVisible(c.lo, c.hi), c.want != fcOutside) << c.what;
  }
  EXPECT_EQ(f.FrustumCheckSphere({0, 0, 10}, 1), fcInside);
  EXPECT_EQ(f.FrustumCheckSphere({0, 0, -10}, 1), fcOutside);
  // The centre lies on the right plane, at distance 0, so a radius of 1 reaches both sides.
  EXPECT_EQ(f.FrustumCheckSphere({10, 0, 10}, 1), fcIntersect);
  EXPECT_TRUE(f.PointInFrustum({0, 0, 50}));
  // A depth of 0.5 is ahead of the eye but short of the near plane at 1.
  EXPECT_FALSE(f.PointInFrustum({0, 0, 0.5f}));
}
