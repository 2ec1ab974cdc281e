/*
 * Builds the animated monster models in code and writes each as a model file plus colour, bump and
 * mask textures. A standing figure starts as a small skeleton; body parts are modelled around its
 * joints at rest, textured from a shared atlas and hung on bones. Pose functions then turn a time
 * from 0 to 1 into bone rotations and shifts, and a timeline turns those into keys over frame
 * ranges. Bones and pieces must be complete before the rig is moved into the finished record, and
 * the poses must be sampled before that move too. Figures face -z, so snouts, eyes and toes have
 * negative z offsets.
 */
#include "tools/content/monsters.h"

#include <array>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/material_atlas.h"

namespace content {

namespace {

using rig::Pose;
using rig::Rig;
using rig::Timeline;

// Builds a piece in model space at rest, maps it into its material cell and hangs it on a bone.
template <class F>
void Piece(Rig& r, int bone, int cell, F build) {
  // A fresh mesh per call matters: the mapping covers every vertex of the mesh it is given, so
  // reusing one would pull earlier pieces into this cell.
  Mesh m;
  build(m);
  // Must come before the mesh is moved away. The projection spans the bounds of the whole piece,
  // so shapes built in one call share one texture scale.
  MapToCell(m, cell);
  r.Attach(bone, std::move(m));
}

// Zero at t = 0 and, for whole cycles, at t = 1 again, so a motion driven by it ends in the pose
// it began with.
float Wave(float t, float cycles = 1) { return std::sin(2 * kPi * t * cycles); }

// Hazard accents shared by every monster: rust red and sulphur yellow, eyes that glow.
const Rgb kRust{178, 58, 30}, kSulphur{232, 196, 40}, kEye{255, 226, 90}, kBlack{28, 24, 22};

// ---- bipeds: spike, goblin, mummy, wizard, flying demon ----

struct Biped {
  // The integers below are bone numbers in this rig and also index a Pose, which needs one entry
  // per bone.
  Rig rig;
  int root, hips, chest, head, armL, armR, legL, legR;
};

// Joints of a standing figure; the meshes are added by each kind.
Biped BipedRig(float hipY, float chestUp, float neckUp, float shoulderX, float hipX) {
  Biped b;
  // Each joint is placed relative to its parent, so parents come first. With the spike's numbers
  // the hips are at 2.6, the chest at 2.6 + 1.3 = 3.9 and the head at 3.9 + 1.5 = 5.4.
  b.root = b.rig.Add("Body", -1, {0, 0, 0});
  b.hips = b.rig.Add("Hips", b.root, {0, hipY, 0});
  b.chest = b.rig.Add("Chest", b.hips, {0, chestUp, 0});
  b.head = b.rig.Add("Head", b.chest, {0, neckUp, 0});
  // Right is -x because the figure faces -z. The shoulders sit at 80% of the neck height: 1.2
  // above the chest for a neck at 1.5.
  b.armR = b.rig.Add("ArmR", b.chest, {-shoulderX, neckUp * 0.8f, 0});
  b.armL = b.rig.Add("ArmL", b.chest, {shoulderX, neckUp * 0.8f, 0});
  b.legR = b.rig.Add("LegR", b.hips, {-hipX, 0, 0});
  b.legL = b.rig.Add("LegL", b.hips, {hipX, 0, 0});
  return b;
}

// Swings, lean and armsForward are angles in radians; bob is a distance in model units. A positive
// lean tips the chest forward and a positive armsForward raises the arms in front.
struct Gait {
  float legSwing = 0.45f, armSwing = 0.35f, lean = 0.0f, bob = 0.1f, armsForward = 0.0f;
};

// One full stride for phase 0 to 1: s peaks at 0.25 with one leg forward and at 0.75 with the
// other, passing through the upright stance at 0 and 0.5.
Pose BipedPose(const Biped& b, float phase, const Gait& g) {
  Pose p(b.rig.bones.size());
  float s = Wave(phase);
  p[size_t(b.legR)].rot = {g.legSwing * s, 0, 0};
  p[size_t(b.legL)].rot = {-g.legSwing * s, 0, 0};
  // Each arm swings against the leg on its own side, hence the opposite sign of s.
  p[size_t(b.armR)].rot = {g.armsForward - g.armSwing * s, 0, -0.12f};
  p[size_t(b.armL)].rot = {g.armsForward + g.armSwing * s, 0, 0.12f};
  // The lean is negated because the chest points up from its joint while the limbs hang down: the
  // same x rotation would carry them in opposite directions.
  p[size_t(b.chest)].rot = {-g.lean, 0.08f * s, 0};
  // The absolute value gives two dips per stride, one for each step. The hips sink when the legs
  // are widest apart because a swung leg reaches less far down: a 2.6 leg at 0.45 radians loses
  // about 0.26.
  p[size_t(b.hips)].shift = {0, -g.bob * std::fabs(s), 0};
  return p;
}

// Breathing. The head hangs on the chest, so its 0.05 nod nearly cancels the chest's 0.04 tilt and
// keeps the face level.
Pose BipedIdle(const Biped& b, float t, float armsForward = 0) {
  Pose p(b.rig.bones.size());
  float s = Wave(t);
  p[size_t(b.chest)].rot = {-0.04f * s, 0, 0};
  p[size_t(b.head)].rot = {0.05f * s, 0, 0};
  p[size_t(b.armR)].rot = {armsForward, 0, -0.12f - 0.04f * s};
  p[size_t(b.armL)].rot = {armsForward, 0, 0.12f + 0.04f * s};
  return p;
}

// Looking left and right: the second idle.
Pose BipedLook(const Biped& b, float t) {
  Pose p = BipedIdle(b, t);
  // Replaces the whole head rotation, dropping the nod of the idle pose. The next line sets only
  // y, so the chest keeps its breathing tilt and adds to the turn, about 0.75 radians at the
  // extreme.
  p[size_t(b.head)].rot = {0, 0.6f * Wave(t), 0};
  p[size_t(b.chest)].rot.y = 0.15f * Wave(t);
  return p;
}

// Sinking to the knees and slumping forward; `drop` is how far the hips come down.
Pose BipedDie(const Biped& b, float t, float drop) {
  Pose p(b.rig.bones.size());
  // The fall finishes at about t = 0.77 and then stays put; t = 0.5 gives k = 0.65. At k = 0 every
  // rotation and shift is zero, the rest pose.
  float k = std::min(1.0f, t * 1.3f);
  // The hips go back (+z) as well as down, which balances the chest tipping toward -z.
  p[size_t(b.hips)].shift = {0, -drop * k, 0.3f * k};
  p[size_t(b.legR)].rot = {-1.45f * k, 0, -0.15f * k};
  p[size_t(b.legL)].rot = {-1.45f * k, 0, 0.15f * k};
  p[size_t(b.chest)].rot = {-0.7f * k, 0, 0.1f * k};
  p[size_t(b.head)].rot = {-0.5f * k, 0.3f * k, 0};
  p[size_t(b.armR)].rot = {0.5f * k, 0, -0.3f * k};
  p[size_t(b.armL)].rot = {0.5f * k, 0, 0.3f * k};
  return p;
}

// `c` is the midpoint between the eyes in model space and `apart` is half their distance. The
// ellipsoids are flattened front to back so they lie against the face.
void Eyes(Rig& r, int bone, int cell, const Vec3& c, float apart, float size) {
  Piece(r, bone, cell, [&](Mesh& m) {
    m.AddEllipsoid(c + Vec3{-apart, 0, 0}, {size, size, size * 0.7f}, 5, 3);
    m.AddEllipsoid(c + Vec3{apart, 0, 0}, {size, size, size * 0.7f}, 5, 3);
  });
}

// Arms and legs as tapered tubes hanging from their joints, with a hand or foot.
void Limbs(Biped& b, int cell, float armLen, float armR, float legLen, float legR, int footCell) {
  for (int side : {-1, 1}) {
    int arm = side < 0 ? b.armR : b.armL, leg = side < 0 ? b.legR : b.legL;
    // Joint positions at rest, in model space, which is where pieces are built. The limb must
    // start exactly here or it would swing around a point outside itself.
    Vec3 s = b.rig.RestJoint(arm), h = b.rig.RestJoint(leg);
    Piece(b.rig, arm, cell, [&](Mesh& m) {
      // The wrist ends 0.25 outward and armLen below the shoulder. Props held in the right hand
      // repeat this offset, so changing it means changing the club and the staff too.
      m.AddTube(s, s + Vec3{side * 0.25f, -armLen, 0}, armR, armR * 0.75f, 6);
      m.AddEllipsoid(s + Vec3{side * 0.25f, -armLen - armR * 0.6f, 0}, {armR * 1.1f, armR * 1.2f, armR * 1.1f}, 5, 3);
    });
    // The tube stops 0.3 above the sole while the foot box is 0.5 high, so the two overlap and no
    // gap shows at the ankle.
    Piece(b.rig, leg, cell, [&](Mesh& m) { m.AddTube(h, h + Vec3{0, -legLen + 0.3f, 0}, legR, legR * 0.8f, 6); });
    Piece(b.rig, leg, footCell, [&](Mesh& m) {
      // The sole lies legLen below the hip, so a figure stands on y = 0 when legLen equals its hip
      // height. The box reaches further toward -z, which makes the toes.
      m.AddBevelBox(h + Vec3{-legR, -legLen, -legR * 2.2f}, h + Vec3{legR, -legLen + 0.5f, legR}, 0.12f);
    });
  }
}

// Start and end frames of each clip. The look clip starts where the idle ends and is left out when
// look1 is not after idle1; the run is left out when run1 is not after run0.
struct Timing {
  uint32_t idle0, idle1, look1, walk0, walk1, run0, run1, die0, die1;
};

// Feet rest on y = 0 only when the hips sit at the rig's rest height; so do all these.
MonsterFile BipedFile(const std::string& name, Biped b, const std::vector<Material>& mats, uint32_t seed,
                      const Timing& tm, const Gait& walk, const Gait& run, float drop, float armsForward = 0) {
  MonsterFile f;
  f.name = name;
  Timeline tl;
  tl.Segment(tm.idle0, tm.idle1, 4, [&](float t) { return BipedIdle(b, t, armsForward); });
  if (tm.look1 > tm.idle1) tl.Segment(tm.idle1, tm.look1, 4, [&](float t) { return BipedLook(b, t); });
  // Two strides fill the walk and three the run, with the segment's count raised from 8 to 12 to
  // keep four per stride. At t = 1 the phase wraps to 0, so the clip ends in its opening pose and
  // can repeat.
  tl.Segment(tm.walk0, tm.walk1, 8, [&](float t) { return BipedPose(b, std::fmod(t * 2, 1.0f), walk); });
  if (tm.run1 > tm.run0)
    tl.Segment(tm.run0, tm.run1, 12, [&](float t) { return BipedPose(b, std::fmod(t * 3, 1.0f), run); });
  tl.Segment(tm.die0, tm.die1, 4, [&](float t) { return BipedDie(b, t, drop); });
  // Keeps the collapsed pose for 400 frames past the end of the death.
  tl.Hold(tm.die1 + 400, BipedDie(b, 1, drop));
  f.keys = tl.Keys();
  // Only after the keys are taken: the pose functions read the bone count and bone numbers through
  // `b`, and a moved-from rig could give poses of the wrong size.
  f.rig = std::move(b.rig);
  f.texture = BakeAtlas(mats, seed);
  // The ranges of the living states. The look clip is not listed, and the death is described by
  // deathEnd instead.
  f.live = {{tm.idle0, tm.idle1}, {tm.walk0, tm.walk1}};
  if (tm.run1 > tm.run0) f.live.push_back({tm.run0, tm.run1});
  f.deathEnd = tm.die1;
  return f;
}

// Type 0: a hunched reptile with a crest of rust-red spines down its back and tail.
MonsterFile Spike() {
  Biped b = BipedRig(2.6f, 1.3f, 1.5f, 1.25f, 0.6f);
  // These enumerators are atlas cells and must stay in the order of the material list below;
  // inserting one without the other would shift the materials of all later pieces.
  enum { kScale, kBelly, kSpine, kEyes, kClaw };
  std::vector<Material> mats = {{{86, 116, 62}, Pattern::Leather, 0.3f}, {{196, 178, 120}, Pattern::Leather, 0.2f},
                                {kRust, Pattern::Metal, 0.6f}, {kEye, Pattern::Flame, 0.9f},
                                {{60, 44, 32}, Pattern::Plain, 0.4f}};
  Vec3 hip = b.rig.RestJoint(b.hips), ch = b.rig.RestJoint(b.chest), hd = b.rig.RestJoint(b.head);
  Piece(b.rig, b.hips, kScale, [&](Mesh& m) {
    m.AddEllipsoid(hip + Vec3{0, 0.3f, 0}, {1.1f, 0.9f, 1.0f}, 8, 4);
    // The tail belongs to the hips, not the chest, so it stays still when the chest leans or
    // turns.
    m.AddTube(hip + Vec3{0, 0.1f, 0.8f}, hip + Vec3{0, -1.6f, 3.0f}, 0.55f, 0.1f, 6);  // tail
  });
  Piece(b.rig, b.chest, kScale, [&](Mesh& m) { m.AddEllipsoid(ch + Vec3{0, 0.6f, 0.1f}, {1.3f, 1.2f, 1.1f}, 8, 5); });
  Piece(b.rig, b.chest, kBelly, [&](Mesh& m) { m.AddEllipsoid(ch + Vec3{0, 0.4f, -0.55f}, {0.9f, 1.0f, 0.6f}, 6, 4); });
  Piece(b.rig, b.chest, kSpine, [&](Mesh& m) {
    for (int i = 0; i < 4; ++i) {
      // Each spine starts lower and further back than the last, from 1.5 up and 0.7 back to 0.3
      // below the chest joint and 1.45 back, following the curve of the back as it shrinks.
      Vec3 base = ch + Vec3{0, 1.5f - 0.6f * i, 0.7f + 0.25f * i};
      m.AddTube(base, base + Vec3{0, 0.9f - 0.1f * i, 0.9f}, 0.28f, 0.03f, 5);
    }
  });
  // A separate piece from the back spines because these must follow the tail, which hangs on the
  // hips.
  Piece(b.rig, b.hips, kSpine, [&](Mesh& m) {
    for (int i = 0; i < 3; ++i) {
      Vec3 base = hip + Vec3{0, 0.4f - 0.55f * i, 1.3f + 0.55f * i};
      m.AddTube(base, base + Vec3{0, 0.6f, 0.6f}, 0.22f, 0.03f, 5);
    }
  });
  Piece(b.rig, b.head, kScale, [&](Mesh& m) {
    m.AddEllipsoid(hd + Vec3{0, 0.55f, 0}, {0.8f, 0.7f, 0.8f}, 7, 4);
    m.AddBevelBox(hd + Vec3{-0.45f, 0.1f, -1.5f}, hd + Vec3{0.45f, 0.6f, -0.3f}, 0.15f);  // snout
  });
  Piece(b.rig, b.head, kSpine, [&](Mesh& m) {
    m.AddTube(hd + Vec3{-0.4f, 1.0f, 0.2f}, hd + Vec3{-0.7f, 1.9f, 0.6f}, 0.18f, 0.02f, 5);
    m.AddTube(hd + Vec3{0.4f, 1.0f, 0.2f}, hd + Vec3{0.7f, 1.9f, 0.6f}, 0.18f, 0.02f, 5);
  });
  Eyes(b.rig, b.head, kEyes, hd + Vec3{0, 0.75f, -0.62f}, 0.35f, 0.17f);
  Limbs(b, kScale, 1.9f, 0.3f, 2.6f, 0.36f, kClaw);
  Gait walk{0.45f, 0.35f, 0.15f, 0.12f, 0.2f}, run{0.7f, 0.6f, 0.35f, 0.2f, 0.3f};
  // Idle runs over frames 0-400, look to 700, walk 700-1400, run 1500-2600 and death 3350-3800,
  // held until 4200.
  return BipedFile("spike", std::move(b), mats, 501, {0, 400, 700, 700, 1400, 1500, 2600, 3350, 3800}, walk, run, 1.4f);
}

// Type 6: a big-eared, big-headed goblin in a leather loincloth with a club.
MonsterFile Goblin() {
  Biped b = BipedRig(2.1f, 1.1f, 1.3f, 1.0f, 0.5f);
  enum { kSkin, kLeather, kEyes, kClub, kTooth };
  std::vector<Material> mats = {{{104, 140, 58}, Pattern::Skin, 0.25f}, {{110, 70, 40}, Pattern::Leather, 0.2f},
                                {kEye, Pattern::Flame, 0.9f}, {{96, 64, 40}, Pattern::Wood, 0.2f},
                                {{232, 224, 196}, Pattern::Plain, 0.5f}};
  Vec3 hip = b.rig.RestJoint(b.hips), ch = b.rig.RestJoint(b.chest), hd = b.rig.RestJoint(b.head);
  Piece(b.rig, b.hips, kLeather, [&](Mesh& m) { m.AddCylinder(hip + Vec3{0, -0.5f, 0}, 1.0f, 1.0f, 0.85f, 7); });
  Piece(b.rig, b.chest, kSkin, [&](Mesh& m) { m.AddEllipsoid(ch + Vec3{0, 0.45f, 0}, {1.0f, 1.0f, 0.8f}, 8, 4); });
  Piece(b.rig, b.head, kSkin, [&](Mesh& m) {
    m.AddEllipsoid(hd + Vec3{0, 0.9f, 0}, {1.0f, 0.95f, 0.9f}, 8, 5);
    m.AddTube(hd + Vec3{0, 0.8f, -0.7f}, hd + Vec3{0, 0.55f, -1.25f}, 0.28f, 0.12f, 5);  // nose
    for (int s : {-1, 1})  // ears
      m.AddTwoSided({hd + Vec3{s * 0.8f, 1.2f, 0}, hd + Vec3{s * 2.0f, 1.7f, 0.2f}, hd + Vec3{s * 0.85f, 0.6f, 0.1f}},
                    {0, 0, -1.0f});
  });
  Piece(b.rig, b.head, kTooth, [&](Mesh& m) {
    m.AddTube(hd + Vec3{-0.35f, 0.35f, -0.8f}, hd + Vec3{-0.3f, 0.0f, -0.85f}, 0.1f, 0.02f, 4);
    m.AddTube(hd + Vec3{0.35f, 0.35f, -0.8f}, hd + Vec3{0.3f, 0.0f, -0.85f}, 0.1f, 0.02f, 4);
  });
  Eyes(b.rig, b.head, kEyes, hd + Vec3{0, 1.15f, -0.78f}, 0.38f, 0.17f);
  Limbs(b, kSkin, 1.7f, 0.26f, 2.1f, 0.3f, kLeather);
  // The right palm: Limbs puts the hand's centre at 1.7 + 0.26 * 0.6, about 1.86, below the
  // shoulder. The club hangs on the arm bone and so follows every swing.
  Vec3 hand = b.rig.RestJoint(b.armR) + Vec3{-0.25f, -1.9f, 0};
  Piece(b.rig, b.armR, kClub, [&](Mesh& m) { m.AddTube(hand, hand + Vec3{0, 0.2f, -2.0f}, 0.15f, 0.4f, 6); });
  Gait walk{0.5f, 0.4f, 0.1f, 0.12f, 0}, run{0.75f, 0.6f, 0.3f, 0.2f, 0.2f};
  // No look clip, since look1 equals idle1 (730), and no run, since both its frames are 0. The
  // walk occupies frames 10-330, before the idle at 400-730.
  return BipedFile("Goblin", std::move(b), mats, 502, {400, 730, 730, 10, 330, 0, 0, 810, 1130}, walk, run, 1.2f);
}

// Type 7: the mummy, arms stretched out, bandages and one glowing eye.
MonsterFile Mumie() {
  Biped b = BipedRig(3.0f, 1.4f, 1.6f, 1.1f, 0.5f);
  enum { kWrap, kWrapDark, kEyes, kDust };
  std::vector<Material> mats = {{{208, 196, 160}, Pattern::Cloth, 0.1f}, {{150, 134, 100}, Pattern::Cloth, 0.05f},
                                {{120, 255, 110}, Pattern::Flame, 0.9f}, {{90, 80, 64}, Pattern::Stone, 0.05f}};
  Vec3 hip = b.rig.RestJoint(b.hips), ch = b.rig.RestJoint(b.chest), hd = b.rig.RestJoint(b.head);
  Piece(b.rig, b.hips, kWrapDark, [&](Mesh& m) { m.AddCylinder(hip + Vec3{0, -0.4f, 0}, 1.5f, 0.8f, 0.9f, 7); });
  Piece(b.rig, b.chest, kWrap, [&](Mesh& m) {
    // Bands are 0.42 high but spaced 0.4 apart, so each overlaps the next by 0.02 and no gap
    // opens. Odd ones shift 0.05 sideways, and the radius narrows upward.
    for (int i = 0; i < 4; ++i)  // bandage bands, each a little offset
      m.AddCylinder(ch + Vec3{0.05f * (i % 2), 0.4f * i - 0.3f, 0}, 0.42f, 0.95f - 0.03f * i, 0.97f - 0.05f * i, 7);
  });
  Piece(b.rig, b.head, kWrap, [&](Mesh& m) { m.AddEllipsoid(hd + Vec3{0, 0.75f, 0}, {0.7f, 0.85f, 0.7f}, 7, 4); });
  Piece(b.rig, b.head, kWrapDark, [&](Mesh& m) {
    m.AddTube(hd + Vec3{-0.75f, 0.9f, 0}, hd + Vec3{0.75f, 0.6f, -0.2f}, 0.16f, 0.16f, 5);
  });
  Eyes(b.rig, b.head, kEyes, hd + Vec3{0, 0.95f, -0.58f}, 0.25f, 0.13f);
  Limbs(b, kWrap, 2.1f, 0.3f, 3.0f, 0.36f, kDust);
  // Every state plays the same shuffle (frames 250-810), dying included.
  Gait walk{0.3f, 0.1f, 0.05f, 0.08f, 1.35f};
  // Filled in directly instead of through BipedFile, which would add separate idle and death
  // clips.
  MonsterFile f;
  f.name = "Mumie";
  Timeline tl;
  tl.Segment(250, 810, 8, [&](float t) { return BipedPose(b, std::fmod(t * 2, 1.0f), walk); });
  // Phase 0 is also where the last stride ends, so the hold continues without a jump.
  tl.Hold(1210, BipedPose(b, 0, walk));
  f.keys = tl.Keys();
  f.rig = std::move(b.rig);
  f.texture = BakeAtlas(mats, 503);
  f.live = {{250, 810}};
  f.deathEnd = 810;
  return f;
}

// Type 10: the wizard, a tall robed figure with a pointed hat and a staff tipped with a
// glowing orb (the bolt comes out of it).
MonsterFile Zauberer() {
  Biped b = BipedRig(2.8f, 1.4f, 1.5f, 1.1f, 0.45f);
  enum { kRobe, kRobeTrim, kSkin, kEyes, kStaff, kOrb, kBeard };
  std::vector<Material> mats = {{{70, 40, 120}, Pattern::Cloth, 0.1f}, {kSulphur, Pattern::Metal, 0.7f},
                                {{214, 170, 130}, Pattern::Skin, 0.2f}, {kEye, Pattern::Flame, 0.9f},
                                {{92, 60, 36}, Pattern::Wood, 0.2f}, {{120, 220, 255}, Pattern::Flame, 1.0f},
                                {{220, 220, 226}, Pattern::Cloth, 0.1f}};
  Vec3 hip = b.rig.RestJoint(b.hips), ch = b.rig.RestJoint(b.chest), hd = b.rig.RestJoint(b.head);
  // Placed from the floor, not from the hip joint: it spans y = 0.3 to 2.9, just over the hips at
  // 2.8. The trim below reaches up to 0.35 and covers the lower edge.
  Piece(b.rig, b.hips, kRobe, [&](Mesh& m) { m.AddCylinder({0, 0.3f, 0}, hip.y - 0.2f, 1.6f, 1.0f, 8); });
  Piece(b.rig, b.hips, kRobeTrim, [&](Mesh& m) { m.AddCylinder({0, 0.0f, 0}, 0.35f, 1.7f, 1.65f, 8); });
  // Starts at 4.2 - 1.5 = 2.7, inside the top of the lower robe, so the waist stays covered when
  // the chest leans.
  Piece(b.rig, b.chest, kRobe, [&](Mesh& m) { m.AddCylinder(ch + Vec3{0, -1.5f, 0}, 2.9f, 1.05f, 0.8f, 8); });
  Piece(b.rig, b.head, kSkin, [&](Mesh& m) { m.AddEllipsoid(hd + Vec3{0, 0.6f, 0}, {0.6f, 0.65f, 0.6f}, 7, 4); });
  Piece(b.rig, b.head, kBeard, [&](Mesh& m) {
    m.AddTube(hd + Vec3{0, 0.4f, -0.45f}, hd + Vec3{0, -1.0f, -0.75f}, 0.45f, 0.05f, 6);
  });
  Piece(b.rig, b.head, kRobe, [&](Mesh& m) {
    m.AddCylinder(hd + Vec3{0, 1.05f, 0}, 0.2f, 1.25f, 1.2f, 8);  // brim
    m.AddTube(hd + Vec3{0, 1.25f, 0}, hd + Vec3{0.2f, 3.1f, 0.45f}, 0.75f, 0.05f, 7);
  });
  // Slightly wider than the cone of the hat (0.78 against 0.75), otherwise the band would be
  // hidden inside it.
  Piece(b.rig, b.head, kRobeTrim, [&](Mesh& m) { m.AddCylinder(hd + Vec3{0, 1.25f, 0}, 0.25f, 0.78f, 0.72f, 8); });
  Eyes(b.rig, b.head, kEyes, hd + Vec3{0, 0.7f, -0.55f}, 0.22f, 0.11f);
  Limbs(b, kRobe, 2.1f, 0.34f, 2.7f, 0.3f, kRobe);
  Vec3 hand = b.rig.RestJoint(b.armR) + Vec3{-0.25f, -2.2f, 0};
  Piece(b.rig, b.armR, kStaff, [&](Mesh& m) {
    m.AddTube(hand + Vec3{0, -2.0f, -0.3f}, hand + Vec3{0, 2.6f, -0.3f}, 0.12f, 0.12f, 5);
  });
  // The orb's underside is at 2.55 and the staff ends at 2.6, so they touch. Both hang on the
  // right arm and stay together during the cast.
  Piece(b.rig, b.armR, kOrb, [&](Mesh& m) { m.AddEllipsoid(hand + Vec3{0, 2.95f, -0.3f}, {0.4f, 0.4f, 0.4f}, 6, 4); });
  MonsterFile f;
  f.name = "zauberer";
  Gait walk{0.25f, 0.25f, 0.05f, 0.05f, 0.1f};
  auto idle = [&](float t) { return BipedIdle(b, t); };
  auto cast = [&](float t) {  // the staff raised and thrust forward
    Pose p = BipedIdle(b, 0);
    // Rises from 0 to 1 at mid-clip and falls back to 0, so the staff arm is lowered again by the
    // end; with frames 2100-2400 the thrust peaks at 2250.
    float k = std::sin(kPi * t);
    p[size_t(b.armR)].rot = {1.5f * k, 0, -0.12f};
    p[size_t(b.armL)].rot = {0.8f * k, 0, 0.4f};
    p[size_t(b.chest)].rot = {-0.15f * k, 0, 0};
    return p;
  };
  // Here t is the depth of the crouch, not time: 0 stands and 1 is lowest, with the hips 0.6 down.
  auto crouch = [&](float t) {  // the quake stomp and the duck: knees bent, robe spread
    Pose p = BipedIdle(b, 0);
    p[size_t(b.hips)].shift = {0, -0.6f * t, 0};
    p[size_t(b.legR)].rot = {0.5f * t, 0, -0.2f * t};
    p[size_t(b.legL)].rot = {0.5f * t, 0, 0.2f * t};
    p[size_t(b.armR)].rot = {0.6f * t, 0, -0.5f * t};
    p[size_t(b.armL)].rot = {0.6f * t, 0, 0.5f * t};
    return p;
  };
  Timeline tl;
  tl.Segment(0, 200, 1, idle);
  tl.Segment(200, 400, 4, idle);
  tl.Segment(600, 1200, 8, [&](float t) { return BipedPose(b, std::fmod(t * 2, 1.0f), walk); });
  // The sine turns time into depth, down until frame 1600 and back up by 1800. The following
  // segment holds depth 0, so it joins on smoothly.
  tl.Segment(1400, 1800, 4, [&](float t) { return crouch(std::sin(kPi * t)); });
  tl.Segment(1800, 1900, 1, [&](float) { return crouch(0); });
  tl.Segment(2100, 2400, 4, cast);
  tl.Segment(2400, 3000, 4, [&](float t) { return BipedDie(b, t, 1.0f); });
  tl.Hold(3400, BipedDie(b, 1, 1.0f));
  f.keys = tl.Keys();
  f.rig = std::move(b.rig);
  f.texture = BakeAtlas(mats, 504);
  // Starts at 200, leaving out the first idle segment. The range 1400-1900 joins the crouch and
  // the standing frames after it.
  f.live = {{200, 400}, {600, 1200}, {1400, 1900}, {2100, 2400}};
  f.deathEnd = 3000;
  return f;
}

// Type 4 in worlds 2, 4, 5, 7, 8: a red winged imp with horns, hovering.
MonsterFile Flydemon() {
  // The hips are at 3.4 but the legs are only 2.0 long, which leaves the soles 1.4 above the floor
  // at rest.
  Biped b = BipedRig(3.4f, 1.2f, 1.3f, 1.0f, 0.45f);
  enum { kHide, kWing, kHorn, kEyes };
  std::vector<Material> mats = {{{168, 44, 34}, Pattern::Leather, 0.35f}, {{90, 26, 30}, Pattern::Leather, 0.2f},
                                {{40, 34, 30}, Pattern::Metal, 0.6f}, {kSulphur, Pattern::Flame, 0.9f}};
  // Wings are extra bones beyond the common figure. They must exist before any pose is made, since
  // poses are sized by the bone count, and being children of the chest they tilt with it.
  int wingL = b.rig.Add("WingL", b.chest, {0.4f, 0.9f, 0.5f});
  int wingR = b.rig.Add("WingR", b.chest, {-0.4f, 0.9f, 0.5f});
  Vec3 hip = b.rig.RestJoint(b.hips), ch = b.rig.RestJoint(b.chest), hd = b.rig.RestJoint(b.head);
  Piece(b.rig, b.hips, kHide, [&](Mesh& m) {
    m.AddEllipsoid(hip + Vec3{0, 0.2f, 0}, {0.8f, 0.6f, 0.7f}, 7, 4);
    m.AddTube(hip + Vec3{0, 0, 0.6f}, hip + Vec3{0, -1.8f, 1.6f}, 0.18f, 0.04f, 5);
  });
  Piece(b.rig, b.chest, kHide, [&](Mesh& m) { m.AddEllipsoid(ch + Vec3{0, 0.5f, 0}, {1.0f, 0.9f, 0.75f}, 8, 4); });
  Piece(b.rig, b.head, kHide, [&](Mesh& m) { m.AddEllipsoid(hd + Vec3{0, 0.6f, 0}, {0.65f, 0.65f, 0.6f}, 7, 4); });
  Piece(b.rig, b.head, kHorn, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddTube(hd + Vec3{s * 0.4f, 1.0f, 0}, hd + Vec3{s * 0.9f, 1.9f, 0.3f}, 0.18f, 0.02f, 5);
  });
  Eyes(b.rig, b.head, kEyes, hd + Vec3{0, 0.7f, -0.55f}, 0.25f, 0.13f);
  for (int s : {-1, 1}) {
    int w = s > 0 ? wingL : wingR;
    // The outline starts at the joint itself, so the wing turns about its inner edge. Multiplying
    // x by s mirrors the shape for the other side.
    Vec3 j = b.rig.RestJoint(w);
    Piece(b.rig, w, kWing, [&](Mesh& m) {
      std::vector<Vec3> pts = {j, j + Vec3{s * 1.4f, 1.4f, 0}, j + Vec3{s * 3.0f, 0.8f, 0}, j + Vec3{s * 2.6f, -0.6f, 0},
                               j + Vec3{s * 1.2f, -1.2f, 0}};
      m.AddTwoSided(pts, {0, 0, -1});
    });
  }
  Limbs(b, kHide, 1.6f, 0.24f, 2.0f, 0.26f, kHorn);
  MonsterFile f;
  f.name = "Flydemon";
  // `speed` only sets how far the chest tips and the arms reach forward: 0 when hovering, and a
  // chest tilt of 0.1 radians at 0.5 or 0.2 at 1.
  auto fly = [&, wingL, wingR](float t, float speed) {
    Pose p(b.rig.bones.size());
    float s = Wave(t, 2);
    p[size_t(wingL)].rot = {0, 0.45f * s, 0};
    p[size_t(wingR)].rot = {0, -0.45f * s, 0};
    p[size_t(b.root)].shift = {0, 0.2f * s, 0};
    p[size_t(b.chest)].rot = {-0.2f * speed, 0, 0};
    p[size_t(b.legR)].rot = {0.3f + 0.1f * s, 0, -0.1f};
    p[size_t(b.legL)].rot = {0.2f - 0.1f * s, 0, 0.1f};
    p[size_t(b.armR)].rot = {0.3f * speed, 0, -0.2f};
    p[size_t(b.armL)].rot = {0.3f * speed, 0, 0.2f};
    return p;
  };
  auto die = [&, wingL, wingR](float t) {
    // The starting pose supplies the arms and legs, which do not change during the fall. At t = 0
    // the lines below leave it as it is, so the death begins in the hover pose.
    Pose p = fly(0, 0);
    p[size_t(wingL)].rot = {0, -0.6f * t, 0.4f * t};
    p[size_t(wingR)].rot = {0, 0.6f * t, -0.4f * t};
    // Lowers the root and with it the whole figure, unlike BipedDie, which lowers the hips.
    p[size_t(b.root)].shift = {0, -1.6f * t, 0};
    p[size_t(b.chest)].rot = {-0.6f * t, 0, 0};
    p[size_t(b.head)].rot = {-0.5f * t, 0, 0};
    return p;
  };
  Timeline tl;
  tl.Segment(0, 100, 1, [&](float t) { return fly(t, 0); });
  tl.Segment(100, 300, 4, [&](float t) { return fly(t, 0); });
  tl.Segment(400, 800, 8, [&](float t) { return fly(std::fmod(t * 2, 1.0f), 0.5f); });
  tl.Segment(1000, 1400, 8, [&](float t) { return fly(std::fmod(t * 2, 1.0f), 1.0f); });
  tl.Segment(1400, 1900, 4, die);
  tl.Hold(2300, die(1));
  f.keys = tl.Keys();
  f.rig = std::move(b.rig);
  f.texture = BakeAtlas(mats, 505);
  f.live = {{100, 300}, {400, 800}, {1000, 1400}};
  f.deathEnd = 1900;
  return f;
}

}  // namespace

// Defined in monsters_small.cpp: the kinds that are not built on a standing figure.
MonsterFile Fledermaus();
// Declared outside the unnamed namespace so that they have external linkage and can be defined in
// another source file.
MonsterFile Spinne();
MonsterFile Ghost();
MonsterFile Biene();
MonsterFile Skully();
MonsterFile Maus();
MonsterFile Kroete(bool big);

// Builds every model and bakes every texture anew on each call. The position in the list is not
// the type number: the goblin, type 6, is at index 8.
std::vector<MonsterFile> Monsters() {
  std::vector<MonsterFile> v;
  v.push_back(Spike());
  v.push_back(Fledermaus());
  v.push_back(Spinne());
  v.push_back(Ghost());
  v.push_back(Biene());
  v.push_back(Skully());
  v.push_back(Flydemon());
  v.push_back(Maus());
  v.push_back(Goblin());
  v.push_back(Mumie());
  v.push_back(Kroete(false));
  v.push_back(Kroete(true));
  v.push_back(Zauberer());
  return v;
}

// The name of each record becomes its file name, so "spike" gives Data\spike.x, spike.png,
// spike-bump.png and spike-mask.png. Names must differ, or two monsters would write to the same
// paths.
void WriteMonsters(ContentTree& tree) {
  const std::vector<MonsterFile> all = Monsters();
  for (const MonsterFile& m : all) {
    tree.WriteX("Data\\" + m.name + ".x", rig::BuildFile(m.rig, m.keys));
    tree.WritePNG("Data\\" + m.name + ".png", m.texture.diffuse);
    tree.WritePNG("Data\\" + m.name + "-bump.png", m.texture.bump);
    tree.WritePNG("Data\\" + m.name + "-mask.png", m.texture.mask);
  }
  // Reuses the list built above, so the models are not generated a second time here.
  WriteWorldMonsters(tree, all);
}

}  // namespace content
