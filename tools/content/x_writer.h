#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/content_math.h"
#include "tools/content/mesh.h"

// Writers for DirectX ".x" model files, text ("xof 0303txt 0032") and binary
// ("xof 0303bin 0032"), covering what the game's loader reads: a frame hierarchy with
// transforms, meshes with normals and one UV set, and matrix-keyed animation sets.
// Output depends only on the scene, so the same scene always gives the same bytes.
namespace content {

struct XFrame {
  std::string name;
  Mat4 transform;    // relative to the parent frame
  int parent = -1;   // index into XScene::frames, parents before children
  Mesh mesh;         // written only when it has triangles
};

struct XAnimKey {
  uint32_t tick = 0;
  Mat4 matrix;
};

struct XAnimation {
  std::string frameName;
  std::vector<XAnimKey> keys;  // in tick order
};

struct XAnimSet {
  std::string name;
  std::vector<XAnimation> anims;
};

struct XScene {
  std::vector<XFrame> frames;
  uint32_t ticksPerSecond = 30;
  bool writeTicksPerSecond = true;
  std::vector<XAnimSet> sets;

  int AddFrame(const std::string& name, const Mat4& transform, int parent);
  int FindFrame(const std::string& name) const;
};

std::string WriteXText(const XScene& scene);
std::vector<uint8_t> WriteXBinary(const XScene& scene);

// The number format used in text files ("%.6f", never "-0.000000").
std::string FormatXFloat(float v);

}  // namespace content
