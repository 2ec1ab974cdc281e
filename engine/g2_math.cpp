/*
 * Implements the vector, plane, matrix and quaternion routines declared in the header. Results are
 * built on default-constructed matrices, which start as identity, so the builders for scaling,
 * translation and rotation set only the elements that differ. Composite routines lean on simpler
 * ones: axis rotations go through a quaternion, and composing and decomposing a transform use the
 * two conversions between quaternion and matrix. The functions share no state, and degenerate
 * input is mostly answered with a zero vector, an identity or the unchanged value.
 */
#include "engine/g2_math.h"

TG2Vec2 G2Vec2Normalize(TG2Vec2 a) {
  float l = G2Vec2Len(a);
  return l > 0 ? TG2Vec2(a.x / l, a.y / l) : TG2Vec2();
}

TG2Vec3 G2Vec3Normalize(TG2Vec3 a) {
  // The comparison is also false for a NaN length, so that input yields the zero vector too.
  float l = G2Vec3Len(a);
  return l > 0 ? a / l : TG2Vec3();
}

TG2Vec4 G2Vec4Transform(TG2Vec4 v, const TG2Mat& m) {
  TG2Vec4 r;
  r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  return r;
}

TG2Vec3 G2Vec3TransformCoord(TG2Vec3 v, const TG2Mat& m) {
  TG2Vec4 r = G2Vec4Transform({v.x, v.y, v.z, 1}, m);
  // With w = 0 there is no finite point to divide out, so the undivided coordinates are returned.
  // A perspective matrix gives this for points at view depth 0.
  if (r.w == 0) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

TG2Vec3 G2Vec3TransformNormal(TG2Vec3 v, const TG2Mat& m) {
  TG2Vec4 r = G2Vec4Transform({v.x, v.y, v.z, 0}, m);
  return {r.x, r.y, r.z};
}

// d is chosen so that the given point evaluates to 0 in G2PlaneDotCoord. The normal is stored at
// its given length, so that function returns true distances only for a unit normal.
TG2Plane G2PlaneFromPointNormal(TG2Vec3 point, TG2Vec3 normal) {
  return {normal.x, normal.y, normal.z, -G2Vec3Dot(point, normal)};
}

TG2Plane G2PlaneNormalize(const TG2Plane& p) {
  float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (l == 0) return p;
  // d is scaled along with the normal, which keeps the plane in place: (0, 2, 0, -6) becomes (0,
  // 1, 0, -3), still y = 3.
  return {p.a / l, p.b / l, p.c / l, p.d / l};
}

TG2Mat G2MatMultiply(const TG2Mat& a, const TG2Mat& b) {
  TG2Mat r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

TG2Mat G2MatTranspose(const TG2Mat& a) {
  TG2Mat r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
  return r;
}

namespace {
// The 2 x 2 minors of the lower and upper halves, shared by determinant and inverse.
struct Minors {
  // s comes from rows 0 and 1, c from rows 2 and 3. Both are indexed by column pair in the order
  // 01, 02, 03, 12, 13, 23. Doubles hold each product of two floats exactly, which limits
  // cancellation error in the differences.
  double s[6], c[6];
};
Minors ComputeMinors(const TG2Mat& a) {
  const auto& m = a.m;
  Minors r;
  r.s[0] = double(m[0][0]) * m[1][1] - double(m[1][0]) * m[0][1];
  r.s[1] = double(m[0][0]) * m[1][2] - double(m[1][0]) * m[0][2];
  r.s[2] = double(m[0][0]) * m[1][3] - double(m[1][0]) * m[0][3];
  r.s[3] = double(m[0][1]) * m[1][2] - double(m[1][1]) * m[0][2];
  r.s[4] = double(m[0][1]) * m[1][3] - double(m[1][1]) * m[0][3];
  r.s[5] = double(m[0][2]) * m[1][3] - double(m[1][2]) * m[0][3];
  r.c[5] = double(m[2][2]) * m[3][3] - double(m[3][2]) * m[2][3];
  r.c[4] = double(m[2][1]) * m[3][3] - double(m[3][1]) * m[2][3];
  r.c[3] = double(m[2][1]) * m[3][2] - double(m[3][1]) * m[2][2];
  r.c[2] = double(m[2][0]) * m[3][3] - double(m[3][0]) * m[2][3];
  r.c[1] = double(m[2][0]) * m[3][2] - double(m[3][0]) * m[2][2];
  r.c[0] = double(m[2][0]) * m[3][1] - double(m[3][0]) * m[2][1];
  return r;
}
// Laplace expansion over the row halves: each s[i] is paired with c[5 - i], the minor of the two
// columns it leaves out.
double Det(const Minors& n) {
  return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}
}  // namespace

float G2MatDeterminant(const TG2Mat& a) { return float(Det(ComputeMinors(a))); }

// Inverts through the adjugate, divided by the determinant. The determinant is stored before the
// singularity test, so callers get it on failure as well. `out` must not be the same object as
// `a`: it is reset to identity before the elements of `a` are read for the cofactors.
bool G2MatInverse(const TG2Mat& a, TG2Mat& out, float* determinant) {
  Minors n = ComputeMinors(a);
  double det = Det(n);
  if (determinant) *determinant = float(det);
  out = TG2Mat();
  // Only an exact zero or a non-finite determinant counts as singular; a tiny one is still
  // inverted and can give very large elements.
  if (det == 0 || !std::isfinite(det)) return false;
  const auto& m = a.m;
  const auto& s = n.s;
  const auto& c = n.c;
  double inv = 1.0 / det;
  double r[4][4];
  r[0][0] = (m[1][1] * c[5] - m[1][2] * c[4] + m[1][3] * c[3]);
  r[0][1] = (-m[0][1] * c[5] + m[0][2] * c[4] - m[0][3] * c[3]);
  r[0][2] = (m[3][1] * s[5] - m[3][2] * s[4] + m[3][3] * s[3]);
  r[0][3] = (-m[2][1] * s[5] + m[2][2] * s[4] - m[2][3] * s[3]);
  r[1][0] = (-m[1][0] * c[5] + m[1][2] * c[2] - m[1][3] * c[1]);
  r[1][1] = (m[0][0] * c[5] - m[0][2] * c[2] + m[0][3] * c[1]);
  r[1][2] = (-m[3][0] * s[5] + m[3][2] * s[2] - m[3][3] * s[1]);
  r[1][3] = (m[2][0] * s[5] - m[2][2] * s[2] + m[2][3] * s[1]);
  r[2][0] = (m[1][0] * c[4] - m[1][1] * c[2] + m[1][3] * c[0]);
  r[2][1] = (-m[0][0] * c[4] + m[0][1] * c[2] - m[0][3] * c[0]);
  r[2][2] = (m[3][0] * s[4] - m[3][1] * s[2] + m[3][3] * s[0]);
  r[2][3] = (-m[2][0] * s[4] + m[2][1] * s[2] - m[2][3] * s[0]);
  r[3][0] = (-m[1][0] * c[3] + m[1][1] * c[1] - m[1][2] * c[0]);
  r[3][1] = (m[0][0] * c[3] - m[0][1] * c[1] + m[0][2] * c[0]);
  r[3][2] = (-m[3][0] * s[3] + m[3][1] * s[1] - m[3][2] * s[0]);
  r[3][3] = (m[2][0] * s[3] - m[2][1] * s[1] + m[2][2] * s[0]);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = float(r[i][j] * inv);
  return true;
}

TG2Mat G2MatInverse(const TG2Mat& a) {
  TG2Mat r;
  G2MatInverse(a, r);
  return r;
}

TG2Mat G2MatScaling(float x, float y, float z) {
  TG2Mat r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

TG2Mat G2MatTranslation(float x, float y, float z) {
  TG2Mat r;
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

// A positive angle turns +y towards +z; the Y version turns +z towards +x, and the Z version +x
// towards +y.
TG2Mat G2MatRotationX(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  TG2Mat r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

TG2Mat G2MatRotationY(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  TG2Mat r;
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

TG2Mat G2MatRotationZ(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  TG2Mat r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

// A zero axis gives a quaternion with x = y = z = 0, which converts to the identity matrix
// whatever the angle.
TG2Mat G2MatRotationAxis(TG2Vec3 axis, float angle) { return G2MatRotationQuat(G2QuatRotationAxis(axis, angle)); }

// The formula relies on unit length and does not normalize; another length would mix scaling and
// distortion into the result.
TG2Mat G2MatRotationQuat(const TG2Quat& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  TG2Mat r;
  r.m[0][0] = 1 - 2 * y * y - 2 * z * z;
  r.m[0][1] = 2 * x * y + 2 * z * w;
  r.m[0][2] = 2 * x * z - 2 * y * w;
  r.m[1][0] = 2 * x * y - 2 * z * w;
  r.m[1][1] = 1 - 2 * x * x - 2 * z * z;
  r.m[1][2] = 2 * y * z + 2 * x * w;
  r.m[2][0] = 2 * x * z + 2 * y * w;
  r.m[2][1] = 2 * y * z - 2 * x * w;
  r.m[2][2] = 1 - 2 * x * x - 2 * y * y;
  return r;
}

TG2Mat G2MatCompose(TG2Vec3 s, const TG2Quat& rotation, TG2Vec3 t) {
  TG2Mat r = G2MatRotationQuat(rotation);
  // Multiplying by S from the left scales whole rows, so each row takes one factor. Scaling
  // columns instead would give R x S.
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] *= s.x;
    r.m[1][j] *= s.y;
    r.m[2][j] *= s.z;
  }
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

bool G2MatDecompose(const TG2Mat& m, TG2Vec3& scaling, TG2Quat& rotation, TG2Vec3& translation) {
  translation = {m.m[3][0], m.m[3][1], m.m[3][2]};
  TG2Vec3 rows[3];
  for (int i = 0; i < 3; ++i) rows[i] = {m.m[i][0], m.m[i][1], m.m[i][2]};
  scaling = {G2Vec3Len(rows[0]), G2Vec3Len(rows[1]), G2Vec3Len(rows[2])};
  // Dividing by a zero length would fill the rotation with NaNs. Translation and scaling are
  // already set when this returns false.
  if (scaling.x == 0 || scaling.y == 0 || scaling.z == 0) {
    rotation = TG2Quat();
    return false;
  }
  // A mirror cannot be a rotation; put the reflection into the x scale.
  if (G2Vec3Dot(G2Vec3Cross(rows[0], rows[1]), rows[2]) < 0) scaling.x = -scaling.x;
  // The signed x scale flips row 0 of a mirroring matrix, leaving a proper rotation. A pure scale
  // of (1, -3, 1) therefore comes out as (-1, 3, 1) with a half turn about z, not as the original
  // factors.
  TG2Mat r;
  TG2Vec3 n[3] = {rows[0] / scaling.x, rows[1] / scaling.y, rows[2] / scaling.z};
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] = n[i].x;
    r.m[i][1] = n[i].y;
    r.m[i][2] = n[i].z;
  }
  rotation = G2QuatRotationMatrix(r);
  return true;
}

// The camera axes form the columns because the inverse of a rotation is its transpose, and the
// last row moves the eye to the origin. With eye (0, 0, -5) looking at the origin and up +y,
// m[3][2] is 5, so the origin gets depth 5. `up` must not be parallel to the viewing direction, or
// the cross product leaves no x axis.
TG2Mat G2MatLookAtLH(TG2Vec3 eye, TG2Vec3 at, TG2Vec3 up) {
  TG2Vec3 zaxis = G2Vec3Normalize(at - eye);
  TG2Vec3 xaxis = G2Vec3Normalize(G2Vec3Cross(up, zaxis));
  TG2Vec3 yaxis = G2Vec3Cross(zaxis, xaxis);
  return TG2Mat(xaxis.x, yaxis.x, zaxis.x, 0,  //
                xaxis.y, yaxis.y, zaxis.y, 0,  //
                xaxis.z, yaxis.z, zaxis.z, 0,  //
                -G2Vec3Dot(xaxis, eye), -G2Vec3Dot(yaxis, eye), -G2Vec3Dot(zaxis, eye), 1);
}

TG2Mat G2MatPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  float ys = 1.0f / std::tan(fovY * 0.5f);
  float xs = ys / aspect;
  // For near 1 and far 101, q is 1.01. Depth 1 gives (1.01 - 1.01) / 1 = 0, and depth 101 gives
  // (102.01 - 1.01) / 101 = 1. The two planes must differ.
  float q = zFar / (zFar - zNear);
  return TG2Mat(xs, 0, 0, 0,  //
                0, ys, 0, 0,  //
                0, 0, q, 1,   //
                0, 0, -zNear * q, 0);
}

// Depth is linear here and w stays 1: near 1 and far 101 give z * 0.01 - 0.01.
TG2Mat G2MatOrthoLH(float width, float height, float zNear, float zFar) {
  return TG2Mat(2 / width, 0, 0, 0,  //
                0, 2 / height, 0, 0,  //
                0, 0, 1 / (zFar - zNear), 0,  //
                0, 0, zNear / (zNear - zFar), 1);
}

// The last row shifts the box centre to 0. With l = 0 and r = 800, x = 0 maps to -1 and x = 800 to
// 1; passing b = 600 and t = 0 puts y = 0 at the top.
TG2Mat G2MatOrthoOffCenterLH(float l, float r, float b, float t, float zNear, float zFar) {
  return TG2Mat(2 / (r - l), 0, 0, 0,  //
                0, 2 / (t - b), 0, 0,  //
                0, 0, 1 / (zFar - zNear), 0,  //
                (l + r) / (l - r), (t + b) / (b - t), zNear / (zNear - zFar), 1);
}

TG2Quat G2QuatNormalize(const TG2Quat& q) {
  float l = std::sqrt(G2QuatDot(q, q));
  // Written as a negation so that a NaN length also falls back to identity.
  if (!(l > 0)) return TG2Quat();
  float inv = 1.0f / l;
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

TG2Quat G2QuatMultiply(const TG2Quat& a, const TG2Quat& b) {
  // Hamilton product b * a: the row-vector convention applies a first.
  return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y,  //
          b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,  //
          b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w,  //
          b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

TG2Quat G2QuatRotationAxis(TG2Vec3 axis, float angle) {
  TG2Vec3 n = G2Vec3Normalize(axis);
  // Half the angle is used because a quaternion acts twice in a rotation; a full turn therefore
  // yields w = -1, which is the same rotation as identity.
  float s = std::sin(angle * 0.5f);
  return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

TG2Quat G2QuatRotationMatrix(const TG2Mat& a) {
  const auto& m = a.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  TG2Quat q;
  // Divide by the largest component so the result stays accurate near 180 degrees.
  if (trace > 0) {
    // For a rotation, trace + 1 equals 4w², so s is 4w. The off-diagonal differences are 4xw, 4yw
    // and 4zw, and dividing by s leaves x, y and z. A positive trace means w² > 1/4, so s stays
    // above 2.
    float s = std::sqrt(trace + 1.0f) * 2;  // 4w
    q.w = 0.25f * s;
    q.x = (m[1][2] - m[2][1]) / s;
    q.y = (m[2][0] - m[0][2]) / s;
    q.z = (m[0][1] - m[1][0]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;  // 4x
    q.x = 0.25f * s;
    q.w = (m[1][2] - m[2][1]) / s;
    q.y = (m[0][1] + m[1][0]) / s;
    q.z = (m[2][0] + m[0][2]) / s;
  } else if (m[1][1] > m[2][2]) {
    float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;  // 4y
    q.y = 0.25f * s;
    q.w = (m[2][0] - m[0][2]) / s;
    q.x = (m[0][1] + m[1][0]) / s;
    q.z = (m[1][2] + m[2][1]) / s;
  } else {
    // A half turn about z lands here: the diagonal (-1, -1, 1) gives s = 4, z = 1 and w = 0, where
    // the first branch would divide by zero.
    float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;  // 4z
    q.z = 0.25f * s;
    q.w = (m[0][1] - m[1][0]) / s;
    q.x = (m[2][0] + m[0][2]) / s;
    q.y = (m[1][2] + m[2][1]) / s;
  }
  return q;
}

TG2Quat G2QuatSlerp(const TG2Quat& a, const TG2Quat& b, float t) {
  float d = G2QuatDot(a, b);
  // q and -q are the same rotation, so a negative dot product means the shorter arc leads to -b.
  // The sign is applied to b's weight at the end.
  float sign = d < 0 ? -1.0f : 1.0f;
  d = std::fabs(d);
  float wa = 1 - t, wb = t;
  // Close to d = 1 the sine in the divisor approaches zero, so the linear weights are kept. That
  // result is not renormalized; for unit inputs and t in 0..1 it is shorter than 1 by at most
  // about 0.00025.
  if (1 - d > 0.001f) {
    float theta = std::acos(d > 1 ? 1.0f : d);
    float st = std::sin(theta);
    // For d = 0 and t = 0.5, theta is 90 degrees and both weights are sin 45 / 1, about 0.707,
    // which keeps unit length.
    wa = std::sin(theta * (1 - t)) / st;
    wb = std::sin(theta * t) / st;
  }
  wb *= sign;
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}
