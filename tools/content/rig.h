#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/content_math.h"
#include "tools/content/mesh.h"
#include "tools/content/x_writer.h"

// Rigid skeletons for everything that moves besides the hero: monsters, traps, gate wings,
// the switch. Each bone carries its own piece of mesh; a pose turns and shifts bones
// relative to their parents; a timeline is a list of keyed poses, written as one
// animation set "NoName" with one key per tick at the game's 30 ticks per second
// (engine frame = tick).
namespace content::rig {

struct Bone {
  std::string name;
  int parent = -1;
  Vec3 offset;  // joint position relative to the parent joint at rest
  Mesh mesh;    // in the bone's own space (joint at the origin)
};

struct Rig {
  std::vector<Bone> bones;
  int Add(const std::string& name, int parent, const Vec3& offset);
  // Adds `m` (given in model space at rest) to bone `b`, moving it into the bone's space.
  void Attach(int b, Mesh m);
  Vec3 RestJoint(int b) const;  // the joint's model-space position at rest
};

struct BonePose {
  Vec3 rot;    // Euler angles, x then y then z
  Vec3 shift;  // added to the bone's offset
};

using Pose = std::vector<BonePose>;  // one per bone (missing bones rest)

struct Key {
  uint32_t frame = 0;
  Pose pose;
};

Mat4 LocalMatrix(const Rig& rig, int bone, const Pose& pose);
std::vector<Mat4> ModelMatrices(const Rig& rig, const Pose& pose);
Box3 PoseBox(const Rig& rig, const Pose& pose);

// Builds a timeline from segments. Each segment keys `pose(t)` for t in 0..1 at `keys` + 1
// evenly spaced frames from `start` to `end`. A frame already keyed by an earlier segment
// moves one frame on, so segments that meet at a boundary both keep their own pose.
class Timeline {
public:
  void Segment(uint32_t start, uint32_t end, int keys, const std::function<Pose(float)>& pose);
  void Hold(uint32_t frame, const Pose& pose);  // one key
  std::vector<Key> Keys() const;               // sorted by frame
  uint32_t LastFrame() const;

private:
  std::vector<Key> m_Keys;
};

// One file: the bones as frames (each with its mesh), and the timeline as set "NoName"
// (none when `keys` is empty).
XScene BuildFile(const Rig& rig, const std::vector<Key>& keys);

}  // namespace content::rig
