#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The mesh programs. Both take the vertex layout of TG2MeshGeometry and skin with a
// palette of up to kMaxPalette bone matrices in the uniform block "SkinPallete".
//
// "g2sm3" lights per pixel with the light lists the light set hands to meshes, with the
// diffuse texture, the "-bump" normal map through the vertex tangent frame and the "-mask"
// map as specular strength. It comes in variants, one per light counts and maps present,
// as the device of old picked a pixel shader by its light counts: a software renderer
// shades a block of pixels with one SIMD program and runs both sides of every branch, so
// a loop bounded by a count read at run time, or a map skipped by a flag, costs as much as
// the longest case, and a light picked by a loop index is fetched lane by lane. Each
// variant spells out its lights with fixed indices and leaves out the maps it lacks.
//
// "g2ff" stands in for the device of old with shaders off: per-vertex lighting of the
// material by the eight device lights plus the ambient render state, diffuse texture only.
namespace g2meshshaders {

inline constexpr int kMaxPalette = 256;  // 16 KB of matrices, the smallest block GL promises
inline constexpr int kMaxLightsPerKind = 8;
// Point lights of one light set (a level lights every source near the view at once).
inline constexpr int kMaxPointLights = 32;

// The std140 layout of the block "SceneLights" the lit program reads. What the pixels
// would otherwise work out again and again is worked out once at upload: unit directions,
// reciprocal ranges, the spot curve's terms.
struct SceneLightBlock {
  float Ambient[4];
  int32_t Counts[4];  // directional, point, spot (the variant's counts), tone lift 0..100
  float DirDirectional[kMaxLightsPerKind][4];  // unit, towards the light
  float ColorDirectional[kMaxLightsPerKind][4];
  float PosPoint[kMaxPointLights][4];  // w: 1 / range squared
  float ColorPoint[kMaxPointLights][4];
  float PosSpot[kMaxLightsPerKind][4];
  float DirSpot[kMaxLightsPerKind][4];  // unit, along the beam
  float ColorSpot[kMaxLightsPerKind][4];
  // Attenuation 0, 1 / range, range, 1 / (the fifth of the range it fades over).
  float CurveSpot[kMaxLightsPerKind][4];
  // cos(outer / 2), 1 / (cos(inner / 2) - cos(outer / 2)) for the blend between the cones.
  float ConeSpot[kMaxLightsPerKind][4];
};

// Which lit variant: light counts and the maps the material has.
struct LitVariant {
  int directional = 0, point = 0, spot = 0;
  bool diffuse = true, specular = true, normals = true;
  // Without the alpha test the shader never discards, so the software renderer can test
  // depth before shading and skip what the layers in front already cover.
  bool alphatest = true;
  // Of the `point` lights, the last `vertexpoint` are lit per vertex: their diffuse light
  // by the vertex normal, without bumps or highlight, interpolated over the face. The
  // lights arrive nearest first, so the far ones, whose light changes slowly over a face,
  // are the ones that go.
  int vertexpoint = 0;
  uint32_t Key() const {
    return uint32_t(directional) | uint32_t(point) << 4 | uint32_t(spot) << 10 | uint32_t(diffuse) << 14 |
           uint32_t(specular) << 15 | uint32_t(normals) << 16 | uint32_t(alphatest) << 17 |
           uint32_t(vertexpoint) << 18;
  }
};

const char* SkinnedVertexCommon();
const char* Sm3Vertex();
// Sm3Vertex with the per-vertex lights of `v`.
std::string Sm3Vertex(const LitVariant& v);
std::string Sm3Fragment(const LitVariant& v);
const char* FixedVertex();
const char* FixedFragment();

std::vector<std::pair<std::string, uint32_t>> Attribs();

}  // namespace g2meshshaders
