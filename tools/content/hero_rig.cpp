#include "tools/content/hero_rig.h"

#include <cmath>

namespace content::hero {

const std::array<BoneDef, kBoneCount>& Skeleton() {
  static const std::array<BoneDef, kBoneCount> bones = {{
      {"Hero", -1, {0, 0, 0}},
      {"Hips", kRoot, {0, 3.55f, 0}},
      {"Spine", kHips, {0, 0.35f, 0}},
      {"Chest", kSpine, {0, 1.0f, 0}},
      {"Neck", kChest, {0, 1.05f, 0}},
      {"Head", kNeck, {0, 0.22f, 0}},
      // The hero faces the camera at rest, so his right side is on -x.
      {"UpperArmR", kChest, {-0.95f, 0.85f, 0}},
      {"ForeArmR", kUpperArmR, {0, -1.2f, 0}},
      {"HandR", kForeArmR, {0, -1.1f, 0}},
      {"UpperArmL", kChest, {0.95f, 0.85f, 0}},
      {"ForeArmL", kUpperArmL, {0, -1.2f, 0}},
      {"HandL", kForeArmL, {0, -1.1f, 0}},
      {"ThighR", kHips, {-0.42f, -0.1f, 0}},
      {"ShinR", kThighR, {0, -1.7f, 0}},
      {"FootR", kShinR, {0, -1.55f, 0}},
      {"ThighL", kHips, {0.42f, -0.1f, 0}},
      {"ShinL", kThighL, {0, -1.7f, 0}},
      {"FootL", kShinL, {0, -1.55f, 0}},
      {"Pack", kChest, {0, -0.05f, 0.5f}},
      {"PackFlap", kPack, {0, 0.45f, 0.5f}},
  }};
  return bones;
}

Mat4 LocalMatrix(int bone, const Pose& pose) {
  Vec3 off = Skeleton()[size_t(bone)].offset;
  if (bone == kHips) off = off + pose.hipShift;
  return Mat4::RotationXYZ(pose.rot[size_t(bone)]) * Mat4::Translation(off);
}

std::array<Mat4, kBoneCount> ModelMatrices(const Pose& pose) {
  std::array<Mat4, kBoneCount> m;
  for (int b = 0; b < kBoneCount; ++b) {
    Mat4 local = LocalMatrix(b, pose);
    int p = Skeleton()[size_t(b)].parent;
    m[size_t(b)] = p < 0 ? local : local * m[size_t(p)];
  }
  return m;
}

const Pose* PoseAtKey(const std::vector<Key>& timeline, uint32_t frame) {
  for (const Key& k : timeline)
    if (k.frame == frame) return &k.pose;
  return nullptr;
}

namespace {

// ---- poses ----

Pose Idle(float breath = 0) {
  Pose p;
  p.rot[kUpperArmR] = {0.05f, 0, -0.1f - 0.03f * breath};
  p.rot[kUpperArmL] = {0.05f, 0, 0.1f + 0.03f * breath};
  p.rot[kForeArmR] = {0.18f, 0, 0};
  p.rot[kForeArmL] = {0.18f, 0, 0};
  p.rot[kSpine] = {0.02f - 0.03f * breath, 0, 0};
  p.rot[kChest] = {-0.02f * breath, 0, 0};
  p.rot[kHead] = {0.03f * breath, 0, 0};
  p.rot[kThighR] = {0.02f, 0, -0.03f};
  p.rot[kThighL] = {0.02f, 0, 0.03f};
  p.rot[kShinR] = {-0.04f, 0, 0};
  p.rot[kShinL] = {-0.04f, 0, 0};
  p.rot[kFootR] = {0.02f, 0, 0};
  p.rot[kFootL] = {0.02f, 0, 0};
  p.hipShift = {0, -0.03f * breath, 0};
  return p;
}

// One stride: phase 0 = right foot forward; `lean` grows for the run.
Pose Walk(float phase, float lean = 0.12f) {
  Pose p = Idle();
  float s = std::sin(2 * kPi * phase), c = std::cos(2 * kPi * phase);
  p.rot[kThighR] = {0.5f * c, 0, -0.03f};
  p.rot[kThighL] = {-0.5f * c, 0, 0.03f};
  // The knee folds while its leg swings forward.
  p.rot[kShinR] = {-(0.12f + 0.85f * std::max(0.0f, -s)), 0, 0};
  p.rot[kShinL] = {-(0.12f + 0.85f * std::max(0.0f, s)), 0, 0};
  p.rot[kFootR] = {0.25f * std::max(0.0f, -s), 0, 0};
  p.rot[kFootL] = {0.25f * std::max(0.0f, s), 0, 0};
  p.rot[kUpperArmR] = {-0.45f * c, 0, -0.12f};
  p.rot[kUpperArmL] = {0.45f * c, 0, 0.12f};
  p.rot[kForeArmR] = {0.35f + 0.2f * std::max(0.0f, -c), 0, 0};
  p.rot[kForeArmL] = {0.35f + 0.2f * std::max(0.0f, c), 0, 0};
  p.rot[kSpine] = {-lean, 0.08f * c, 0};
  p.rot[kChest] = {0, -0.14f * c, 0};
  p.rot[kHead] = {lean * 0.6f, 0.06f * c, 0};
  p.hipShift = {0, -0.12f + 0.1f * std::fabs(c), 0};
  return p;
}

// Kneeling low with the back bent and the head tucked: the whole hero fits below 0.4 cell.
Pose Duck() {
  Pose p;
  p.hipShift = {0, -2.7f, 0};
  p.rot[kThighR] = {1.45f, 0, -0.05f};
  p.rot[kThighL] = {1.45f, 0, 0.05f};
  p.rot[kShinR] = {-2.95f, 0, 0};
  p.rot[kShinL] = {-2.95f, 0, 0};
  p.rot[kFootR] = {1.4f, 0, 0};
  p.rot[kFootL] = {1.4f, 0, 0};
  p.rot[kSpine] = {-1.35f, 0, 0};
  p.rot[kChest] = {-0.55f, 0, 0};
  p.rot[kNeck] = {0.2f, 0, 0};
  p.rot[kHead] = {0.2f, 0, 0};
  // Arms relative to a chest pitched forward by 1.9: upper arms reach forward, forearms
  // rest forward on the knees.
  p.rot[kUpperArmR] = {3.0f, 0, -0.1f};
  p.rot[kUpperArmL] = {3.0f, 0, 0.1f};
  p.rot[kForeArmR] = {0.5f, 0, 0};
  p.rot[kForeArmL] = {0.5f, 0, 0};
  return p;
}

// A springy crouch before take-off and after landing.
Pose Crouch(float depth) {
  Pose p = Idle();
  p.hipShift = {0, -0.9f * depth, 0};
  p.rot[kThighR] = {0.75f * depth, 0, -0.05f};
  p.rot[kThighL] = {0.75f * depth, 0, 0.05f};
  p.rot[kShinR] = {-1.4f * depth, 0, 0};
  p.rot[kShinL] = {-1.4f * depth, 0, 0};
  p.rot[kFootR] = {0.65f * depth, 0, 0};
  p.rot[kFootL] = {0.65f * depth, 0, 0};
  p.rot[kSpine] = {-0.35f * depth, 0, 0};
  p.rot[kUpperArmR] = {-0.5f * depth, 0, -0.2f};
  p.rot[kUpperArmL] = {-0.5f * depth, 0, 0.2f};
  return p;
}

Pose Stretch() {
  Pose p = Idle();
  p.hipShift = {0, 0.9f, 0};
  p.rot[kFootR] = {-0.6f, 0, 0};
  p.rot[kFootL] = {-0.6f, 0, 0};
  p.rot[kUpperArmR] = {2.5f, 0, -0.25f};
  p.rot[kUpperArmL] = {2.5f, 0, 0.25f};
  p.rot[kForeArmR] = {0.2f, 0, 0};
  p.rot[kForeArmL] = {0.2f, 0, 0};
  return p;
}

// Top of the jump: knees pulled up, feet high above the floor.
Pose Tuck(float wobble = 0) {
  Pose p = Idle();
  p.hipShift = {0, 2.65f + wobble, 0};
  p.rot[kThighR] = {1.55f, 0, -0.08f};
  p.rot[kThighL] = {1.45f, 0, 0.08f};
  p.rot[kShinR] = {-2.25f, 0, 0};
  p.rot[kShinL] = {-2.15f, 0, 0};
  p.rot[kFootR] = {0.5f, 0, 0};
  p.rot[kFootL] = {0.5f, 0, 0};
  p.rot[kSpine] = {-0.25f, 0, 0};
  p.rot[kUpperArmR] = {2.2f, 0, -0.5f};
  p.rot[kUpperArmL] = {2.2f, 0, 0.5f};
  p.rot[kForeArmR] = {0.4f, 0, 0};
  p.rot[kForeArmL] = {0.4f, 0, 0};
  return p;
}

// Both hands on the rope in front of the chest; `side` 0 or 1 picks which hand is on top.
Pose Climb(int side) {
  Pose p;
  int hi = side ? kUpperArmL : kUpperArmR, lo = side ? kUpperArmR : kUpperArmL;
  float inward = side ? -1.0f : 1.0f;  // the raised hand reaches toward the body's midline
  p.rot[size_t(hi)] = {2.75f, 0, 0.25f * inward};
  p.rot[size_t(lo)] = {1.75f, 0, -0.3f * inward};
  p.rot[size_t(hi + 1)] = {0.25f, 0, 0};
  p.rot[size_t(lo + 1)] = {0.9f, 0, 0};
  int up = side ? kThighR : kThighL, down = side ? kThighL : kThighR;
  p.rot[size_t(up)] = {1.1f, 0, 0};
  p.rot[size_t(up + 1)] = {-1.4f, 0, 0};
  p.rot[size_t(down)] = {0.25f, 0, 0};
  p.rot[size_t(down + 1)] = {-0.35f, 0, 0};
  p.rot[size_t(up + 2)] = {0.3f, 0, 0};
  p.rot[kSpine] = {-0.12f, 0, 0};
  p.rot[kHead] = {-0.25f, 0, 0};
  p.hipShift = {0, side ? 0.35f : 0.0f, 0};
  return p;
}

Pose Holster() {  // right hand at the hip, where the pistol sits
  Pose p = Idle();
  p.rot[kUpperArmR] = {-0.25f, 0, -0.28f};
  p.rot[kForeArmR] = {0.55f, 0, 0};
  p.rot[kHandR] = {0, 0, 0.2f};
  p.rot[kChest] = {0, 0.12f, 0};
  return p;
}

Pose AimPistol(float kick = 0) {
  Pose p = Idle();
  p.rot[kUpperArmR] = {1.5f + 0.35f * kick, 0.15f, 0};
  p.rot[kForeArmR] = {0.05f, 0, 0};
  p.rot[kHandR] = {0.05f - 0.3f * kick, 0, 0};
  p.rot[kUpperArmL] = {0.25f, 0, 0.18f};
  p.rot[kForeArmL] = {0.4f, 0, 0};
  p.rot[kSpine] = {0.12f * kick, 0, 0};
  p.rot[kChest] = {0, -0.2f, 0};
  p.rot[kHead] = {0, 0.2f, 0};
  p.rot[kThighR] = {0.2f, 0, -0.05f};
  p.rot[kThighL] = {-0.2f, 0, 0.05f};
  p.rot[kShinR] = {-0.15f, 0, 0};
  return p;
}

Pose Dying(float t) {  // t: 0 hit, 1 lying on the back
  Pose p = Idle();
  if (t < 0.35f) {
    float k = t / 0.35f;
    p.rot[kSpine] = {0.45f * k, 0, 0};
    p.rot[kHead] = {0.4f * k, 0, 0};
    p.rot[kUpperArmR] = {0.5f * k, 0, -1.0f * k};
    p.rot[kUpperArmL] = {0.5f * k, 0, 1.0f * k};
    return p;
  }
  if (t < 0.7f) {
    float k = (t - 0.35f) / 0.35f;
    p.hipShift = {0, -1.3f * k, 0.3f * k};
    p.rot[kHips] = {0.5f * k, 0, 0};
    p.rot[kThighR] = {0.6f * k, 0, -0.1f};
    p.rot[kThighL] = {0.9f * k, 0, 0.1f};
    p.rot[kShinR] = {-1.2f * k, 0, 0};
    p.rot[kShinL] = {-1.5f * k, 0, 0};
    p.rot[kSpine] = {0.45f, 0, 0};
    p.rot[kHead] = {0.4f, 0, 0};
    p.rot[kUpperArmR] = {0.5f, 0, -1.2f};
    p.rot[kUpperArmL] = {0.5f, 0, 1.2f};
    return p;
  }
  // On the back: the hips turned up, legs toward the camera, arms spread.
  p.hipShift = {0, -2.3f, 1.2f};
  p.rot[kHips] = {1.5f, 0, 0};
  p.rot[kThighR] = {0.25f, 0, -0.15f};
  p.rot[kThighL] = {0.6f, 0, 0.12f};
  p.rot[kShinR] = {-0.2f, 0, 0};
  p.rot[kShinL] = {-0.9f, 0, 0};
  p.rot[kFootR] = {-0.4f, 0, 0};
  p.rot[kFootL] = {-0.2f, 0, 0};
  p.rot[kSpine] = {0.05f, 0, 0};
  p.rot[kHead] = {0.25f, 0.5f, 0};
  p.rot[kUpperArmR] = {0.2f, 0, -1.5f};
  p.rot[kUpperArmL] = {0.3f, 0, 1.4f};
  p.rot[kForeArmR] = {0.6f, 0, 0};
  p.rot[kForeArmL] = {0.3f, 0, 0};
  return p;
}

Pose AimLauncher(float kick = 0) {  // tube on the right shoulder, left hand under it
  Pose p = Idle();
  p.rot[kUpperArmR] = {1.15f + 0.3f * kick, 0.2f, 0};
  p.rot[kForeArmR] = {0.75f, 0, 0};
  p.rot[kHandR] = {-0.2f - 0.2f * kick, 0, 0};
  p.rot[kUpperArmL] = {1.2f, 0, -0.45f};
  p.rot[kForeArmL] = {0.35f, 0, 0};
  p.rot[kSpine] = {0.2f * kick, 0, 0};
  p.rot[kThighR] = {0.25f, 0, -0.05f};
  p.rot[kThighL] = {-0.25f, 0, 0.05f};
  p.rot[kShinL] = {-0.2f, 0, 0};
  return p;
}

Pose AimRifle(float kick = 0) {
  Pose p = Idle();
  p.rot[kUpperArmR] = {1.3f + 0.25f * kick, 0.25f, 0};
  p.rot[kForeArmR] = {0.3f, 0, 0};
  p.rot[kHandR] = {-0.05f - 0.25f * kick, 0, 0};
  p.rot[kUpperArmL] = {1.45f, 0, -0.55f};
  p.rot[kForeArmL] = {0.15f, 0, 0};
  p.rot[kSpine] = {0.15f * kick, 0, 0};
  p.rot[kHead] = {0.1f, 0.15f, 0};
  p.rot[kThighR] = {0.2f, 0, -0.05f};
  p.rot[kThighL] = {-0.2f, 0, 0.05f};
  return p;
}

Pose ReachBack() {  // the right hand over the shoulder, taking the rifle off the back
  Pose p = Idle();
  p.rot[kUpperArmR] = {2.6f, 0, 0.2f};
  p.rot[kForeArmR] = {1.4f, 0, 0};
  p.rot[kHead] = {0, -0.2f, 0};
  return p;
}

Pose SwitchUp() {  // facing the wall, hand on the lever above
  Pose p = Idle();
  p.rot[kUpperArmR] = {2.55f, 0, 0.1f};
  p.rot[kForeArmR] = {0.35f, 0, 0};
  p.rot[kSpine] = {-0.05f, 0, 0};
  p.rot[kHead] = {-0.2f, 0, 0};
  return p;
}

Pose SwitchDown() {
  Pose p = Idle();
  p.hipShift = {0, -0.35f, 0};
  p.rot[kThighR] = {0.35f, 0, -0.05f};
  p.rot[kThighL] = {0.35f, 0, 0.05f};
  p.rot[kShinR] = {-0.6f, 0, 0};
  p.rot[kShinL] = {-0.6f, 0, 0};
  p.rot[kFootR] = {0.25f, 0, 0};
  p.rot[kFootL] = {0.25f, 0, 0};
  p.rot[kUpperArmR] = {1.25f, 0, 0.1f};
  p.rot[kForeArmR] = {0.5f, 0, 0};
  p.rot[kSpine] = {-0.25f, 0, 0};
  return p;
}

Pose WithFlap(Pose p, float open) {
  p.rot[kPackFlap] = {-1.9f * open, 0, 0};
  return p;
}

}  // namespace

std::vector<Key> BodyTimeline() {
  std::vector<Key> k;
  auto add = [&](uint32_t f, const Pose& p, bool grounded = true) { k.push_back({f, p, grounded}); };
  // 0-200: the tally pose; the backpack's flap opens from 25 to 50 for the items to fly out.
  add(0, Idle());
  add(25, Idle());
  add(50, WithFlap(Idle(), 1));
  add(190, WithFlap(Idle(), 1));
  // 200-400: idle, breathing.
  add(200, Idle());
  add(300, Idle(1));
  add(400, Idle());
  // 400-600: setting off; 600-1200: one stride, looped for walking and running.
  add(500, Walk(0.8f, 0.06f));
  for (uint32_t i = 0; i <= 8; ++i) add(600 + 75 * i, Walk(float(i) / 8.0f));
  // 1200-1400: stopping.
  add(1300, Walk(0.1f, 0.04f));
  add(1400, Idle());
  // 1400-1600: duck (held on its last frame); 1600-1800: getting up.
  add(1480, Duck());
  add(1600, Duck());
  add(1700, Crouch(0.6f));
  add(1800, Holster());
  // 1800-2100: drawing the pistol; 2100: aim; 2100-2400: the shot; 2400-2450 holster;
  // 2450-2550 back to rest.
  add(1900, Holster());
  add(2100, AimPistol());
  add(2130, AimPistol(1));
  add(2250, AimPistol());
  add(2400, AimPistol());
  add(2450, Holster());
  add(2550, Idle());
  // 2550-2950: jump on the spot; the apex hangs from 2750 to 2800. The rope leaps reuse
  // 2600-2800 (on) and 2700-2800 (off).
  add(2600, Crouch(0.8f));
  add(2680, Stretch(), false);
  add(2750, Tuck(), false);
  add(2800, Tuck(0.1f), false);
  add(2870, Stretch(), false);
  add(2920, Crouch(0.7f));
  add(2950, Idle());
  // 2950-3300: unused. 3300-3600: climbing, hand over hand.
  add(3300, Climb(0), false);
  add(3450, Climb(1), false);
  add(3600, Climb(0), false);
  add(3610, Idle());
  // 3800-4000: death, ending on the back (held).
  add(3800, Idle());
  add(3840, Dying(0.3f));
  add(3900, Dying(0.6f));
  add(3960, Dying(0.8f));
  add(kBodyLastFrame, Dying(1));
  return k;
}

std::vector<Key> RocketRifleTimeline() {
  std::vector<Key> k;
  auto add = [&](uint32_t f, const Pose& p) { k.push_back({f, p, true}); };
  // 0-150: shouldering the launcher; 150-300: the shot and lowering it.
  add(0, Idle());
  add(90, AimLauncher());
  add(150, AimLauncher());
  add(165, AimLauncher(1));
  add(230, AimLauncher());
  add(300, ReachBack());
  // 300-500: the rifle comes off the back; 500-600 aim; 600-700 the shot; 700-900 away.
  add(400, AimRifle(0.5f));
  add(500, AimRifle());
  add(600, AimRifle());
  add(615, AimRifle(1));
  add(700, AimRifle());
  add(800, ReachBack());
  add(900, Idle());
  // 900-1000: reaching for a wall switch (drawn with the back to the camera); 1000-1200:
  // pulling it down and stepping back.
  add(1000, SwitchUp());
  add(1100, SwitchDown());
  add(kRocketRifleLastFrame, Idle());
  return k;
}

}  // namespace content::hero
