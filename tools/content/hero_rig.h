#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/content_math.h"

// The hero's skeleton and his animation timelines. The body, the backpacks and the weapons
// are separate files, but all of them carry this same skeleton with the same keys, so the
// game can pose them with one frame number and the weapon lands in the hand.
//
// Model space: feet on y = 0, facing -z, about 7.6 units tall (one cell is 8 units at the
// tomb's draw scale). Bone rotations are Euler angles (x, then y, then z) relative to the
// parent; for a limb hanging down, +x swings it forward (toward -z); for the spine, -x leans
// forward.
namespace content::hero {

enum Bone : int {
  kRoot, kHips, kSpine, kChest, kNeck, kHead,
  kUpperArmR, kForeArmR, kHandR, kUpperArmL, kForeArmL, kHandL,
  kThighR, kShinR, kFootR, kThighL, kShinL, kFootL,
  kPack, kPackFlap,
  kBoneCount
};

struct BoneDef {
  const char* name;
  int parent;
  Vec3 offset;  // joint position relative to the parent joint at rest
};

const std::array<BoneDef, kBoneCount>& Skeleton();

struct Pose {
  std::array<Vec3, kBoneCount> rot{};
  Vec3 hipShift{};  // added to the hips' rest offset
};

struct Key {
  uint32_t frame;
  Pose pose;
  bool grounded = true;  // the lowest point rests on the floor (false: in the air, on a rope)
};

// The two timelines: the ordinary body (frames 0..4000) and the rocket-and-rifle body
// (frames 0..1200). Keys are in frame order; the first is at 0 and the last at the end.
std::vector<Key> BodyTimeline();
std::vector<Key> RocketRifleTimeline();

constexpr uint32_t kBodyLastFrame = 4000;
constexpr uint32_t kRocketRifleLastFrame = 1200;

// Bone transforms relative to the parent, and in model space, for a pose.
Mat4 LocalMatrix(int bone, const Pose& pose);
std::array<Mat4, kBoneCount> ModelMatrices(const Pose& pose);

// The pose a timeline holds at an exact key frame (nullptr when no key sits there).
const Pose* PoseAtKey(const std::vector<Key>& timeline, uint32_t frame);

}  // namespace content::hero
