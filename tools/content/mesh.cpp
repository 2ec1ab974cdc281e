/*
 * Builds triangle meshes from simple shapes, and moves, merges and texture-maps them. The shapes
 * all end in AddPolygonUV, which alone settles winding and gives every polygon its own vertices
 * with one flat normal. Round shapes go through AddLathe; tubes and ellipsoids are first made at
 * the origin in a temporary mesh and then placed with Append. Shapes leave their UVs at zero, so
 * SetUV has to run afterwards, and it relies on the normals to choose a projection.
 */
#include "tools/content/mesh.h"

#include <algorithm>
#include <cmath>

namespace content {

Box3 Mesh::Bounds() const {
  Box3 b;
  for (const Vertex& v : verts) b.Add(v.p);
  return b;
}

// The other mesh must not be this one, because the loop grows verts while reading other.verts. The
// base index is taken before any vertex is added, so the copied triangles can be shifted past the
// existing ones.
void Mesh::Append(const Mesh& other, const Mat4& xf) {
  uint32_t base = uint32_t(verts.size());
  for (Vertex v : other.verts) {
    v.p = xf.TransformPoint(v.p);
    v.n = xf.TransformNormal(v.n);
    verts.push_back(v);
  }
  // A mirroring transform turns the winding inside out; flip it back.
  Vec3 cx{xf(0, 0), xf(0, 1), xf(0, 2)}, cy{xf(1, 0), xf(1, 1), xf(1, 2)}, cz{xf(2, 0), xf(2, 1), xf(2, 2)};
  // The sign of the 3 x 3 determinant tells: scaling by (-1, 1, 1) gives -1, so two indices of
  // each triangle are swapped.
  bool mirrored = Dot(Cross(cx, cy), cz) < 0;
  for (auto t : other.tris) {
    if (mirrored) std::swap(t[1], t[2]);
    tris.push_back({t[0] + base, t[1] + base, t[2] + base});
  }
}

// Going through Append gives the same winding repair under mirroring.
void Mesh::Transform(const Mat4& xf) {
  Mesh copy;
  copy.Append(*this, xf);
  *this = std::move(copy);
}

void Mesh::SetUV(const UVMap& map) {
  for (Vertex& v : verts) {
    Vec3 n = v.n, q = v.p - map.origin;
    float a = 0, b = 0;
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // Each vertex is projected along the largest component of its normal, with ties going to z,
    // then x. Opposite sides run u in opposite directions, so the image is not mirrored on one of
    // them.
    if (az >= ax && az >= ay) {
      a = n.z < 0 ? q.x : map.size - q.x;
      b = q.y;
    } else if (ax >= ay) {
      a = n.x > 0 ? q.z : map.size - q.z;
      b = q.y;
    } else {
      a = q.x;
      b = n.y > 0 ? map.size - q.z : q.z;
    }
    // v is turned over so the image's top lies at the highest y: with size 2, a height of 2 gives
    // fv = 0. Clamping keeps points outside the box within the cell.
    float fu = std::clamp(a / map.size, 0.0f, 1.0f), fv = std::clamp(1.0f - b / map.size, 0.0f, 1.0f);
    v.u = map.rect.u0 + (map.rect.u1 - map.rect.u0) * fu;
    v.v = map.rect.v0 + (map.rect.v1 - map.rect.v0) * fv;
  }
}

void Mesh::AddPolygon(const std::vector<Vec3>& pts, const Vec3& outward) {
  AddPolygonUV(pts, std::vector<std::array<float, 2>>(pts.size(), {0.0f, 0.0f}), outward);
}

// The points must form a convex outline in order, since they are cut as a fan from the first, and
// uv needs an entry for each. The outward vector only selects the side, so it need not be exact or
// of unit length.
void Mesh::AddPolygonUV(const std::vector<Vec3>& pts, const std::vector<std::array<float, 2>>& uv,
                        const Vec3& outward) {
  if (pts.size() < 3) return;
  // Newell normal of the polygon as given; reverse the order if it faces the wrong way.
  Vec3 nw;
  for (size_t i = 0; i < pts.size(); ++i) nw = nw + Cross(pts[i], pts[(i + 1) % pts.size()]);
  // With the standard cross product, Newell's sum points the way cross(b - a, c - a) does,
  // which for clockwise front faces in a left-handed frame is outward.
  bool flip = Dot(nw, outward) < 0;
  Vec3 n = Normalize(flip ? -nw : nw);
  // A polygon without area has no usable normal of its own, so the hint stands in.
  if (Length(nw) < 1e-9f) n = Normalize(outward);
  uint32_t base = uint32_t(verts.size());
  for (size_t i = 0; i < pts.size(); ++i) verts.push_back({pts[i], n, uv[i][0], uv[i][1]});
  // Four points give (0, 1, 2) and (0, 2, 3), or (0, 2, 1) and (0, 3, 2) when flipped.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
    if (flip)
      tris.push_back({base, base + i + 1, base + i});
    else
      tris.push_back({base, base + i, base + i + 1});
  }
}

void Mesh::AddBevelBox(const Vec3& lo, const Vec3& hi, float bevel) {
  Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  float hv[3] = {h.x, h.y, h.z};
  // The cap leaves every face some width: half extents 1, 1 and 0.1 reduce a bevel of 0.2 to 0.09.
  float b = std::min({bevel, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
  if (b < 0) b = 0;
  // Q(corner, axis): the corner's point on the face whose normal is `axis`.
  auto Q = [&](int sx, int sy, int sz, int axis) {
    int s[3] = {sx, sy, sz};
    float p[3];
    // Full extent along the face's own axis, drawn in by the bevel on the other two. Faces, edges
    // and corners all take their points from here, so they meet without gaps.
    for (int i = 0; i < 3; ++i) p[i] = s[i] * (i == axis ? hv[i] : hv[i] - b);
    return c + Vec3{p[0], p[1], p[2]};
  };
  auto corner = [](int i, int bit) { return (i >> bit) & 1 ? 1 : -1; };
  // Faces.
  for (int axis = 0; axis < 3; ++axis)
    for (int s = -1; s <= 1; s += 2) {
      int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
      std::vector<Vec3> pts;
      const int order[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (auto& o : order) {
        int sv[3];
        sv[axis] = s; sv[a1] = o[0]; sv[a2] = o[1];
        pts.push_back(Q(sv[0], sv[1], sv[2], axis));
      }
      Vec3 out;
      float ov[3] = {0, 0, 0};
      ov[axis] = float(s);
      out = {ov[0], ov[1], ov[2]};
      AddPolygon(pts, out);
    }
  // Without a bevel the three points of a corner coincide, and edge and corner pieces would have
  // no area.
  if (b <= 0) return;
  // Edges: between faces of axes a and bAxis, along the third axis k.
  for (int a = 0; a < 3; ++a)
    for (int bx = a + 1; bx < 3; ++bx) {
      // The axis numbers add up to 3, so axes 0 and 2 leave 1.
      int k = 3 - a - bx;
      for (int sa = -1; sa <= 1; sa += 2)
        for (int sb = -1; sb <= 1; sb += 2) {
          int s0[3], s1[3];
          s0[a] = s1[a] = sa; s0[bx] = s1[bx] = sb; s0[k] = -1; s1[k] = 1;
          std::vector<Vec3> pts = {Q(s0[0], s0[1], s0[2], a), Q(s1[0], s1[1], s1[2], a),
                                   Q(s1[0], s1[1], s1[2], bx), Q(s0[0], s0[1], s0[2], bx)};
          float ov[3] = {0, 0, 0};
          ov[a] = float(sa); ov[bx] = float(sb);
          AddPolygon(pts, {ov[0], ov[1], ov[2]});
        }
    }
  // Corners.
  for (int i = 0; i < 8; ++i) {
    int sx = corner(i, 0), sy = corner(i, 1), sz = corner(i, 2);
    AddPolygon({Q(sx, sy, sz, 0), Q(sx, sy, sz, 1), Q(sx, sy, sz, 2)}, {float(sx), float(sy), float(sz)});
  }
}

void Mesh::AddInsideBox(const Vec3& lo, const Vec3& hi, const std::array<bool, 6>& faces) {
  Vec3 p[8];
  // Bits 0, 1 and 2 of the index choose the high x, y and z, so corner 5 is (hi.x, lo.y, hi.z).
  // The faces flags follow the order low x, high x, low y, high y, low z, high z.
  for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const Vec3 inward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f)
    if (faces[f]) AddPolygon({p[quads[f][0]], p[quads[f][1]], p[quads[f][2]], p[quads[f][3]]}, inward[f]);
}

void Mesh::AddCylinder(const Vec3& base, float height, float rBottom, float rTop, int sides) {
  // Starting and ending on the axis closes both ends; a zero radius drops that cap and makes a
  // cone.
  AddLathe(base, {{0, 0}, {rBottom, 0}, {rTop, height}, {0, height}}, sides);
}

void Mesh::AddTube(const Vec3& a, const Vec3& b, float ra, float rb, int sides) {
  Vec3 d = b - a;
  float len = Length(d);
  if (len < 1e-6f) return;
  Mesh piece;
  piece.AddCylinder({0, 0, 0}, len, ra, rb, sides);
  // Rotate +y onto d.
  Vec3 y = d * (1.0f / len);
  // A second helper axis is used for nearly vertical tubes, where the cross product with +y would
  // shrink towards zero.
  Vec3 x = std::fabs(y.y) < 0.9f ? Normalize(Cross(y, {0, 1, 0})) : Normalize(Cross(y, {1, 0, 0}));
  // This order keeps the determinant positive, so Append does not flip the tube.
  Vec3 z = Cross(x, y);
  Mat4 m;
  m(0, 0) = x.x; m(0, 1) = x.y; m(0, 2) = x.z;
  m(1, 0) = y.x; m(1, 1) = y.y; m(1, 2) = y.z;
  m(2, 0) = z.x; m(2, 1) = z.y; m(2, 2) = z.z;
  m(3, 0) = a.x; m(3, 1) = a.y; m(3, 2) = a.z;
  Append(piece, m);
}

void Mesh::AddTwoSided(const std::vector<Vec3>& pts, const Vec3& normal) {
  // Each side moves 0.01 along its normal, so the two do not lie in the same plane and flicker.
  Vec3 n = Normalize(normal) * 0.01f;
  std::vector<Vec3> front, back;
  for (const Vec3& p : pts) front.push_back(p + n);
  for (auto it = pts.rbegin(); it != pts.rend(); ++it) back.push_back(*it - n);
  AddPolygon(front, normal);
  AddPolygon(back, -normal);
}

// The profile holds (radius, y) pairs and must run from bottom to top; a falling stretch would
// face inward.
void Mesh::AddLathe(const Vec3& base, const std::vector<std::array<float, 2>>& profile, int sides) {
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    float r0 = profile[i][0], y0 = profile[i][1], r1 = profile[i + 1][0], y1 = profile[i + 1][1];
    if (r0 <= 0 && r1 <= 0) continue;
    for (int s = 0; s < sides; ++s) {
      float a0 = 2 * kPi * s / sides, a1 = 2 * kPi * (s + 1) / sides, am = (a0 + a1) * 0.5f;
      Vec3 p00 = base + Vec3{r0 * std::cos(a0), y0, r0 * std::sin(a0)};
      Vec3 p01 = base + Vec3{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
      Vec3 p10 = base + Vec3{r1 * std::cos(a0), y1, r1 * std::sin(a0)};
      Vec3 p11 = base + Vec3{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
      // Outward: radial, tilted by the profile's slope.
      Vec3 radial{std::cos(am), 0, std::sin(am)};
      float dr = r1 - r0, dy = y1 - y0;
      Vec3 out = Normalize(radial * dy + Vec3{0, -dr, 0});
      // Flat rings face down while the radius grows and up while it shrinks, as the caps of
      // AddCylinder do.
      if (std::fabs(dy) < 1e-6f) out = {0, dr < 0 ? 1.0f : -1.0f, 0};
      std::vector<Vec3> pts;
      pts.push_back(p00);
      // On the axis both points of a side coincide, so one is left out and the quad becomes a
      // triangle.
      if (r0 > 0) pts.push_back(p01);
      pts.push_back(p11);
      if (r1 > 0) pts.push_back(p10);
      // Remove duplicate apex points.
      std::vector<Vec3> uniq;
      for (const Vec3& p : pts)
        if (uniq.empty() || !(uniq.back() == p)) uniq.push_back(p);
      if (uniq.size() >= 3) AddPolygon(uniq, out);
    }
  }
}

void Mesh::AddEllipsoid(const Vec3& centre, const Vec3& radii, int slices, int stacks) {
  std::vector<std::array<float, 2>> profile;
  for (int i = 0; i <= stacks; ++i) {
    float t = kPi * i / stacks;  // 0 at the bottom pole
    profile.push_back({std::sin(t), -std::cos(t)});
  }
  Mesh unit;
  unit.AddLathe({0, 0, 0}, profile, slices);
  // Scaling comes first, so the centre itself is not scaled.
  Append(unit, Mat4::Scaling(radii) * Mat4::Translation(centre));
}

}  // namespace content
