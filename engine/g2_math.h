#pragma once
#include <cmath>
#include <cstdint>

// The engine's math records and the matrix and quaternion routines the engine and game
// use. Conventions, everywhere: points are row vectors transformed as p x M, translation
// sits in the fourth row (m[3][0..2]), a transform that scales, then rotates, then
// translates is S x R x T, cameras and projections are left-handed with depth 0..1,
// angles are radians. Quaternions are (x, y, z, w).

struct TG2Vec2 {
  float x = 0, y = 0;
  constexpr TG2Vec2() = default;
  constexpr TG2Vec2(float ax, float ay) : x(ax), y(ay) {}
  friend constexpr bool operator==(const TG2Vec2&, const TG2Vec2&) = default;
};

struct TG2Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr TG2Vec3() = default;
  constexpr TG2Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  friend constexpr bool operator==(const TG2Vec3&, const TG2Vec3&) = default;
};

struct TG2Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr TG2Vec4() = default;
  constexpr TG2Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  friend constexpr bool operator==(const TG2Vec4&, const TG2Vec4&) = default;
};

struct TG2Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr TG2Quat() = default;
  constexpr TG2Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  friend constexpr bool operator==(const TG2Quat&, const TG2Quat&) = default;
};

// A plane a*x + b*y + c*z + d = 0.
struct TG2Plane {
  float a = 0, b = 0, c = 0, d = 0;
  friend constexpr bool operator==(const TG2Plane&, const TG2Plane&) = default;
};

// 4 x 4 singles, row by row: m[row][column]. Default-constructed as identity so a
// forgotten transform draws in place instead of collapsing to a point.
struct TG2Mat {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  constexpr TG2Mat() = default;
  constexpr TG2Mat(float e00, float e01, float e02, float e03, float e10, float e11, float e12, float e13,
                   float e20, float e21, float e22, float e23, float e30, float e31, float e32, float e33)
      : m{{e00, e01, e02, e03}, {e10, e11, e12, e13}, {e20, e21, e22, e23}, {e30, e31, e32, e33}} {}
  friend constexpr bool operator==(const TG2Mat&, const TG2Mat&) = default;
};

// 32-bit colour, alpha in the high byte, then red, green, blue.
struct TG2Color {
  uint32_t argb = 0;
  constexpr TG2Color() = default;
  constexpr explicit TG2Color(uint32_t v) : argb(v) {}
  constexpr TG2Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
      : argb((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b)) {}
  constexpr uint8_t a() const { return uint8_t(argb >> 24); }
  constexpr uint8_t r() const { return uint8_t(argb >> 16); }
  constexpr uint8_t g() const { return uint8_t(argb >> 8); }
  constexpr uint8_t b() const { return uint8_t(argb); }
  friend constexpr bool operator==(const TG2Color&, const TG2Color&) = default;
};

struct TG2Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr TG2Rect() = default;
  constexpr TG2Rect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  friend constexpr bool operator==(const TG2Rect&, const TG2Rect&) = default;
};

// ---- vectors ----
constexpr TG2Vec2 operator+(TG2Vec2 a, TG2Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr TG2Vec2 operator-(TG2Vec2 a, TG2Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr TG2Vec2 operator*(TG2Vec2 a, float s) { return {a.x * s, a.y * s}; }

constexpr TG2Vec3 operator+(TG2Vec3 a, TG2Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr TG2Vec3 operator-(TG2Vec3 a, TG2Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr TG2Vec3 operator-(TG2Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr TG2Vec3 operator*(TG2Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr TG2Vec3 operator*(float s, TG2Vec3 a) { return a * s; }
constexpr TG2Vec3 operator/(TG2Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline TG2Vec3& operator+=(TG2Vec3& a, TG2Vec3 b) { return a = a + b; }
inline TG2Vec3& operator-=(TG2Vec3& a, TG2Vec3 b) { return a = a - b; }

constexpr TG2Vec4 operator+(TG2Vec4 a, TG2Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr TG2Vec4 operator-(TG2Vec4 a, TG2Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr TG2Vec4 operator*(TG2Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

constexpr float G2Vec2Dot(TG2Vec2 a, TG2Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float G2Vec3Dot(TG2Vec3 a, TG2Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float G2Vec4Dot(TG2Vec4 a, TG2Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr TG2Vec3 G2Vec3Cross(TG2Vec3 a, TG2Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float G2Vec2Len(TG2Vec2 a) { return std::sqrt(G2Vec2Dot(a, a)); }
inline float G2Vec3Len(TG2Vec3 a) { return std::sqrt(G2Vec3Dot(a, a)); }
constexpr float G2Vec3LenSq(TG2Vec3 a) { return G2Vec3Dot(a, a); }
inline float G2Vec3Dist(TG2Vec3 a, TG2Vec3 b) { return G2Vec3Len(a - b); }
// A zero vector stays zero rather than turning into NaNs.
TG2Vec2 G2Vec2Normalize(TG2Vec2 a);
TG2Vec3 G2Vec3Normalize(TG2Vec3 a);
constexpr TG2Vec2 G2Vec2Lerp(TG2Vec2 a, TG2Vec2 b, float t) { return a + (b - a) * t; }
constexpr TG2Vec3 G2Vec3Lerp(TG2Vec3 a, TG2Vec3 b, float t) { return a + (b - a) * t; }
constexpr TG2Vec3 G2Vec3Min(TG2Vec3 a, TG2Vec3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr TG2Vec3 G2Vec3Max(TG2Vec3 a, TG2Vec3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

// (x, y, z, 1) x M, then divided by the resulting w.
TG2Vec3 G2Vec3TransformCoord(TG2Vec3 v, const TG2Mat& m);
// (x, y, z, 0) x M: directions and normals, no translation.
TG2Vec3 G2Vec3TransformNormal(TG2Vec3 v, const TG2Mat& m);
TG2Vec4 G2Vec4Transform(TG2Vec4 v, const TG2Mat& m);

// ---- planes ----
TG2Plane G2PlaneFromPointNormal(TG2Vec3 point, TG2Vec3 normal);
TG2Plane G2PlaneNormalize(const TG2Plane& p);
constexpr float G2PlaneDotCoord(const TG2Plane& p, TG2Vec3 v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

// ---- matrices ----
constexpr TG2Mat G2MatIdentity() { return TG2Mat(); }
TG2Mat G2MatMultiply(const TG2Mat& a, const TG2Mat& b);  // a then b
inline TG2Mat operator*(const TG2Mat& a, const TG2Mat& b) { return G2MatMultiply(a, b); }
TG2Mat G2MatTranspose(const TG2Mat& a);
float G2MatDeterminant(const TG2Mat& a);
// False (and `out` left as identity) for a singular matrix.
bool G2MatInverse(const TG2Mat& a, TG2Mat& out, float* determinant = nullptr);
TG2Mat G2MatInverse(const TG2Mat& a);  // identity for a singular matrix
TG2Mat G2MatScaling(float x, float y, float z);
inline TG2Mat G2MatScaling(TG2Vec3 s) { return G2MatScaling(s.x, s.y, s.z); }
TG2Mat G2MatTranslation(float x, float y, float z);
inline TG2Mat G2MatTranslation(TG2Vec3 t) { return G2MatTranslation(t.x, t.y, t.z); }
TG2Mat G2MatRotationX(float angle);
TG2Mat G2MatRotationY(float angle);
TG2Mat G2MatRotationZ(float angle);
TG2Mat G2MatRotationAxis(TG2Vec3 axis, float angle);
// The rotation matrix of a unit quaternion, first row (1 - 2y^2 - 2z^2, 2xy + 2zw, 2xz - 2yw).
TG2Mat G2MatRotationQuat(const TG2Quat& q);
// S x R x T.
TG2Mat G2MatCompose(TG2Vec3 scaling, const TG2Quat& rotation, TG2Vec3 translation);
// Splits an affine S x R x T matrix: scale = lengths of the first three rows, translation =
// fourth row. A mirroring matrix (negative determinant) comes out with a negative x scale,
// so composing the parts gives the matrix back. False when a scale is zero (the rotation
// is then identity).
bool G2MatDecompose(const TG2Mat& m, TG2Vec3& scaling, TG2Quat& rotation, TG2Vec3& translation);
TG2Mat G2MatLookAtLH(TG2Vec3 eye, TG2Vec3 at, TG2Vec3 up);
// Depth maps to 0 at the near plane and 1 at the far plane; w = view-space z.
TG2Mat G2MatPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
TG2Mat G2MatOrthoLH(float width, float height, float zNear, float zFar);
TG2Mat G2MatOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

// ---- quaternions ----
constexpr TG2Quat G2QuatIdentity() { return TG2Quat(); }
constexpr float G2QuatDot(const TG2Quat& a, const TG2Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
TG2Quat G2QuatNormalize(const TG2Quat& q);  // zero quaternion -> identity
constexpr TG2Quat G2QuatConjugate(const TG2Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }
// The rotation of a first, then b: RotationQuat(Multiply(a, b)) = RotationQuat(a) x RotationQuat(b).
TG2Quat G2QuatMultiply(const TG2Quat& a, const TG2Quat& b);
TG2Quat G2QuatRotationAxis(TG2Vec3 axis, float angle);
// The rotation of the upper 3 x 3 of a pure rotation matrix.
TG2Quat G2QuatRotationMatrix(const TG2Mat& m);
// Along the shorter arc at constant angular speed; nearly equal rotations are blended linearly.
TG2Quat G2QuatSlerp(const TG2Quat& a, const TG2Quat& b, float t);
