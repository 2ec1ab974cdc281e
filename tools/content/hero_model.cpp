/*
 * Models the hero, his backpack and his weapons as simple solids, each in the space of the bone
 * that carries it, and writes them as animated files with baked textures. A piece is tied to its
 * colour by an atlas cell number, which has to agree with the order of the material list baked for
 * that model. Before export the timelines are planted: the posed meshes are measured and the hips
 * shifted until the lowest point lies on the floor. Body, pack and weapons are separate files, yet
 * they share the skeleton and the planted keys, so they line up frame by frame.
 */
#include "tools/content/hero_model.h"

#include "tools/content/content_tree.h"
#include "tools/content/material_atlas.h"

namespace content::hero {

namespace {

// The values index the rows of BodyMaterials, so both lists must change together: kBelt is 7 and
// takes the eighth row, the dark leather {74, 46, 28}.
enum BodyCell { kSkin, kJacket, kTrousers, kBoots, kHat, kHatBand, kShirt, kBelt, kDark, kBrass, kPocket, kScarf };

const std::vector<Material>& BodyMaterials() {
  static const std::vector<Material> m = {
      {{222, 172, 132}, Pattern::Skin, 0.2f},   {{180, 152, 98}, Pattern::Cloth, 0.08f},
      {{72, 64, 54}, Pattern::Cloth, 0.08f},    {{96, 60, 34}, Pattern::Leather, 0.35f},
      {{140, 100, 60}, Pattern::Leather, 0.1f}, {{52, 36, 26}, Pattern::Plain, 0.1f},
      {{206, 194, 162}, Pattern::Cloth, 0.1f},  {{74, 46, 28}, Pattern::Leather, 0.4f},
      {{34, 26, 22}, Pattern::Plain, 0.3f},     {{206, 164, 72}, Pattern::Metal, 0.85f},
      {{150, 126, 80}, Pattern::Cloth, 0.08f},  {{168, 52, 40}, Pattern::Cloth, 0.1f},
  };
  return m;
}

// Adds a piece built by `build` to `into`, mapped to an atlas cell.
template <class F>
void Piece(Mesh& into, int cell, F build) {
  // The piece is built in a mesh of its own because MapToCell works on a whole mesh; mapping
  // `into` directly would also move the pieces added earlier to this cell.
  Mesh m;
  build(m);
  MapToCell(m, cell);
  into.Append(m);
}

}  // namespace

// Coordinates are relative to each bone's joint, with -z to the hero's front and -x to his right.
// Neighbouring pieces overlap on purpose, to hide the seams at the joints and to avoid faces lying
// in the same plane.
BoneMeshes BodyMeshes() {
  BoneMeshes b;
  // Pelvis and belt.
  Piece(b[kHips], kTrousers, [](Mesh& m) { m.AddBevelBox({-0.62f, -0.35f, -0.42f}, {0.62f, 0.35f, 0.42f}, 0.1f); });
  // Stands 0.04 outside the pelvis box on the sides, front and back, so the trousers do not show
  // through.
  Piece(b[kHips], kBelt, [](Mesh& m) { m.AddBevelBox({-0.66f, 0.18f, -0.46f}, {0.66f, 0.42f, 0.46f}, 0.05f); });
  Piece(b[kHips], kBrass, [](Mesh& m) { m.AddBevelBox({-0.14f, 0.2f, -0.52f}, {0.14f, 0.4f, -0.44f}, 0.03f); });
  // Jacket over belly and chest, pockets, open collar with shirt and neckerchief.
  Piece(b[kSpine], kJacket, [](Mesh& m) { m.AddBevelBox({-0.64f, -0.05f, -0.44f}, {0.64f, 1.05f, 0.44f}, 0.12f); });
  Piece(b[kSpine], kPocket, [](Mesh& m) {
    m.AddBevelBox({-0.55f, 0.15f, -0.52f}, {-0.12f, 0.55f, -0.4f}, 0.04f);
    m.AddBevelBox({0.12f, 0.15f, -0.52f}, {0.55f, 0.55f, -0.4f}, 0.04f);
  });
  // The chest joint is 1.0 above the spine joint and the jacket's lower part ends at 1.05, so the
  // two boxes overlap by 0.05.
  Piece(b[kChest], kJacket, [](Mesh& m) { m.AddBevelBox({-0.78f, 0, -0.5f}, {0.78f, 1.05f, 0.48f}, 0.16f); });
  Piece(b[kChest], kShirt, [](Mesh& m) { m.AddBevelBox({-0.22f, 0.55f, -0.55f}, {0.22f, 1.02f, -0.4f}, 0.05f); });
  Piece(b[kChest], kPocket, [](Mesh& m) {
    m.AddBevelBox({-0.6f, 0.45f, -0.58f}, {-0.28f, 0.8f, -0.46f}, 0.04f);
    m.AddBevelBox({0.28f, 0.45f, -0.58f}, {0.6f, 0.8f, -0.46f}, 0.04f);
  });
  Piece(b[kChest], kBelt, [](Mesh& m) {  // backpack straps over the shoulders
    m.AddBevelBox({-0.6f, 0.05f, -0.56f}, {-0.42f, 1.08f, 0.52f}, 0.03f);
    m.AddBevelBox({0.42f, 0.05f, -0.56f}, {0.6f, 1.08f, 0.52f}, 0.03f);
  });
  Piece(b[kNeck], kScarf, [](Mesh& m) { m.AddCylinder({0, -0.12f, 0}, 0.3f, 0.36f, 0.3f, 8); });
  // Head: face, nose, eyes, brows; hat with a wide brim.
  Piece(b[kHead], kSkin, [](Mesh& m) {
    m.AddBevelBox({-0.36f, 0, -0.4f}, {0.36f, 0.82f, 0.36f}, 0.14f);
    m.AddBevelBox({-0.08f, 0.28f, -0.52f}, {0.08f, 0.5f, -0.38f}, 0.04f);  // nose
    m.AddBevelBox({-0.42f, 0.3f, -0.1f}, {0.42f, 0.5f, 0.08f}, 0.05f);     // ears
  });
  Piece(b[kHead], kDark, [](Mesh& m) {
    m.AddBevelBox({-0.25f, 0.46f, -0.43f}, {-0.12f, 0.56f, -0.38f}, 0.01f);
    m.AddBevelBox({0.12f, 0.46f, -0.43f}, {0.25f, 0.56f, -0.38f}, 0.01f);
    m.AddBevelBox({-0.3f, 0.6f, -0.43f}, {-0.08f, 0.64f, -0.39f}, 0.01f);
    m.AddBevelBox({0.08f, 0.6f, -0.43f}, {0.3f, 0.64f, -0.39f}, 0.01f);
    m.AddBevelBox({-0.37f, 0.35f, -0.2f}, {0.37f, 0.78f, 0.38f}, 0.08f);  // hair at the back
  });
  Piece(b[kHead], kHat, [](Mesh& m) {
    // The profile is a list of radius and height pairs, the heights counted from 0.68: the brim
    // reaches radius 1.02, the crown narrows to 0.46, and the centre at 0.66 lies below the rim at
    // 0.7, which dents the top.
    m.AddLathe({0, 0.68f, 0.02f}, {{0, 0}, {0.98f, 0.02f}, {1.02f, 0.1f}, {0.5f, 0.14f}, {0.46f, 0.62f}, {0.3f, 0.7f}, {0, 0.66f}}, 12);
  });
  Piece(b[kHead], kHatBand, [](Mesh& m) { m.AddCylinder({0, 0.8f, 0.02f}, 0.13f, 0.5f, 0.49f, 12); });
  // Arms: sleeves, cuffs, hands.
  for (int side = 0; side < 2; ++side) {
    // The code counts on forearm and hand following the upper arm in the bone numbering, as `up +
    // 1` and `up + 2`. Both sides get the same geometry, not a mirrored copy.
    int up = side ? kUpperArmL : kUpperArmR;
    Piece(b[size_t(up)], kJacket, [](Mesh& m) {
      m.AddEllipsoid({0, -0.05f, 0}, {0.34f, 0.3f, 0.34f}, 8, 4);  // shoulder
      m.AddTube({0, 0, 0}, {0, -1.25f, 0}, 0.27f, 0.23f, 8);
    });
    Piece(b[size_t(up + 1)], kJacket, [](Mesh& m) { m.AddTube({0, 0.05f, 0}, {0, -0.95f, 0}, 0.23f, 0.2f, 8); });
    // The cuff begins at -0.85, inside the sleeve that ends at -0.95, and is slightly wider there;
    // it ends at -1.1, exactly at the hand's joint.
    Piece(b[size_t(up + 1)], kShirt, [](Mesh& m) { m.AddTube({0, -0.85f, 0}, {0, -1.1f, 0}, 0.22f, 0.2f, 8); });
    Piece(b[size_t(up + 2)], kSkin, [](Mesh& m) {
      m.AddBevelBox({-0.13f, -0.45f, -0.19f}, {0.13f, 0.02f, 0.17f}, 0.06f);
      m.AddBevelBox({-0.1f, -0.35f, -0.3f}, {0.08f, -0.12f, -0.14f}, 0.04f);  // thumb
    });
  }
  // Legs: trousers, boots.
  for (int side = 0; side < 2; ++side) {
    // As with the arms, shin and foot must be numbered directly after the thigh.
    int th = side ? kThighL : kThighR;
    Piece(b[size_t(th)], kTrousers, [](Mesh& m) { m.AddTube({0, 0.1f, 0}, {0, -1.75f, 0}, 0.34f, 0.27f, 8); });
    Piece(b[size_t(th + 1)], kTrousers, [](Mesh& m) { m.AddTube({0, 0.05f, 0}, {0, -0.9f, 0}, 0.27f, 0.24f, 8); });
    Piece(b[size_t(th + 1)], kBoots, [](Mesh& m) { m.AddTube({0, -0.8f, 0}, {0, -1.6f, 0}, 0.29f, 0.27f, 8); });
    Piece(b[size_t(th + 2)], kBoots, [](Mesh& m) {
      m.AddBevelBox({-0.25f, -0.2f, -0.7f}, {0.25f, 0.15f, 0.28f}, 0.08f);
    });
    // The sole's underside at -0.2 meets the floor in an unrotated stance: the ankle is at 3.55 -
    // 0.1 - 1.7 - 1.55 = 0.2 above it. Changing a leg bone's length or this box shifts that
    // balance.
    Piece(b[size_t(th + 2)], kDark, [](Mesh& m) { m.AddBevelBox({-0.26f, -0.2f, -0.72f}, {0.26f, -0.12f, 0.3f}, 0.02f); });
  }
  return b;
}

// The cell numbers are positions in the material list of BackpackTexture. +z points away from the
// hero's back.
BoneMeshes BackpackMeshes() {
  BoneMeshes b;
  // Cells: 0 leather, 1 canvas, 2 blanket, 3 strap, 4 brass.
  Piece(b[kPack], 1, [](Mesh& m) { m.AddBevelBox({-0.62f, -1.25f, 0}, {0.62f, 0.45f, 0.52f}, 0.14f); });
  Piece(b[kPack], 0, [](Mesh& m) {
    m.AddBevelBox({-0.45f, -1.05f, 0.45f}, {0.45f, -0.45f, 0.64f}, 0.08f);  // outer pocket
    m.AddBevelBox({-0.78f, -1.0f, 0.1f}, {-0.6f, -0.4f, 0.5f}, 0.05f);      // side pockets
    m.AddBevelBox({0.6f, -1.0f, 0.1f}, {0.78f, -0.4f, 0.5f}, 0.05f);
  });
  Piece(b[kPack], 2, [](Mesh& m) {  // rolled blanket under the pack
    m.AddTube({-0.7f, -1.35f, 0.32f}, {0.7f, -1.35f, 0.32f}, 0.24f, 0.24f, 8);
  });
  Piece(b[kPack], 4, [](Mesh& m) { m.AddBevelBox({-0.08f, -0.8f, 0.62f}, {0.08f, -0.62f, 0.68f}, 0.02f); });
  // The flap hinges on the top back edge and folds over the opening.
  Piece(b[kPackFlap], 0, [](Mesh& m) { m.AddBevelBox({-0.64f, -0.04f, -0.54f}, {0.64f, 0.1f, 0.04f}, 0.04f); });
  // Carried by the flap's bone so that it swings along. With the hinge at z = 0.5 in pack space,
  // the strap starts at 0.54, just clear of the pack's rear face at 0.52.
  Piece(b[kPackFlap], 3, [](Mesh& m) { m.AddBevelBox({-0.1f, -0.55f, 0.04f}, {0.1f, 0.1f, 0.12f}, 0.02f); });
  return b;
}

// Weapons are held in the right hand; the hand's -y axis points along the arm, so barrels
// run along -y and grips along +z (down when the arm is raised to aim).
BoneMeshes PistolMeshes() {
  BoneMeshes b;
  Piece(b[kHandR], 0, [](Mesh& m) {
    m.AddBevelBox({-0.07f, -0.95f, -0.12f}, {0.07f, -0.2f, 0.06f}, 0.03f);  // slide and barrel
    m.AddBevelBox({-0.05f, -0.35f, 0.05f}, {0.05f, -0.28f, 0.2f}, 0.01f);   // trigger guard
  });
  Piece(b[kHandR], 1, [](Mesh& m) { m.AddBevelBox({-0.06f, -0.32f, -0.02f}, {0.06f, -0.12f, 0.36f}, 0.03f); });
  return b;
}

BoneMeshes LauncherMeshes() {
  BoneMeshes b;
  // The tube runs from 1.3 behind the hand to 1.4 in front of it; z = -0.32 puts it above the hand
  // when the arm is raised to aim.
  Piece(b[kHandR], 0, [](Mesh& m) { m.AddTube({0, 1.3f, -0.32f}, {0, -1.4f, -0.32f}, 0.3f, 0.3f, 10); });
  Piece(b[kHandR], 1, [](Mesh& m) {
    m.AddTube({0, -1.4f, -0.32f}, {0, -1.55f, -0.32f}, 0.36f, 0.36f, 10);  // muzzle ring
    m.AddTube({0, 1.3f, -0.32f}, {0, 1.42f, -0.32f}, 0.34f, 0.34f, 10);
    m.AddBevelBox({-0.06f, -0.2f, -0.05f}, {0.06f, 0.05f, 0.3f}, 0.02f);  // grip
    m.AddBevelBox({0.18f, -0.6f, -0.72f}, {0.3f, -0.2f, -0.58f}, 0.02f);  // sight
  });
  Piece(b[kHandR], 2, [](Mesh& m) {  // a rocket tip in the muzzle
    m.AddLathe({0, 0, 0}, {{0.22f, 0}, {0.0f, 0.4f}}, 8);
    // The tip is modelled pointing up +y, so it is first turned over to -y and then moved into the
    // muzzle. Its base lands at -1.45 and its point at -1.85, 0.3 beyond the ring's end. With the
    // factors swapped, the turn would throw it to the rear end of the tube.
    m.Transform(Mat4::RotationX(kPi) * Mat4::Translation({0, -1.45f, -0.32f}));
  });
  return b;
}

BoneMeshes RifleMeshes() {
  BoneMeshes b;
  Piece(b[kHandR], 0, [](Mesh& m) {
    m.AddTube({0, -0.1f, -0.15f}, {0, -2.3f, -0.15f}, 0.07f, 0.06f, 6);  // barrel
    m.AddBevelBox({-0.08f, -0.45f, -0.25f}, {0.08f, 0.15f, -0.02f}, 0.03f);  // receiver
  });
  Piece(b[kHandR], 1, [](Mesh& m) {
    m.AddBevelBox({-0.09f, 0.1f, -0.22f}, {0.09f, 1.15f, 0.18f}, 0.05f);    // stock
    m.AddBevelBox({-0.08f, -1.5f, -0.2f}, {0.08f, -0.45f, -0.04f}, 0.03f);  // fore-end
    m.AddBevelBox({-0.06f, -0.05f, -0.05f}, {0.06f, 0.12f, 0.3f}, 0.02f);   // grip
  });
  return b;
}

// `timeline` must hold at least one key, since the first one supplies the rest pose of the frames.
// Key frame numbers are passed on unchanged.
XScene BuildAnimatedFile(const BoneMeshes& meshes, const std::vector<Key>& timeline) {
  XScene sc;
  const auto& sk = Skeleton();
  const Pose& rest = timeline.front().pose;
  // Bone numbers double as frame indices: the parent from the skeleton table is handed to AddFrame
  // as it stands. Frames therefore have to be added in bone order, parents before children.
  for (int b = 0; b < kBoneCount; ++b) {
    int f = sc.AddFrame(sk[size_t(b)].name, LocalMatrix(b, rest), sk[size_t(b)].parent);
    sc.frames[size_t(f)].mesh = meshes[size_t(b)];
  }
  XAnimSet set;
  set.name = "NoName";
  // Starts at 1 because the root gets no animation; it keeps its matrix from the first key, and
  // movement of the whole body comes from the hips.
  for (int b = 1; b < kBoneCount; ++b) {
    XAnimation a;
    a.frameName = sk[size_t(b)].name;
    std::vector<XAnimKey> all;
    for (const Key& k : timeline) all.push_back({k.frame, LocalMatrix(b, k.pose)});
    // A key equal to both neighbours adds nothing the interpolation would not give.
    for (size_t i = 0; i < all.size(); ++i) {
      bool inner = i > 0 && i + 1 < all.size();
      // Neighbours are looked up in the full list, not among the kept keys. For matrices A, A, A,
      // B the second is dropped but the third stays, so the pose holds until there before moving
      // to B. The first and last keys are kept in any case, which preserves the timeline's length.
      if (inner && all[i].matrix == all[i - 1].matrix && all[i].matrix == all[i + 1].matrix) continue;
      a.keys.push_back(all[i]);
    }
    set.anims.push_back(std::move(a));
  }
  sc.sets.push_back(std::move(set));
  return sc;
}

Box3 PoseBox(const BoneMeshes& meshes, const Pose& pose, bool exact) {
  auto world = ModelMatrices(pose);
  Box3 box;
  for (int b = 0; b < kBoneCount; ++b) {
    const Mesh& m = meshes[size_t(b)];
    // Bones without geometry must not add the corners of an empty box; in the weapon meshes that
    // is every bone but the right hand. If no bone has triangles, the result is a default Box3.
    if (m.tris.empty()) continue;
    if (exact) {
      for (const Vertex& v : m.verts) box.Add(world[size_t(b)].TransformPoint(v.p));
    } else {
      Box3 local = m.Bounds();
      // The three bits of `c` choose high or low for x, y and z: c = 5 gives hi.x, lo.y, hi.z. All
      // eight corners are needed, since after a rotation any of them can be the outermost.
      for (int c = 0; c < 8; ++c)
        box.Add(world[size_t(b)].TransformPoint(
            {c & 1 ? local.hi.x : local.lo.x, c & 2 ? local.hi.y : local.lo.y, c & 4 ? local.hi.z : local.lo.z}));
    }
  }
  return box;
}

TextureSet BodyTexture() { return BakeAtlas(BodyMaterials(), 101); }

// The order of these rows defines the cell numbers used in BackpackMeshes; inserting a row in the
// middle would recolour the pieces after it.
TextureSet BackpackTexture() {
  return BakeAtlas({{{124, 82, 46}, Pattern::Leather, 0.35f},
                    {{156, 136, 94}, Pattern::Cloth, 0.08f},
                    {{128, 44, 36}, Pattern::Cloth, 0.06f},
                    {{64, 40, 26}, Pattern::Leather, 0.4f},
                    {{206, 164, 72}, Pattern::Metal, 0.85f}},
                   202);
}

TextureSet PistolTexture() {
  return BakeAtlas({{{66, 68, 74}, Pattern::Metal, 0.9f}, {{108, 64, 36}, Pattern::Wood, 0.3f}}, 303);
}

TextureSet LauncherTexture() {
  return BakeAtlas({{{86, 98, 60}, Pattern::Metal, 0.5f},
                    {{40, 40, 42}, Pattern::Metal, 0.7f},
                    {{170, 60, 40}, Pattern::Metal, 0.6f}},
                   404);
}

TextureSet RifleTexture() {
  return BakeAtlas({{{70, 72, 78}, Pattern::Metal, 0.9f}, {{124, 74, 40}, Pattern::Wood, 0.35f}}, 505);
}

namespace {
// Works on its own copy of the keys and leaves those not marked grounded, such as the jump and the
// climb, at their authored height.
std::vector<Key> Planted(std::vector<Key> keys) {
  BoneMeshes body = BodyMeshes(), pack = BackpackMeshes();
  // The pack is measured together with the body, because it can be what touches the floor when he
  // lies on his back.
  for (int b = 0; b < kBoneCount; ++b) body[size_t(b)].Append(pack[size_t(b)]);
  // Every bone with geometry hangs below the hips, so one shift moves the whole figure: a lowest
  // point at -0.15 raises the hips by 0.15, one at 0.1 lowers them by 0.1.
  for (Key& k : keys)
    if (k.grounded) k.pose.hipShift.y -= PoseBox(body, k.pose, true).lo.y;
  return keys;
}
}  // namespace

std::vector<Key> PlantedBodyTimeline() { return Planted(BodyTimeline()); }
std::vector<Key> PlantedRocketRifleTimeline() { return Planted(RocketRifleTimeline()); }

void WriteHeroFiles(ContentTree& tree) {
  // Planted once and shared by all files below. Giving a pack or weapon the unplanted keys would
  // make it drift away from the body.
  std::vector<Key> body = PlantedBodyTimeline(), rak = PlantedRocketRifleTimeline();
  BoneMeshes bodyMesh = BodyMeshes(), pack = BackpackMeshes();
  tree.WriteX("Data\\viruzav.x", BuildAnimatedFile(bodyMesh, body));
  tree.WriteX("Data\\viruzavrak.x", BuildAnimatedFile(bodyMesh, rak));
  tree.WriteX("Data\\backpack.x", BuildAnimatedFile(pack, body));
  tree.WriteX("Data\\backpackbonus.x", BuildAnimatedFile(pack, body));
  tree.WriteX("Data\\rucksackrak.x", BuildAnimatedFile(pack, rak));
  // Each weapon takes the timeline its gestures belong to: the pistol is drawn in the body
  // timeline, launcher and rifle in the other. The file still carries the full skeleton, with a
  // mesh on the right hand alone.
  tree.WriteX("Data\\pistole.x", BuildAnimatedFile(PistolMeshes(), body));
  tree.WriteX("Data\\raketenwerferrak.x", BuildAnimatedFile(LauncherMeshes(), rak));
  tree.WriteX("Data\\gewehrrak.x", BuildAnimatedFile(RifleMeshes(), rak));
  // Writes three images per stem, for example viruzav.png, viruzav-bump.png and viruzav-mask.png.
  // The stem need not match the model's file name: the pistol's set is called "waffen".
  auto writeSet = [&](const std::string& stem, const TextureSet& t) {
    tree.WritePNG("Data\\" + stem + ".png", t.diffuse);
    tree.WritePNG("Data\\" + stem + "-bump.png", t.bump);
    tree.WritePNG("Data\\" + stem + "-mask.png", t.mask);
  };
  writeSet("viruzav", BodyTexture());
  writeSet("backpack", BackpackTexture());
  writeSet("waffen", PistolTexture());
  writeSet("raketenwerfer", LauncherTexture());
  writeSet("gewehrrak", RifleTexture());
}

}  // namespace content::hero
