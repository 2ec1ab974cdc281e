/*
 * Provides the vectors, 4x4 matrices and bounding boxes for building and measuring geometry.
 * Transforms are made by the static Mat4 builders, chained with operator*, and applied to points
 * or normals; Box3 then gathers points into an extent. Everything is a small value type in single
 * precision, and operations return new values, except Box3::Add and the writable element access,
 * which change the object in place.
 */
#pragma once
#include <array>
#include <cmath>

// The small amount of linear algebra the generators need. Conventions match the game's
// renderer: left-handed, y up, z into the screen, row vectors (p' = p * M), translation
// in the fourth row, a transform composed as scale * rotation * translation.
namespace content {

constexpr float kPi = 3.14159265358979323846f;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  bool operator==(const Vec3&) const = default;
};

inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments decides the sign: x cross y gives (0, 0, 1), y cross x gives (0, 0,
// -1).
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
// A vector too short to have a usable direction becomes +y rather than dividing by zero, so
// callers get a finite unit vector for zero input.
inline Vec3 Normalize(const Vec3& a) {
  float l = Length(a);
  return l > 1e-12f ? a * (1.0f / l) : Vec3{0, 1, 0};
}

struct Mat4 {
  // Stored row by row and starting as identity, which lets the builders below set only the
  // elements that differ. The translation lands in m[12], m[13] and m[14].
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& operator()(int r, int c) { return m[r * 4 + c]; }
  float operator()(int r, int c) const { return m[r * 4 + c]; }
  bool operator==(const Mat4&) const = default;

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(const Vec3& t) {
    Mat4 r;
    r(3, 0) = t.x; r(3, 1) = t.y; r(3, 2) = t.z;
    return r;
  }
  static Mat4 Scaling(const Vec3& s) {
    Mat4 r;
    r(0, 0) = s.x; r(1, 1) = s.y; r(2, 2) = s.z;
    return r;
  }
  // Positive angles swing +y toward +z (x), +z toward +x (y), +x toward +y (z).
  static Mat4 RotationX(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r(1, 1) = c; r(1, 2) = s; r(2, 1) = -s; r(2, 2) = c;
    return r;
  }
  static Mat4 RotationY(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    // The minus sign sits in the upper row here, unlike in RotationX and RotationZ, since the
    // cycle runs z to x: at 90 degrees (0, 0, 1) becomes row 2, (1, 0, 0).
    r(0, 0) = c; r(0, 2) = -s; r(2, 0) = s; r(2, 2) = c;
    return r;
  }
  static Mat4 RotationZ(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r(0, 0) = c; r(0, 1) = s; r(1, 0) = -s; r(1, 1) = c;
    return r;
  }
  // Euler angles applied x first, then y, then z.
  static Mat4 RotationXYZ(const Vec3& a) { return RotationX(a.x) * RotationY(a.y) * RotationZ(a.z); }

  // With row vectors p * (A * B) equals (p * A) * B, so the left factor acts first; swapping
  // factors changes the result in general.
  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += (*this)(i, k) * b(k, j);
        r(i, j) = s;
      }
    return r;
  }
  // Treats the point as having w = 1 and ignores the fourth column, so it suits scale, rotation
  // and translation but not a perspective projection.
  Vec3 TransformPoint(const Vec3& p) const {
    const Mat4& a = *this;
    return {p.x * a(0, 0) + p.y * a(1, 0) + p.z * a(2, 0) + a(3, 0),
            p.x * a(0, 1) + p.y * a(1, 1) + p.z * a(2, 1) + a(3, 1),
            p.x * a(0, 2) + p.y * a(1, 2) + p.z * a(2, 2) + a(3, 2)};
  }
  // Leaves out the translation row, as a direction has no position, and renormalizes to remove
  // scale. The result stays perpendicular to its surface under rotation and uniform scaling.
  Vec3 TransformNormal(const Vec3& n) const {
    const Mat4& a = *this;
    return Normalize({n.x * a(0, 0) + n.y * a(1, 0) + n.z * a(2, 0),
                      n.x * a(0, 1) + n.y * a(1, 1) + n.z * a(2, 1),
                      n.x * a(0, 2) + n.y * a(1, 2) + n.z * a(2, 2)});
  }
};

struct Box3 {
  // Starts inside out, so the first point added becomes both corners without a special case.
  Vec3 lo{1e30f, 1e30f, 1e30f};
  Vec3 hi{-1e30f, -1e30f, -1e30f};
  // One axis is enough, because adding a point updates all three together.
  bool Empty() const { return lo.x > hi.x; }
  void Add(const Vec3& p) {
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
  }
  void Add(const Box3& b) {
    // Without the test, the inside-out corners of an empty box would be added as points and
    // stretch this one to 1e30 in each direction.
    if (!b.Empty()) { Add(b.lo); Add(b.hi); }
  }
};

}  // namespace content
