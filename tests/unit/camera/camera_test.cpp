/*
 * Checks a camera on its own, without a core: its matrices, MoveTo and free flight. Expected
 * matrices come from the math library, called with the same arguments as the camera. The flight
 * cases set key states directly through SetKeyDown and call Update once, so each expected move is
 * a single step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/g2_camera.h"
#include "support/math_expect.h"

// The camera builds its matrices with the math library's look-at and perspective, whose
// entries the math tests check; here, one table over both: same arguments, same matrix.
TEST(Camera, ViewAndProjectionAreTheMathLibrarysForTheSameArguments) {
  struct ViewRow {
    TG2Vec3 eye, at, up;
  };
  // The last eye looks almost straight down, so its up vector is +z; +y would be nearly parallel
  // to the view direction and leave the cross product close to zero.
  const ViewRow views[] = {{{5.4f, 2.7f, -7}, {5.4f, 2.7f, 9}, {0, 1, 0}},
                           {{3, -2, 5}, {-1, 4, 0.5f}, {0, 1, 0}},
                           {{1, 2, 3}, {-4, 0, 8}, {0, 1, 0}},
                           {{0, 10, 0}, {0, 0, 0.01f}, {0, 0, 1}}};
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << "eye " << v.eye.x << "," << v.eye.y << "," << v.eye.z);
    TG2Camera cam;
    cam.SetView(v.eye, v.at, v.up);
    ExpectMatNear(cam.View(), G2MatLookAtLH(v.eye, v.at, v.up));
    TG2Camera byNumbers;
    byNumbers.SetView(v.eye.x, v.eye.y, v.eye.z, v.at.x, v.at.y, v.at.z, v.up.x, v.up.y, v.up.z);
    ExpectMatNear(byNumbers.View(), cam.View());
    // The view-space axes are the rows of the view's rotation.
    const TG2Vec3 z = G2Vec3Normalize(v.at - v.eye), x = G2Vec3Normalize(G2Vec3Cross(v.up, z)), y = G2Vec3Cross(z, x);
    TG2Vec3 vx, vy, vz;
    // For the first row, looking along +z with +y up, the expected axes come out as plain x, y and
    // z.
    cam.GetViewSpaceVectors(vx, vy, vz);
    ExpectVecNear(vx, x);
    ExpectVecNear(vy, y);
    ExpectVecNear(vz, z);
  }
  struct ProjRow {
    float fov, aspect, zn, zf;
  };
  for (const auto& p : {ProjRow{1.0f, 4.0f / 3.0f, 1.0f, 200.0f}, ProjRow{0.785f, 16.0f / 9.0f, 0.1f, 1000.0f},
                        ProjRow{1.5707964f, 1.0f, 1.0f, 100.0f}}) {
    SCOPED_TRACE(testing::Message() << "fov " << p.fov << " aspect " << p.aspect);
    TG2Camera cam;
    cam.SetPerspective(p.fov, p.aspect, p.zn, p.zf);
    ExpectMatNear(cam.Proj(), G2MatPerspectiveFovLH(p.fov, p.aspect, p.zn, p.zf));
    EXPECT_FLOAT_EQ(cam.FOV(), p.fov);
    EXPECT_FLOAT_EQ(cam.ZNear(), p.zn);
    EXPECT_FLOAT_EQ(cam.ZFar(), p.zf);
  }
  TG2Camera defaults;
  defaults.SetPerspective();
  // The default field of view is a quarter of pi, or 45 degrees.
  EXPECT_FLOAT_EQ(defaults.FOV(), 0.7853982f);
  EXPECT_FLOAT_EQ(defaults.ZNear(), 0.1f);
  EXPECT_FLOAT_EQ(defaults.ZFar(), 1000.0f);
}

// The target shifts by the same offset as the eye. Here the offset between them is (3, -2, 6), so
// after the move the target lies at (-7, 3, 6.25).
TEST(Camera, MoveToKeepsTheViewDirection) {
  TG2Camera cam;
  cam.SetView({1, 2, 3}, {4, 0, 9}, {0, 1, 0});
  const TG2Vec3 before = cam.Target() - cam.Pos();
  cam.MoveTo({-10, 5, 0.25f});
  ExpectVecNear(cam.Pos(), {-10, 5, 0.25f});
  ExpectVecNear(cam.Target() - cam.Pos(), before);
}

TEST(Camera, FreeFlyMovesOnlyWhenSwitchedOn) {
  TG2Camera cam;
  cam.SetView({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  // The key is down but m_UpdatePos has not been set, so Update must leave the position alone.
  cam.SetKeyDown(cam.m_BtnForward, true);
  cam.Update();
  ExpectVecNear(cam.Pos(), {0, 0, 0});

  struct Case {
    const char* what;
    TG2CameraMode mode;
    float angH, angV;
    bool left, right, forward, backward;
    TG2Vec3 move;
  };
  // Left and forward together are scaled back to unit length: at speed 2 each axis gets 2 *
  // 0.7071, about 1.414, and the whole step is still 2 long.
  const float s = std::sqrt(0.5f);
  // Heading turns from +x towards +z, so left at heading 0 is +z and right at heading pi/2 is +x
  // again. A pitch of 0.5 splits a step of 2 into about 1.755 forward and 0.959 up, unless the
  // mode is horizontal.
  const Case cases[] = {
      {"forward along heading 0", cmFree, 0, 0, false, false, true, false, {2, 0, 0}},
      {"forward climbs with the pitch", cmFree, 0, 0.5f, false, false, true, false,
       {2 * std::cos(0.5f), 2 * std::sin(0.5f), 0}},
      {"horizontal mode ignores the pitch", cmHorizontal, 0, 0.5f, false, false, true, false, {2, 0, 0}},
      {"left is a quarter turn on", cmFree, 0, 0, true, false, false, false, {0, 0, 2}},
      {"left and forward are normalised", cmFree, 0, 0, true, false, true, false, {2 * s, 0, 2 * s}},
      {"forward and backward cancel", cmFree, 0, 0, false, false, true, true, {0, 0, 0}},
      {"right at heading pi/2", cmFree, 1.5707963f, 0, false, true, false, false, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    TG2Camera f;
    // Starting away from the origin shows that the move is added to the position; the check below
    // subtracts the start again.
    f.SetView({1, 1, 1}, {1, 1, 2}, {0, 1, 0});
    f.m_UpdatePos = true;
    f.m_Speed = 2;
    f.m_Mode = c.mode;
    f.m_AngH = c.angH;
    f.m_AngV = c.angV;
    f.SetKeyDown(f.m_BtnLeft, c.left);
    f.SetKeyDown(f.m_BtnRight, c.right);
    f.SetKeyDown(f.m_BtnForward, c.forward);
    f.SetKeyDown(f.m_BtnBackward, c.backward);
    f.Update();
    SCOPED_TRACE(c.what);
    ExpectVecNear(f.Pos() - TG2Vec3(1, 1, 1), c.move);
    // The view direction stays +z whatever the angles are, because a step shifts eye and target
    // together.
    ExpectVecNear(f.Target() - f.Pos(), {0, 0, 1});
  }
}
