/*
 * Turns a view-projection matrix into six inward-facing planes and tests points, spheres and boxes
 * by their signed distance to them. Update must run after the matrices change, since the tests
 * read only the stored planes.
 */
#include "engine/g2_frustum.h"

void TG2Frustum::Update() {
  if (!m_V || !m_P) return;
  Update(G2MatMultiply(*m_V, *m_P));
}

void TG2Frustum::Update(const TG2Mat& m) {
  // Points are row vectors, so column c dotted with (x, y, z, 1) gives clip coordinate c. The left
  // limit x >= -w thus becomes c4 + c1, and near is c3 alone because depth runs from 0 to w.
  auto col = [&](int c) { return TG2Plane{m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; };
  auto add = [](TG2Plane a, TG2Plane b, float s) { return TG2Plane{a.a + s * b.a, a.b + s * b.b, a.c + s * b.c, a.d + s * b.d}; };
  const TG2Plane c1 = col(0), c2 = col(1), c3 = col(2), c4 = col(3);
  m_Planes[fpLeft] = add(c4, c1, 1);
  m_Planes[fpRight] = add(c4, c1, -1);
  m_Planes[fpTop] = add(c4, c2, -1);
  m_Planes[fpBottom] = add(c4, c2, 1);
  m_Planes[fpNear] = c3;
  m_Planes[fpFar] = add(c4, c3, -1);
  // Unit normals make the results true distances, which the sphere test compares with its radius.
  for (TG2Plane& p : m_Planes) p = G2PlaneNormalize(p);
}

TG2FrustumCheck TG2Frustum::FrustumCheckBox(const TG2Vec3& minV, const TG2Vec3& maxV) const {
  TG2FrustumCheck result = fcInside;
  for (const TG2Plane& p : m_Planes) {
    // The corner furthest along the normal and the one nearest to it.
    TG2Vec3 outer{p.a >= 0 ? maxV.x : minV.x, p.b >= 0 ? maxV.y : minV.y, p.c >= 0 ? maxV.z : minV.z};
    TG2Vec3 inner{p.a >= 0 ? minV.x : maxV.x, p.b >= 0 ? minV.y : maxV.y, p.c >= 0 ? minV.z : maxV.z};
    if (G2PlaneDotCoord(p, outer) < 0) return fcOutside;
    if (G2PlaneDotCoord(p, inner) < 0) result = fcIntersect;
  }
  return result;
}

TG2FrustumCheck TG2Frustum::FrustumCheckSphere(const TG2Vec3& centre, float radius) const {
  TG2FrustumCheck result = fcInside;
  for (const TG2Plane& p : m_Planes) {
    float d = G2PlaneDotCoord(p, centre);
    // With radius 2, a distance of -3 is outside, -1 intersects and 3 is inside.
    if (d < -radius) return fcOutside;
    if (d < radius) result = fcIntersect;
  }
  return result;
}

bool TG2Frustum::PointInFrustum(const TG2Vec3& v) const {
  for (const TG2Plane& p : m_Planes)
    if (G2PlaneDotCoord(p, v) < 0) return false;
  return true;
}
