#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/content/content_math.h"

// Triangle meshes as the generators build them: flat-shaded pieces, each face with its own
// vertices, one UV set addressing the mesh's single texture. Front faces wind clockwise
// seen from outside (the left-handed convention), so cross(b - a, c - a) points outward.
namespace content {

struct Vertex {
  Vec3 p, n;
  float u = 0, v = 0;
};

// A rectangle of the texture a piece maps into (u0,v0 top-left, u1,v1 bottom-right).
struct UVRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// How a piece gets its texture coordinates: projected along the dominant axis of each face
// normal, with model coordinates scaled by `scale` and offset into `rect` (wrapping is left
// to the caller: projected coordinates are clamped into the rectangle).
struct UVMap {
  UVRect rect;
  Vec3 origin{-4, 0, -4};  // model point that maps to the rectangle's top-left/bottom-left
  float size = 8;          // model units spanning the whole rectangle
};

class Mesh {
public:
  std::vector<Vertex> verts;
  std::vector<std::array<uint32_t, 3>> tris;

  size_t TriangleCount() const { return tris.size(); }
  Box3 Bounds() const;
  void Append(const Mesh& other, const Mat4& xf = Mat4::Identity());
  void Transform(const Mat4& xf);
  void SetUV(const UVMap& map);  // box projection of every vertex by its face normal

  // A convex planar polygon with one flat normal; the winding is fixed so that the normal
  // points toward `outward` (a direction, not a point).
  void AddPolygon(const std::vector<Vec3>& pts, const Vec3& outward);
  void AddPolygonUV(const std::vector<Vec3>& pts, const std::vector<std::array<float, 2>>& uv,
                    const Vec3& outward);
  // A thin flat shape seen from both sides (wings, ears): two faces a hair apart along
  // `normal`, so from either side the face turned toward the viewer is the nearer one.
  void AddTwoSided(const std::vector<Vec3>& pts, const Vec3& normal);
  // Axis-aligned box with chamfered edges and corners (bevel 0 gives a plain box).
  void AddBevelBox(const Vec3& lo, const Vec3& hi, float bevel);
  // The inside faces of a box, for rooms and tunnels (faces whose flag is false are left open:
  // order -x, +x, -y, +y, -z, +z).
  void AddInsideBox(const Vec3& lo, const Vec3& hi, const std::array<bool, 6>& faces);
  // Closed cylinder (or cone frustum) along +y from `base`, `sides` facets.
  void AddCylinder(const Vec3& base, float height, float rBottom, float rTop, int sides);
  // Cylinder between two arbitrary points.
  void AddTube(const Vec3& a, const Vec3& b, float ra, float rb, int sides);
  // Low-poly ellipsoid (latitude/longitude), flat shaded.
  void AddEllipsoid(const Vec3& centre, const Vec3& radii, int slices, int stacks);
  // A lathe: profile points (radius, y) swept around the y axis.
  void AddLathe(const Vec3& base, const std::vector<std::array<float, 2>>& profile, int sides);
};

}  // namespace content
