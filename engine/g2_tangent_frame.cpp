/*
 * Builds a tangent and binormal for each vertex in two passes: triangles add their texture-space
 * directions to per-vertex sums, then each sum is straightened against the vertex normal. Normals
 * must be filled in beforehand, since the second pass reads them and leaves them unchanged.
 */
#include "engine/g2_tangent_frame.h"

#include <cmath>
#include <vector>

namespace {

TG2Vec3 AnyPerpendicular(TG2Vec3 n) {
  // Near the X axis the choice moves to Y, because removing the part along n would leave almost
  // nothing to normalise.
  TG2Vec3 axis = std::fabs(n.x) < 0.9f ? TG2Vec3(1, 0, 0) : TG2Vec3(0, 1, 0);
  return G2Vec3Normalize(axis - n * G2Vec3Dot(axis, n));
}

}  // namespace

void G2ComputeTangentFrame(TG2MeshData::TGeom& geom) {
  auto& verts = geom.Vertices;
  std::vector<TG2Vec3> tan(verts.size()), bin(verts.size());
  auto uv = [&](uint32_t i) { return verts[i].TexCoords.empty() ? TG2Vec2() : verts[i].TexCoords[0]; };
  for (const auto& f : geom.Faces) {
    uint32_t i0 = f.Indices[0], i1 = f.Indices[1], i2 = f.Indices[2];
    if (i0 >= verts.size() || i1 >= verts.size() || i2 >= verts.size()) continue;
    TG2Vec3 e1 = verts[i1].Position - verts[i0].Position;
    TG2Vec3 e2 = verts[i2].Position - verts[i0].Position;
    TG2Vec2 d1 = uv(i1) - uv(i0), d2 = uv(i2) - uv(i0);
    float det = d1.x * d2.y - d2.x * d1.y;
    // Texture coordinates that collapse to a line or point, or are absent and read as zero, give
    // det 0; skipping them avoids the division.
    if (std::fabs(det) < 1e-12f) continue;
    float r = 1.0f / det;
    TG2Vec3 t = (e1 * d2.y - e2 * d1.y) * r;
    TG2Vec3 b = (e2 * d1.x - e1 * d2.x) * r;
    // Weighted by the triangle's area through the unnormalised edge vectors already.
    for (uint32_t i : {i0, i1, i2}) {
      tan[i] += t;
      bin[i] += b;
    }
  }
  for (size_t i = 0; i < verts.size(); ++i) {
    TG2Vec3 n = verts[i].Normal;
    TG2Vec3 t = G2Vec3Normalize(tan[i] - n * G2Vec3Dot(n, tan[i]));
    if (G2Vec3LenSq(t) < 0.5f) t = AnyPerpendicular(n);
    if (G2Vec3LenSq(t) < 0.5f) t = TG2Vec3(1, 0, 0);  // no normal either
    // Taking the direction from the summed binormal, not from a cross product, keeps the
    // handedness of mirrored texture coordinates.
    TG2Vec3 b = bin[i] - n * G2Vec3Dot(n, bin[i]) - t * G2Vec3Dot(t, bin[i]);
    b = G2Vec3Normalize(b);
    if (G2Vec3LenSq(b) < 0.5f) {
      b = G2Vec3Normalize(G2Vec3Cross(n, t));
      if (G2Vec3LenSq(b) < 0.5f) b = TG2Vec3(0, 1, 0);
    }
    verts[i].Tangent = t;
    verts[i].Binormal = b;
  }
}
