#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The mesh programs. Both take the vertex layout of TG2MeshGeometry and skin with a
// palette of up to kMaxPalette bone matrices in the uniform block "SkinPallete".
//
// "g2sm3" lights per pixel with the light lists the light set hands to meshes, looping
// over the counts (at most kMaxLightsPerKind of each kind) instead of one program per
// combination, with the diffuse texture, the "-bump" normal map through the vertex
// tangent frame and the "-mask" map as specular strength.
//
// "g2ff" stands in for the device of old with shaders off: per-vertex lighting of the
// material by the eight device lights plus the ambient render state, diffuse texture only.
namespace g2meshshaders {

inline constexpr int kMaxPalette = 256;  // 16 KB of matrices, the smallest block GL promises
inline constexpr int kMaxLightsPerKind = 8;
// Point lights of one light set (a level lights every source near the view at once).
inline constexpr int kMaxPointLights = 32;

// The std140 layout of the block "SceneLights" the lit program reads.
struct SceneLightBlock {
  float Ambient[4];
  int32_t Counts[4];  // directional, point, spot, unused
  float DirDirectional[kMaxLightsPerKind][4];
  float ColorDirectional[kMaxLightsPerKind][4];
  float PosPoint[kMaxPointLights][4];  // w: range squared
  float ColorPoint[kMaxPointLights][4];
  float PosSpot[kMaxLightsPerKind][4];
  float DirSpot[kMaxLightsPerKind][4];
  float ColorSpot[kMaxLightsPerKind][4];
  float RangeSpot[kMaxLightsPerKind][4];
};

const char* SkinnedVertexCommon();
const char* Sm3Vertex();
const char* Sm3Fragment();
const char* FixedVertex();
const char* FixedFragment();

std::vector<std::pair<std::string, uint32_t>> Attribs();

}  // namespace g2meshshaders
