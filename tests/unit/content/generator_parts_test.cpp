#include <gtest/gtest.h>

#include <cmath>

#include "tools/content/mesh.h"
#include "tools/content/texture.h"

// The building blocks of the generators: surfaces wind outward, fields tile, normal maps
// encode slopes the way the renderer reads them.
namespace {

using namespace content;

// Every triangle's cross(b - a, c - a) must point away from the solid's centre: that is
// the front side for the renderer's clockwise, left-handed convention.
void ExpectOutward(const Mesh& m, const Vec3& centre, const char* what) {
  ASSERT_FALSE(m.tris.empty()) << what;
  for (const auto& t : m.tris) {
    Vec3 a = m.verts[t[0]].p, b = m.verts[t[1]].p, c = m.verts[t[2]].p;
    Vec3 n = Cross(b - a, c - a);
    Vec3 mid = (a + b + c) * (1.0f / 3);
    EXPECT_GT(Dot(n, mid - centre), 0.0f) << what;
    // The stored vertex normal agrees with the winding.
    EXPECT_GT(Dot(n, m.verts[t[0]].n), 0.0f) << what;
  }
}

TEST(GeneratorParts, SolidsWindOutward) {
  struct Case {
    const char* what;
    Mesh mesh;
    Vec3 centre;
  };
  std::vector<Case> cases;
  {
    Mesh m;
    m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.5f);
    cases.push_back({"bevelled box", m, {0, 4, 0}});
  }
  {
    Mesh m;
    m.AddBevelBox({-1, -2, -3}, {1, 2, 3}, 0);
    cases.push_back({"plain box", m, {0, 0, 0}});
  }
  {
    Mesh m;
    m.AddCylinder({0, 0, 0}, 3, 1, 0.5f, 8);
    cases.push_back({"cylinder", m, {0, 1.5f, 0}});
  }
  {
    Mesh m;
    m.AddEllipsoid({1, 2, 3}, {1, 2, 0.5f}, 8, 5);
    cases.push_back({"ellipsoid", m, {1, 2, 3}});
  }
  {
    Mesh m;
    m.AddTube({0, 0, 0}, {2, 3, -1}, 0.4f, 0.3f, 6);
    cases.push_back({"tube", m, {1, 1.5f, -0.5f}});
  }
  for (const Case& c : cases) ExpectOutward(c.mesh, c.centre, c.what);
}

TEST(GeneratorParts, InsideBoxFacesInward) {
  Mesh m;
  m.AddInsideBox({-3, 0, -3}, {3, 6, 12}, {true, true, true, true, false, true});
  EXPECT_EQ(m.tris.size(), 10u);  // five walls, the front left open
  for (const auto& t : m.tris) {
    Vec3 a = m.verts[t[0]].p, b = m.verts[t[1]].p, c = m.verts[t[2]].p;
    EXPECT_LT(Dot(Cross(b - a, c - a), (a + b + c) * (1.0f / 3) - Vec3{0, 3, 4.5f}), 0.0f);
  }
}

TEST(GeneratorParts, MirroringKeepsFacesOutward) {
  Mesh box;
  box.AddBevelBox({0, 0, 0}, {2, 1, 1}, 0.2f);
  Mesh mirrored;
  mirrored.Append(box, Mat4::Scaling({-1, 1, 1}));
  ExpectOutward(mirrored, {-1, 0.5f, 0.5f}, "mirrored box");
}

TEST(GeneratorParts, FlatHeightGivesTheFlatNormalAndSlopesTiltIt) {
  Surface flat(16, 16);
  TextureSet t = Bake(flat, 4);
  const uint8_t* p = t.bump.at(5, 5);
  EXPECT_EQ(p[0], 128);
  EXPECT_EQ(p[1], 128);
  EXPECT_EQ(p[2], 255);
  // Height rising to the right: the normal leans left (red below the middle). Rising toward
  // the top of the picture: the normal leans down (green below the middle).
  Surface right(16, 16), up(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      right.height.At(x, y) = x * 0.05f;
      up.height.At(x, y) = (15 - y) * 0.05f;
    }
  TextureSet tr = Bake(right, 4), tu = Bake(up, 4);
  const uint8_t* r = tr.bump.at(8, 8);
  const uint8_t* u = tu.bump.at(8, 8);
  EXPECT_LT(r[0], 110);
  EXPECT_NEAR(r[1], 128, 1);
  EXPECT_NEAR(u[0], 128, 1);
  EXPECT_LT(u[1], 110);
}

TEST(GeneratorParts, NoiseTilesAcrossItsBorders) {
  Field f = Fbm(64, 64, 7, 4, 4);
  // Neighbours across the wrap differ no more than neighbours inside.
  float inside = 0, across = 0;
  for (int y = 0; y < 64; ++y) {
    inside = std::max(inside, std::fabs(f.At(31, y) - f.At(32, y)));
    across = std::max(across, std::fabs(f.At(63, y) - f.At(0, y)));
  }
  EXPECT_LT(across, inside * 2 + 0.02f);
  Field c = Cellular(64, 64, 9, 8);
  float cin = 0, cacross = 0;
  for (int y = 0; y < 64; ++y) {
    cin = std::max(cin, std::fabs(c.At(31, y) - c.At(32, y)));
    cacross = std::max(cacross, std::fabs(c.At(63, y) - c.At(0, y)));
  }
  EXPECT_LT(cacross, cin * 2 + 0.02f);
}

TEST(GeneratorParts, SameSeedSameFieldOtherSeedOtherField) {
  Field a = Fbm(32, 32, 5, 4, 3), b = Fbm(32, 32, 5, 4, 3), c = Fbm(32, 32, 6, 4, 3);
  bool same = true, differ = false;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      same = same && a.At(x, y) == b.At(x, y);
      differ = differ || a.At(x, y) != c.At(x, y);
    }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differ);
}

}  // namespace
