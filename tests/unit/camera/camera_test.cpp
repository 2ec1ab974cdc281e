#include <gtest/gtest.h>

#include <cmath>

#include "engine/g2_camera.h"
#include "support/math_expect.h"

TEST(Camera, LookingDownZIsAPureTranslation) {
  TG2Camera cam;
  cam.SetView(5.4f, 2.7f, -7, 5.4f, 2.7f, 9, 0, 1, 0);
  ExpectMatNear(cam.View(), G2MatTranslation(-5.4f, -2.7f, 7));
}

TEST(Camera, ViewFollowsTheLeftHandedLookAtRule) {
  TG2Camera cam;
  const TG2Vec3 eye{3, -2, 5}, at{-1, 4, 0.5f}, up{0, 1, 0};
  cam.SetView(eye, at, up);
  TG2Vec3 z = G2Vec3Normalize(at - eye), x = G2Vec3Normalize(G2Vec3Cross(up, z)), y = G2Vec3Cross(z, x);
  TG2Mat want(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -G2Vec3Dot(x, eye), -G2Vec3Dot(y, eye),
              -G2Vec3Dot(z, eye), 1);
  ExpectMatNear(cam.View(), want);
  // The eye lands on the origin and the target straight ahead on +z.
  ExpectVecNear(G2Vec3TransformCoord(eye, cam.View()), {0, 0, 0});
  ExpectVecNear(G2Vec3TransformCoord(at, cam.View()), {0, 0, G2Vec3Len(at - eye)}, 1e-4f);
  TG2Vec3 vx, vy, vz;
  cam.GetViewSpaceVectors(vx, vy, vz);
  ExpectVecNear(vx, x);
  ExpectVecNear(vy, y);
  ExpectVecNear(vz, z);
}

TEST(Camera, PerspectiveEntries) {
  TG2Camera cam;
  cam.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 200.0f);
  const TG2Mat p = cam.Proj();
  EXPECT_NEAR(p.m[1][1], 1.8304877f, 1e-6f);
  EXPECT_NEAR(p.m[0][0], 1.8304877f * 0.75f, 1e-6f);
  EXPECT_NEAR(p.m[2][2], 1.0050251f, 1e-6f);
  EXPECT_EQ(p.m[2][3], 1.0f);
  EXPECT_NEAR(p.m[3][2], -1.0050251f, 1e-6f);
  EXPECT_EQ(p.m[3][3], 0.0f);
  // Depth runs 0 at the near plane to 1 at the far plane.
  EXPECT_NEAR(G2Vec3TransformCoord({0, 0, 1}, p).z, 0.0f, 1e-6f);
  EXPECT_NEAR(G2Vec3TransformCoord({0, 0, 200}, p).z, 1.0f, 1e-6f);

  cam.SetPerspective();
  EXPECT_FLOAT_EQ(cam.FOV(), 0.7853982f);
  EXPECT_FLOAT_EQ(cam.ZNear(), 0.1f);
  EXPECT_FLOAT_EQ(cam.ZFar(), 1000.0f);
}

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
  const float s = std::sqrt(0.5f);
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
    ExpectVecNear(f.Target() - f.Pos(), {0, 0, 1});
  }
}
