// The monsters that are not built on a standing figure: bat, spider, ghost, bee, skull,
// mouse and the two frogs.
#include <cmath>

#include "tools/content/material_atlas.h"
#include "tools/content/monsters.h"

namespace content {

namespace {

using rig::Pose;
using rig::Rig;
using rig::Timeline;

// A copy local to this unit, like the constants and Wave below: the unnamed namespace keeps it
// apart from the one for the standing figures, so a change to either does not reach the other.
template <class F>
void Piece(Rig& r, int bone, int cell, F build) {
  Mesh m;
  build(m);
  MapToCell(m, cell);
  r.Attach(bone, std::move(m));
}

// Phases are in cycles, so a whole number of cycles over t = 0 to 1 ends where it began, up to
// rounding.
float Wave(float t, float cycles = 1) { return std::sin(2 * kPi * t * cycles); }

// These colours are private to this unit too. Recolouring a shared accent for all monsters means
// editing both palettes.
const Rgb kRust{178, 58, 30}, kSulphur{232, 196, 40}, kEye{255, 226, 90}, kBlack{30, 26, 24};

// The common ending of every builder here. The held pose must be added before tl.Keys() is read,
// or it would be missing from the result. The caller supplies that pose and it should match the
// end of the death range, since it follows on directly; with deathEnd 300 it is held to 700.
MonsterFile Finish(const std::string& name, Rig rig, Timeline& tl, const std::vector<Material>& mats, uint32_t seed,
                   std::vector<std::array<uint32_t, 2>> live, uint32_t deathEnd, const Pose& deathPose) {
  tl.Hold(deathEnd + 400, deathPose);
  MonsterFile f;
  f.name = name;
  f.keys = tl.Keys();
  f.rig = std::move(rig);
  f.texture = BakeAtlas(mats, seed);
  f.live = std::move(live);
  f.deathEnd = deathEnd;
  return f;
}

}  // namespace

// Type 1: a bat, body at bullet height, wings beating about its spine.
MonsterFile Fledermaus() {
  enum { kFur, kWing, kEyes, kFang };
  std::vector<Material> mats = {{{74, 52, 58}, Pattern::Leather, 0.2f}, {{52, 36, 44}, Pattern::Leather, 0.3f},
                                {{255, 70, 40}, Pattern::Flame, 0.9f}, {{236, 230, 214}, Pattern::Plain, 0.5f}};
  Rig r;
  // The body is the root, so the bat's flying height is part of its rest joint. All the offsets
  // below start from c and would follow if 4.4 were changed.
  int body = r.Add("Body", -1, {0, 4.4f, 0});
  int wl = r.Add("WingL", body, {0.5f, 0.3f, 0.1f}), wr = r.Add("WingR", body, {-0.5f, 0.3f, 0.1f});
  Vec3 c = r.RestJoint(body);
  Piece(r, body, kFur, [&](Mesh& m) {
    m.AddEllipsoid(c, {0.6f, 0.9f, 0.55f}, 7, 4);
    m.AddEllipsoid(c + Vec3{0, 1.05f, -0.1f}, {0.5f, 0.45f, 0.45f}, 6, 4);
    for (int s : {-1, 1}) m.AddTube(c + Vec3{s * 0.25f, 1.3f, 0}, c + Vec3{s * 0.45f, 2.0f, 0.05f}, 0.18f, 0.02f, 4);
  });
  Piece(r, body, kEyes, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddEllipsoid(c + Vec3{s * 0.2f, 1.12f, -0.45f}, {0.1f, 0.1f, 0.07f}, 4, 3);
  });
  Piece(r, body, kFang, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddTube(c + Vec3{s * 0.12f, 0.85f, -0.45f}, c + Vec3{s * 0.1f, 0.6f, -0.48f}, 0.06f, 0.01f, 4);
  });
  for (int s : {-1, 1}) {
    int w = s > 0 ? wl : wr;
    Vec3 j = r.RestJoint(w);
    Piece(r, w, kWing, [&](Mesh& m) {
      m.AddTwoSided({j, j + Vec3{s * 1.2f, 0.8f, 0}, j + Vec3{s * 2.9f, 0.5f, 0}, j + Vec3{s * 2.4f, -0.5f, 0},
                   j + Vec3{s * 1.6f, -0.2f, 0}, j + Vec3{s * 0.9f, -0.8f, 0}},
               {0, 0, -1});
    });
  }
  auto flap = [&](float t) {
    Pose p(r.bones.size());
    float s = Wave(t, 3);
    // The wings mirror each other in x, so equal and opposite turns about z raise or lower both
    // tips together.
    p[size_t(wl)].rot = {0, 0, 0.5f * s};
    p[size_t(wr)].rot = {0, 0, -0.5f * s};
    p[size_t(body)].shift = {0, 0.15f * s, 0};
    return p;
  };
  auto die = [&](float t) {
    Pose p(r.bones.size());
    p[size_t(wl)].rot = {0, 0.3f * t, -1.0f * t};
    p[size_t(wr)].rot = {0, -0.3f * t, 1.0f * t};
    // The square makes the fall speed up: a quarter of the way, 0.8, at half time and the full 3.2
    // at the end, which brings the body from 4.4 down to 1.2. The roll grows evenly.
    p[size_t(body)].shift = {0, -3.2f * t * t, 0};
    p[size_t(body)].rot = {0, 0, 1.3f * t};
    return p;
  };
  Timeline tl;
  tl.Segment(0, 90, 3, flap);
  tl.Segment(100, 300, 4, die);
  return Finish("fledermaus", std::move(r), tl, mats, 511, {{0, 90}}, 300, die(1));
}

// Type 2: a spider hanging on its thread in the upper part of the cell, legs reaching down
// to the height of a standing hero's head; a rust-red mark on its back.
MonsterFile Spinne() {
  enum { kBody, kLeg, kMark, kEyes, kThread };
  std::vector<Material> mats = {{{46, 40, 40}, Pattern::Leather, 0.4f}, {{30, 26, 26}, Pattern::Plain, 0.3f},
                                {kRust, Pattern::Metal, 0.6f}, {{255, 60, 40}, Pattern::Flame, 0.9f},
                                {{220, 220, 210}, Pattern::Plain, 0.6f}};
  Rig r;
  // The thread is the root and the body its child, so the body can bob while the thread stays
  // still.
  int root = r.Add("Thread", -1, {0, 0, 0});
  int body = r.Add("Body", root, {0, 5.6f, 0});
  Vec3 c = r.RestJoint(body);
  // The lower end at 6.6 is buried roughly 0.2 inside the abdomen at this depth. That is more than
  // the 0.12 the body sinks in crawl, so no gap opens between them.
  Piece(r, root, kThread, [&](Mesh& m) { m.AddTube({0, 6.6f, 0.3f}, {0, 7.8f, 0.3f}, 0.06f, 0.06f, 4); });
  Piece(r, body, kBody, [&](Mesh& m) {
    m.AddEllipsoid(c + Vec3{0, 0, -0.4f}, {0.8f, 0.6f, 0.8f}, 7, 4);
    m.AddEllipsoid(c + Vec3{0, 0.45f, 0.7f}, {1.05f, 0.85f, 1.15f}, 8, 5);
  });
  Piece(r, body, kMark, [&](Mesh& m) {
    m.AddEllipsoid(c + Vec3{0, 1.1f, 0.7f}, {0.45f, 0.25f, 0.55f}, 6, 3);
    m.AddEllipsoid(c + Vec3{0, 0.5f, -0.2f}, {0.25f, 0.25f, 0.2f}, 5, 3);
  });
  Piece(r, body, kEyes, [&](Mesh& m) {
    for (int s : {-1, 1})
      for (int k = 0; k < 2; ++k)
        m.AddEllipsoid(c + Vec3{s * (0.2f + 0.2f * k), 0.25f - 0.12f * k, -1.12f}, {0.09f, 0.09f, 0.06f}, 4, 3);
  });
  std::vector<int> legs;
  for (int s : {-1, 1})
    for (int k = 0; k < 4; ++k) {
      // The bones are made right side first, four a side, so legs[0] to legs[3] are the right legs
      // and legs[4] to legs[7] the left. crawl relies on this order.
      int leg = r.Add(std::string("Leg") + (s < 0 ? "R" : "L") + char('0' + k), body, {s * 0.6f, 0, -0.8f + 0.45f * k});
      legs.push_back(leg);
      Vec3 j = r.RestJoint(leg);
      // The feet fan out further than the joints: z runs -1.0, -0.3, 0.4, 1.1 from front to back
      // and is added to the joint's own depth. The knee takes 0.6 of it, so each leg spreads
      // gradually.
      float z = -1.0f + 0.7f * k;
      Vec3 knee = j + Vec3{s * 1.3f, 0.9f, z * 0.6f}, foot = j + Vec3{s * 2.3f, -1.7f, z};
      Piece(r, leg, kLeg, [&](Mesh& m) {
        m.AddTube(j, knee, 0.13f, 0.11f, 4);
        m.AddTube(knee, foot, 0.11f, 0.04f, 4);
      });
    }
  auto crawl = [&](float t) {
    Pose p(r.bones.size());
    p[size_t(body)].shift = {0, 0.12f * Wave(t, 2), 0};
    for (size_t i = 0; i < legs.size(); ++i) {
      // Neighbouring legs are a quarter cycle apart and opposite ones half a cycle. Leg 1 is
      // offset by 0.25 and its partner, leg 5, by 0.25 + 0.5 = 0.75, so one swings forward as the
      // other swings back.
      float s = Wave(t * 2 + float(i % 4) * 0.25f + (i >= 4 ? 0.5f : 0.0f));
      p[size_t(legs[i])].rot = {0.12f * s, 0.2f * s, 0};
    }
    return p;
  };
  Timeline tl;
  tl.Segment(0, 120, 8, crawl);
  // There is no death segment: the living range also serves as the dying one. crawl(1) has gone
  // through whole cycles, so it equals crawl(0) up to rounding.
  return Finish("spinne", std::move(r), tl, mats, 512, {{0, 120}}, 120, crawl(1));
}

// Type 3: a ghost, a glowing sheet with dark eyes and reaching arms, floating.
MonsterFile Ghost() {
  enum { kSheet, kHollow, kGlow };
  std::vector<Material> mats = {{{200, 236, 244}, Pattern::Flame, 0.6f}, {{20, 26, 40}, Pattern::Plain, 0.1f},
                                {{140, 255, 230}, Pattern::Flame, 0.9f}};
  Rig r;
  int body = r.Add("Body", -1, {0, 1.3f, 0});
  int al = r.Add("ArmL", body, {1.0f, 3.6f, 0}), ar = r.Add("ArmR", body, {-1.0f, 3.6f, 0});
  Vec3 c = r.RestJoint(body);
  Piece(r, body, kSheet, [&](Mesh& m) {
    // The profile runs from the hem up and ends at radius 0, which closes the head in a point.
    m.AddLathe(c, {{1.7f, 0.0f}, {1.5f, 1.2f}, {1.15f, 2.8f}, {1.1f, 3.8f}, {1.05f, 4.6f}, {0.75f, 5.2f}, {0.0f, 5.5f}}, 9);
    // AddPolygon fixes the winding from the direction given, so the corner order need only go
    // round the outline; the downward vector is what turns the sheet to the floor.
    m.AddPolygon({c + Vec3{-1.7f, 0, 0}, c + Vec3{0, 0, 1.7f}, c + Vec3{1.7f, 0, 0}, c + Vec3{0, 0, -1.7f}}, {0, -1, 0});
    for (int k = 0; k < 5; ++k) {  // ragged hem
      // Five rags, 72 degrees apart. Each starts 0.2 above the hem line and drops 0.9, so with the
      // body joint at 1.3 their tips hang at 0.6, clear of the floor.
      float a = 2 * kPi * k / 5 + 0.3f;
      Vec3 p = c + Vec3{1.5f * std::cos(a), 0.2f, 1.5f * std::sin(a)};
      m.AddTube(p, p + Vec3{0.2f * std::cos(a), -0.9f, 0.2f * std::sin(a)}, 0.35f, 0.02f, 4);
    }
  });
  Piece(r, body, kHollow, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddEllipsoid(c + Vec3{s * 0.38f, 4.35f, -1.0f}, {0.22f, 0.32f, 0.12f}, 5, 3);
    m.AddEllipsoid(c + Vec3{0, 3.65f, -1.05f}, {0.25f, 0.2f, 0.1f}, 5, 3);
  });
  Piece(r, body, kGlow, [&](Mesh& m) {
    // The glow has to break through the dark socket to be seen: its front lies at -1.1 - 0.05 =
    // -1.15 and the socket's at -1.0 - 0.12 = -1.12.
    for (int s : {-1, 1}) m.AddEllipsoid(c + Vec3{s * 0.38f, 4.3f, -1.1f}, {0.08f, 0.08f, 0.05f}, 4, 2);
  });
  for (int s : {-1, 1}) {
    int a = s > 0 ? al : ar;
    Vec3 j = r.RestJoint(a);
    Piece(r, a, kSheet, [&](Mesh& m) {
      // The elbow is written out twice, as the end of this tube and the start of the next, both
      // with radius 0.22. Change them together or the arm comes apart.
      m.AddTube(j, j + Vec3{s * 0.7f, -0.6f, -1.3f}, 0.32f, 0.22f, 5);
      m.AddTube(j + Vec3{s * 0.7f, -0.6f, -1.3f}, j + Vec3{s * 0.6f, -0.4f, -2.0f}, 0.22f, 0.05f, 5);
    });
  }
  auto hover = [&](float t, float reach) {
    Pose p(r.bones.size());
    p[size_t(body)].shift = {0, 0.3f * Wave(t), 0};
    p[size_t(body)].rot = {0, 0, 0.06f * Wave(t, 2)};
    p[size_t(al)].rot = {-0.3f * reach + 0.15f * Wave(t, 2), 0, 0};
    p[size_t(ar)].rot = {-0.3f * reach - 0.15f * Wave(t, 2), 0, 0};
    return p;
  };
  auto fade = [&](float t) {  // sinks into the floor, twisting
    Pose p = hover(0, 0);
    // Moving down by 1.2 takes the rags from 0.6 to about -0.6, under the floor. The arms keep the
    // hover(0, 0) pose.
    p[size_t(body)].shift = {0, -1.2f * t, 0};
    p[size_t(body)].rot = {0, 2.5f * t, 0.3f * t};
    return p;
  };
  Timeline tl;
  tl.Segment(100, 300, 4, [&](float t) { return hover(t, 0); });
  tl.Segment(400, 800, 8, [&](float t) { return hover(std::fmod(t * 2, 1.0f), 0.6f); });
  tl.Segment(1000, 1400, 8, [&](float t) { return hover(std::fmod(t * 2, 1.0f), 1.0f); });
  tl.Segment(1400, 1900, 4, fade);
  return Finish("ghost", std::move(r), tl, mats, 513, {{100, 300}, {400, 800}, {1000, 1400}}, 1900, fade(1));
}

// Type 4 in worlds 1 and 6: a bee, black and sulphur-yellow, wings a blur above it.
MonsterFile Biene() {
  enum { kYellow, kBlackBand, kWing, kEyes, kSting };
  std::vector<Material> mats = {{kSulphur, Pattern::Leather, 0.4f}, {kBlack, Pattern::Leather, 0.4f},
                                {{210, 230, 240}, Pattern::Flame, 0.9f}, {{30, 20, 60}, Pattern::Metal, 0.9f},
                                {kRust, Pattern::Metal, 0.7f}};
  Rig r;
  int body = r.Add("Body", -1, {0, 4.2f, 0});
  int wl = r.Add("WingL", body, {0.4f, 0.7f, -0.2f}), wr = r.Add("WingR", body, {-0.4f, 0.7f, -0.2f});
  Vec3 c = r.RestJoint(body);
  // The three yellow parts leave gaps along the body that the black discs below fill. The first
  // ends at z 0.8 and the second starts at 1.05, bridged by a disc from 0.65 to 1.25; the gap from
  // 1.95 to 2.05 lies inside the disc from 1.6 to 2.3.
  Piece(r, body, kYellow, [&](Mesh& m) {
    m.AddEllipsoid(c, {0.8f, 0.75f, 0.8f}, 7, 4);
    m.AddEllipsoid(c + Vec3{0, -0.2f, 1.5f}, {1.05f, 1.0f, 0.45f}, 8, 4);
    m.AddEllipsoid(c + Vec3{0, -0.4f, 2.4f}, {0.75f, 0.7f, 0.35f}, 7, 3);
  });
  Piece(r, body, kBlackBand, [&](Mesh& m) {
    m.AddEllipsoid(c + Vec3{0, 0.1f, -1.1f}, {0.65f, 0.6f, 0.6f}, 7, 4);  // head
    m.AddEllipsoid(c + Vec3{0, -0.3f, 1.95f}, {0.98f, 0.92f, 0.35f}, 8, 3);
    m.AddEllipsoid(c + Vec3{0, -0.1f, 0.95f}, {0.9f, 0.85f, 0.3f}, 8, 3);
    for (int s : {-1, 1}) {
      m.AddTube(c + Vec3{s * 0.2f, 0.6f, -1.4f}, c + Vec3{s * 0.6f, 1.5f, -1.9f}, 0.06f, 0.04f, 4);
      for (int k = 0; k < 3; ++k)
        m.AddTube(c + Vec3{s * 0.4f, -0.5f, -0.4f + 0.5f * k}, c + Vec3{s * 0.9f, -1.3f, -0.5f + 0.6f * k}, 0.08f,
                  0.05f, 4);
    }
  });
  Piece(r, body, kEyes, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddEllipsoid(c + Vec3{s * 0.42f, 0.2f, -1.35f}, {0.25f, 0.35f, 0.22f}, 5, 3);
  });
  Piece(r, body, kSting, [&](Mesh& m) { m.AddTube(c + Vec3{0, -0.4f, 2.7f}, c + Vec3{0, -0.6f, 3.4f}, 0.2f, 0.02f, 5); });
  for (int s : {-1, 1}) {
    int w = s > 0 ? wl : wr;
    Vec3 j = r.RestJoint(w);
    Piece(r, w, kWing, [&](Mesh& m) {
      // Flat in a plane tilted up and outward, so both faces stay planar.
      auto w = [&](float out, float z) { return j + Vec3{s * out, 0.4f * out, z}; };
      // Inside this lambda w is the point helper, not the bone index. The normal fits its plane:
      // along the wing the direction is (s, 0.4, 0), and its dot product with (-0.4s, 1, 0) is
      // -0.4 + 0.4 = 0.
      m.AddTwoSided({w(0, 0), w(1.0f, 0.2f), w(2.2f, 0.8f), w(2.0f, 1.3f), w(0.8f, 0.6f)}, Vec3{-s * 0.4f, 1, 0});
    });
  }
  auto buzz = [&](float t, float speed) {
    Pose p(r.bones.size());
    float s = Wave(t, 4);
    p[size_t(wl)].rot = {0, 0, 0.45f * s};
    p[size_t(wr)].rot = {0, 0, -0.45f * s};
    p[size_t(body)].shift = {0, 0.2f * Wave(t), 0};
    p[size_t(body)].rot = {0.05f * speed, 0, 0};
    return p;
  };
  auto die = [&](float t) {
    Pose p = buzz(0, 0);
    // Falls 2.6 from its height of 4.2 with growing speed while rolling 2.8 rad, about 160
    // degrees, so it ends almost on its back. Both assignments replace what buzz set for the body.
    p[size_t(body)].shift = {0, -2.6f * t * t, 0};
    p[size_t(body)].rot = {0, 0, 2.8f * t};
    return p;
  };
  Timeline tl;
  tl.Segment(100, 300, 4, [&](float t) { return buzz(t, 0); });
  tl.Segment(400, 800, 8, [&](float t) { return buzz(std::fmod(t * 2, 1.0f), 0.5f); });
  tl.Segment(1000, 1400, 8, [&](float t) { return buzz(std::fmod(t * 2, 1.0f), 1.0f); });
  tl.Segment(1400, 1900, 4, die);
  return Finish("Biene", std::move(r), tl, mats, 514, {{100, 300}, {400, 800}, {1000, 1400}}, 1900, die(1));
}

// Type 4 in world 3: a flying skull with a snapping jaw, green fire in its sockets.
MonsterFile Skully() {
  enum { kBone, kHollow, kFire, kWing };
  std::vector<Material> mats = {{{226, 214, 182}, Pattern::Stone, 0.3f}, {{24, 20, 18}, Pattern::Plain, 0.1f},
                                {{120, 255, 80}, Pattern::Flame, 0.9f}, {{70, 50, 60}, Pattern::Leather, 0.3f}};
  Rig r;
  int skull = r.Add("Skull", -1, {0, 4.4f, 0});
  // The hinge is 0.6 below the skull's joint and 0.2 behind it. At rest this brings the top of the
  // jaw box level with the underside of the upper one, with both fronts at z -1.25.
  int jaw = r.Add("Jaw", skull, {0, -0.6f, 0.2f});
  int wl = r.Add("WingL", skull, {1.2f, 0.3f, 0.4f}), wr = r.Add("WingR", skull, {-1.2f, 0.3f, 0.4f});
  Vec3 c = r.RestJoint(skull), j = r.RestJoint(jaw);
  Piece(r, skull, kBone, [&](Mesh& m) {
    m.AddEllipsoid(c + Vec3{0, 0.4f, 0.1f}, {1.35f, 1.3f, 1.4f}, 9, 5);
    m.AddBevelBox(c + Vec3{-0.9f, -0.6f, -1.25f}, c + Vec3{0.9f, 0.2f, 0.2f}, 0.25f);
  });
  Piece(r, skull, kHollow, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddEllipsoid(c + Vec3{s * 0.5f, 0.35f, -1.15f}, {0.38f, 0.33f, 0.15f}, 6, 3);
    m.AddTube(c + Vec3{0, -0.1f, -1.3f}, c + Vec3{0, 0.15f, -1.33f}, 0.16f, 0.05f, 3);
  });
  Piece(r, skull, kFire, [&](Mesh& m) {
    // The fire shares the socket's centre in x and y and must stand out in front of it: it reaches
    // -1.33 where the socket stops at -1.30.
    for (int s : {-1, 1}) m.AddEllipsoid(c + Vec3{s * 0.5f, 0.35f, -1.25f}, {0.14f, 0.14f, 0.08f}, 4, 2);
  });
  Piece(r, jaw, kBone, [&](Mesh& m) {
    m.AddBevelBox(j + Vec3{-0.85f, -0.55f, -1.45f}, j + Vec3{0.85f, 0.0f, -0.1f}, 0.2f);
    for (int k = 0; k < 4; ++k)
      m.AddTube(j + Vec3{-0.45f + 0.3f * k, 0.0f, -1.35f}, j + Vec3{-0.45f + 0.3f * k, 0.25f, -1.35f}, 0.09f, 0.03f, 3);
  });
  for (int s : {-1, 1}) {
    int w = s > 0 ? wl : wr;
    Vec3 q = r.RestJoint(w);
    Piece(r, w, kWing, [&](Mesh& m) {
      m.AddTwoSided({q, q + Vec3{s * 1.0f, 1.0f, 0}, q + Vec3{s * 2.2f, 0.6f, 0}, q + Vec3{s * 1.8f, -0.4f, 0},
                   q + Vec3{s * 0.8f, -0.3f, 0}},
               {0, 0, -1});
    });
  }
  auto fly = [&](float t, float bite) {
    Pose p(r.bones.size());
    float s = Wave(t, 2);
    p[size_t(skull)].shift = {0, 0.25f * Wave(t), 0};
    p[size_t(skull)].rot = {0.05f * s, 0.12f * Wave(t), 0};
    // The jaw points forward from its hinge, so a negative turn about x opens it. The absolute
    // value keeps the angle from becoming positive, which would push the jaw up into the skull.
    // bite scales the widest opening.
    p[size_t(jaw)].rot = {-0.45f * bite * std::fabs(Wave(t, 2)), 0, 0};
    p[size_t(wl)].rot = {0, 0.25f * s, 0.5f * s};
    p[size_t(wr)].rot = {0, -0.25f * s, -0.5f * s};
    return p;
  };
  Timeline tl;
  tl.Segment(0, 400, 4, [&](float t) { return fly(t, 0.2f); });
  // Four passes of the pose fit into this segment, and the last frame is back at phase 0.
  tl.Segment(400, 1200, 16, [&](float t) { return fly(std::fmod(t * 4, 1.0f), 1.0f); });
  // The skull has no death segment, so the fast flight ends the range. Its last pose is fly(0, 1),
  // the same one that is held to 1600.
  return Finish("Skully", std::move(r), tl, mats, 515, {{0, 400}, {400, 1200}}, 1200, fly(0, 1.0f));
}

// Type 5: a mouse, small enough that shots fly over it (top under 2.2 units).
MonsterFile Maus() {
  enum { kFur, kPink, kEyes };
  std::vector<Material> mats = {{{122, 110, 104}, Pattern::Leather, 0.15f}, {{228, 150, 150}, Pattern::Skin, 0.3f},
                                {{20, 12, 12}, Pattern::Metal, 0.9f}};
  Rig r;
  int body = r.Add("Body", -1, {0, 0, 0});
  int head = r.Add("Head", body, {0, 1.0f, -1.1f});
  int tail = r.Add("Tail", body, {0, 0.6f, 1.3f});
  Vec3 h = r.RestJoint(head), t = r.RestJoint(tail);
  Piece(r, body, kFur, [&](Mesh& m) { m.AddEllipsoid({0, 0.85f, 0.1f}, {0.75f, 0.75f, 1.3f}, 8, 4); });
  // The paws have their centres at 0.12 and a half-height of 0.12, so they rest exactly on y = 0.
  Piece(r, body, kPink, [&](Mesh& m) {
    for (int s : {-1, 1})
      for (float z : {-0.7f, 0.8f}) m.AddEllipsoid({s * 0.45f, 0.12f, z}, {0.18f, 0.12f, 0.28f}, 4, 2);
  });
  Piece(r, head, kFur, [&](Mesh& m) {
    m.AddEllipsoid(h, {0.5f, 0.48f, 0.6f}, 7, 4);
    m.AddTube(h + Vec3{0, -0.05f, -0.4f}, h + Vec3{0, -0.2f, -1.0f}, 0.3f, 0.08f, 5);
  });
  // The ears are the highest part: 1.0 for the head joint plus 0.95 gives 1.95, or 2.03 with the
  // largest body bounce of 0.08. Taller ears would use up the little room left under the 2.2
  // limit.
  Piece(r, head, kPink, [&](Mesh& m) {
    for (int s : {-1, 1})
      m.AddTwoSided({h + Vec3{s * 0.25f, 0.35f, 0.1f}, h + Vec3{s * 0.45f, 0.95f, 0.1f}, h + Vec3{s * 0.85f, 0.75f, 0.1f},
                   h + Vec3{s * 0.7f, 0.3f, 0.1f}},
               {0, 0, -1});
    m.AddEllipsoid(h + Vec3{0, -0.2f, -1.05f}, {0.1f, 0.1f, 0.1f}, 4, 2);
  });
  Piece(r, head, kEyes, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddEllipsoid(h + Vec3{s * 0.27f, 0.15f, -0.42f}, {0.09f, 0.09f, 0.07f}, 4, 2);
  });
  Piece(r, tail, kPink, [&](Mesh& m) {
    // Both tubes meet at the same written-out point with radius 0.08, so the bend stays closed
    // only if the two are edited together. In this function t is the tail joint, which is why the
    // pose functions take ph and x.
    m.AddTube(t, t + Vec3{0.3f, -0.3f, 1.2f}, 0.12f, 0.08f, 4);
    m.AddTube(t + Vec3{0.3f, -0.3f, 1.2f}, t + Vec3{-0.2f, -0.45f, 2.4f}, 0.08f, 0.03f, 4);
  });
  auto scurry = [&](float ph, float speed) {
    Pose p(r.bones.size());
    // speed blends standing into running: at 0 there is no bounce and the head sweeps a full 0.2
    // from side to side, at 1 the bounce is full and the sweep is gone. The tail swings the same
    // either way.
    p[size_t(body)].shift = {0, 0.08f * speed * std::fabs(Wave(ph, 2)), 0};
    p[size_t(head)].rot = {0.1f * Wave(ph, 2), 0.2f * (1 - speed) * Wave(ph), 0};
    p[size_t(tail)].rot = {0, 0.4f * Wave(ph), 0};
    return p;
  };
  Timeline tl;
  tl.Segment(0, 100, 2, [&](float x) { return scurry(x, 0); });
  // A short bridge that raises speed from 0 to 1 along with x. It starts at phase 0 and speed 0,
  // the pose in which the standing segment ends.
  tl.Segment(100, 120, 1, [&](float x) { return scurry(x * 0.25f, x); });
  tl.Segment(120, 270, 6, [&](float x) { return scurry(std::fmod(x * 3, 1.0f), 1); });
  // Dying plays the running segment; the last frame of it is held.
  return Finish("Maus", std::move(r), tl, mats, 516, {{0, 270}}, 270, scurry(0, 1));
}

// Types 8 and 9: a toad sitting upright, poison-yellow belly and gold eyes; the big one is
// darker and warty with rust-red spots.
MonsterFile Kroete(bool big) {
  // k scales positions, sizes and travel distances for both toads, so one set of numbers serves
  // for two. The bevels are left unscaled. A length added without k would fit only the small one.
  float k = big ? 1.35f : 1.0f;
  enum { kSkin, kBelly, kEyes, kMouth };
  std::vector<Material> mats;
  // Both lists must keep the order of the enumerators. The kBelly cell is sulphur on the small
  // toad and rust on the big one, which uses it for its spots as well.
  if (big)
    mats = {{{92, 70, 76}, Pattern::Leather, 0.5f}, {kRust, Pattern::Leather, 0.4f}, {kEye, Pattern::Flame, 0.9f},
            {{40, 20, 24}, Pattern::Plain, 0.2f}};
  else
    mats = {{{88, 128, 52}, Pattern::Leather, 0.5f}, {kSulphur, Pattern::Skin, 0.4f}, {kEye, Pattern::Flame, 0.9f},
            {{40, 30, 20}, Pattern::Plain, 0.2f}};
  Rig r;
  int root = r.Add("Body", -1, {0, 0, 0});
  int head = r.Add("Head", root, {0, 3.4f * k, -0.1f * k});
  // The legs have a bone of their own at the root's position, so that a pose can move them against
  // the body.
  int legs = r.Add("Legs", root, {0, 0, 0});
  Vec3 h = r.RestJoint(head);
  Piece(r, root, kSkin, [&](Mesh& m) {
    m.AddEllipsoid({0, 2.1f * k, 0.3f * k}, Vec3{1.7f, 1.9f, 1.5f} * k, 9, 5);
  });
  Piece(r, root, kBelly, [&](Mesh& m) { m.AddEllipsoid({0, 1.9f * k, -0.55f * k}, Vec3{1.2f, 1.4f, 0.8f} * k, 8, 4); });
  Piece(r, head, kSkin, [&](Mesh& m) {
    // h already contains k through the head bone's offset, so only what is added to it is
    // multiplied. Scaling the sum would count k twice.
    m.AddEllipsoid(h + Vec3{0, 0.5f, -0.2f} * k, Vec3{1.5f, 0.85f, 1.3f} * k, 9, 4);
    for (int s : {-1, 1}) m.AddEllipsoid(h + Vec3{s * 0.75f, 1.3f, -0.55f} * k, Vec3{0.42f, 0.42f, 0.42f} * k, 6, 3);
    if (big)
      for (int w = 0; w < 5; ++w)
        m.AddEllipsoid(h + Vec3{-0.9f + 0.45f * w, 0.95f + 0.1f * (w % 2), 0.3f} * k, Vec3{0.2f, 0.2f, 0.2f} * k, 4, 2);
  });
  Piece(r, head, kEyes, [&](Mesh& m) {
    for (int s : {-1, 1}) m.AddEllipsoid(h + Vec3{s * 0.8f, 1.35f, -0.9f} * k, Vec3{0.2f, 0.24f, 0.12f} * k, 5, 3);
  });
  Piece(r, head, kMouth, [&](Mesh& m) {
    m.AddBevelBox(h + Vec3{-1.1f, 0.2f, -1.45f} * k, h + Vec3{1.1f, 0.32f, -1.2f} * k, 0.04f);
  });
  if (big)
    Piece(r, root, kBelly, [&](Mesh& m) {  // warning spots
      for (int w = 0; w < 6; ++w) {
        // The angles run from 0.9 to 3.4 rad, and positive z is behind the toad, so the spots go
        // round its back from one flank to the other. Heights cycle through 1.6, 2.0 and 2.4,
        // times k.
        float a = 0.9f + 0.5f * w;
        m.AddEllipsoid({1.65f * k * std::cos(a) * 0.95f, (1.6f + 0.4f * (w % 3)) * k, 0.3f * k + 1.45f * k * std::sin(a)},
                       Vec3{0.25f, 0.25f, 0.25f} * k, 4, 2);
      }
    });
  Piece(r, legs, kSkin, [&](Mesh& m) {
    for (int s : {-1, 1}) {
      m.AddEllipsoid({s * 1.55f * k, 0.9f * k, 0.4f * k}, Vec3{0.7f, 0.9f, 1.3f} * k, 6, 3);  // haunches
      m.AddBevelBox(Vec3{s * 1.6f - 0.5f, 0, -1.6f} * k, Vec3{s * 1.6f + 0.5f, 0.25f, 0.2f} * k, 0.08f);
      m.AddTube(Vec3{s * 0.9f, 2.0f, -0.8f} * k, Vec3{s * 1.05f, 0.2f, -1.3f} * k, 0.3f * k, 0.22f * k, 5);
      m.AddBevelBox(Vec3{s * 1.05f - 0.35f, 0, -1.8f} * k, Vec3{s * 1.05f + 0.35f, 0.2f, -1.0f} * k, 0.06f);
    }
  });
  auto sit = [&](float t) {
    Pose p(r.bones.size());
    p[size_t(head)].rot = {0.05f * Wave(t, 2), 0, 0};
    p[size_t(head)].shift = {0, 0.05f * k * Wave(t, 2), 0};
    return p;
  };
  auto crouch = [&](float t) {
    Pose p = sit(0);
    // The legs are children of the root, so raising them by exactly what the root sinks cancels
    // out and the feet stay put while the body dips. The two factors of 0.25 must stay equal.
    p[size_t(root)].shift = {0, -0.25f * k * std::sin(kPi * t), 0};
    p[size_t(legs)].shift = {0, 0.25f * k * std::sin(kPi * t), 0};
    return p;
  };
  auto hop = [&](float t) {
    Pose p = sit(0);
    float up = std::sin(kPi * t);
    // Unlike in crouch, the legs are not held back, so they leave the floor with the body: 0.5 at
    // mid-hop for the small toad, 0.675 for the big one. up is 0 at both ends, so hops can follow
    // one another.
    p[size_t(root)].shift = {0, 0.5f * k * up, 0};
    p[size_t(root)].rot = {-0.15f * up, 0, 0};
    p[size_t(legs)].rot = {0.25f * up, 0, 0};
    return p;
  };
  Timeline tl;
  tl.Segment(0, 200, 4, sit);
  tl.Segment(200, 300, 2, crouch);
  tl.Segment(300, 620, 8, [&](float t) { return hop(std::fmod(t * 2, 1.0f)); });
  // The whole range from 0 to 620 serves for living and dying. The last hop ends at fmod(2, 1) =
  // 0, so hop(0) carries on from it without a jump.
  return Finish(big ? "kroetegross" : "kroete", std::move(r), tl, mats, big ? 518 : 517, {{0, 620}}, 620, hop(0));
}

}  // namespace content
