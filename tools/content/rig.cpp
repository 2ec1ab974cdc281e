/*
 * Poses a tree of rigid bones and turns keyed poses into an animated scene. Bones are joined and
 * given meshes first; LocalMatrix then gives one bone's transform for a pose, which ModelMatrices
 * chains down the tree and BuildFile writes as keys. Timeline gathers the poses by frame, and its
 * sorted Keys() have the order BuildFile needs.
 */
#include "tools/content/rig.h"

#include <algorithm>
#include <map>

namespace content::rig {

// A parent has to be added before its children, since ModelMatrices reads the parent's matrix in
// the same pass; a negative parent makes a root.
int Rig::Add(const std::string& name, int parent, const Vec3& offset) {
  bones.push_back({name, parent, offset, {}});
  return int(bones.size()) - 1;
}

// Nothing is turned at rest, so the joint is simply the sum of the offsets up to the root.
Vec3 Rig::RestJoint(int b) const {
  Vec3 p;
  for (int i = b; i >= 0; i = bones[size_t(i)].parent) p = p + bones[size_t(i)].offset;
  return p;
}

void Rig::Attach(int b, Mesh m) {
  m.Transform(Mat4::Translation(-RestJoint(b)));
  bones[size_t(b)].mesh.Append(m);
}

Mat4 LocalMatrix(const Rig& rig, int bone, const Pose& pose) {
  Vec3 off = rig.bones[size_t(bone)].offset;
  Vec3 rot;
  if (size_t(bone) < pose.size()) {
    off = off + pose[size_t(bone)].shift;
    rot = pose[size_t(bone)].rot;
  }
  return Mat4::RotationXYZ(rot) * Mat4::Translation(off);
}

std::vector<Mat4> ModelMatrices(const Rig& rig, const Pose& pose) {
  std::vector<Mat4> m(rig.bones.size());
  for (size_t b = 0; b < rig.bones.size(); ++b) {
    Mat4 local = LocalMatrix(rig, int(b), pose);
    int p = rig.bones[b].parent;
    m[b] = p < 0 ? local : local * m[size_t(p)];
  }
  return m;
}

Box3 PoseBox(const Rig& rig, const Pose& pose) {
  auto world = ModelMatrices(rig, pose);
  Box3 box;
  for (size_t b = 0; b < rig.bones.size(); ++b)
    for (const Vertex& v : rig.bones[b].mesh.verts) box.Add(world[b].TransformPoint(v.p));
  return box;
}

void Timeline::Segment(uint32_t start, uint32_t end, int keys, const std::function<Pose(float)>& pose) {
  keys = std::max(1, keys);
  for (int k = 0; k <= keys; ++k) {
    float t = float(k) / float(keys);
    // Start 10, end 20 and 4 keys give frames 10, 12, 15, 17 and 20. The product is 64-bit so that
    // long segments don't overflow, and `end` must not lie before `start`.
    uint32_t f = start + uint32_t((uint64_t(end - start) * uint64_t(k)) / uint64_t(keys));
    Hold(f, pose(t));
  }
}

void Timeline::Hold(uint32_t frame, const Pose& pose) {
  while (std::any_of(m_Keys.begin(), m_Keys.end(), [&](const Key& k) { return k.frame == frame; })) ++frame;
  m_Keys.push_back({frame, pose});
}

std::vector<Key> Timeline::Keys() const {
  std::vector<Key> k = m_Keys;
  std::stable_sort(k.begin(), k.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
  // Frames before the first segment hold its first pose.
  if (!k.empty() && k.front().frame > 0) k.insert(k.begin(), Key{0, k.front().pose});
  return k;
}

uint32_t Timeline::LastFrame() const {
  uint32_t last = 0;
  for (const Key& k : m_Keys) last = std::max(last, k.frame);
  return last;
}

XScene BuildFile(const Rig& rig, const std::vector<Key>& keys) {
  XScene sc;
  Pose rest = keys.empty() ? Pose{} : keys.front().pose;
  for (size_t b = 0; b < rig.bones.size(); ++b) {
    int f = sc.AddFrame(rig.bones[b].name, LocalMatrix(rig, int(b), rest), rig.bones[b].parent);
    sc.frames[size_t(f)].mesh = rig.bones[b].mesh;
  }
  if (keys.empty()) return sc;
  XAnimSet set;
  set.name = "NoName";
  for (size_t b = 0; b < rig.bones.size(); ++b) {
    std::vector<XAnimKey> all;
    for (const Key& k : keys) all.push_back({k.frame, LocalMatrix(rig, int(b), k.pose)});
    XAnimation a;
    a.frameName = rig.bones[b].name;
    // A key equal to both neighbours adds nothing the interpolation would not give.
    for (size_t i = 0; i < all.size(); ++i) {
      bool inner = i > 0 && i + 1 < all.size();
      // Neighbours come from the full list, not from the keys kept, so a run of equal matrices
      // keeps its first and last key and the hold between them stays flat.
      if (inner && all[i].matrix == all[i - 1].matrix && all[i].matrix == all[i + 1].matrix) continue;
      a.keys.push_back(all[i]);
    }
    set.anims.push_back(std::move(a));
  }
  sc.sets.push_back(std::move(set));
  return sc;
}

}  // namespace content::rig
