/*
 * Builds the models and pictures of the game's items, bowls, shots, traps, shrine and switch and
 * writes them into the content tree. Mesh functions assemble primitives, and each group of
 * primitives is mapped to one atlas cell before it joins the model. AtlasPieces wraps the results
 * as pieces with file and texture names. WriteGameData bakes and encodes the two atlas variants
 * first, then writes the atlas pieces with copies of those pictures, and finally the face pieces
 * and their own pictures. A piece's texture list and variant list run in parallel, and the order
 * of the atlas materials must follow the Cell enum.
 */
#include "tools/content/game_data.h"

#include <cmath>

#include "tools/content/content_tree.h"

namespace content {
namespace gamedata {

namespace {

// Adds one single-material part to a mesh. The callback fills a fresh mesh, so the cell mapping
// touches just the new geometry and leaves the parts already in `into` on their own cells.
template <class F>
void P(Mesh& into, int cell, F build) {
  Mesh m;
  build(m);
  MapToCell(m, cell);
  into.Append(m);
}

// The counterpart of P for animated pieces: the mapped part goes to a bone instead of into a mesh.
// Callers give coordinates in the whole model's space, not relative to the bone; the switch lever,
// for instance, starts at y 4.4, the height its bone was given.
template <class F>
void BoneP(rig::Rig& r, int bone, int cell, F build) {
  Mesh m;
  build(m);
  MapToCell(m, cell);
  r.Attach(bone, std::move(m));
}

// The frame takes the file name up to the first dot, so "bottle.x" gets a frame called "bottle".
// An empty `variant` makes WriteGameData use atlas variant 0 for all of the piece's textures.
Piece Item(const std::string& file, Mesh m, std::vector<std::string> tex, std::vector<int> variant = {}) {
  Piece p;
  p.file = file;
  p.scene = Static(file.substr(0, file.find('.')), std::move(m));
  p.textures = std::move(tex);
  p.variant = std::move(variant);
  return p;
}

// ---- items: about 3 units, standing on y = 0, readable as a black shape ----

Mesh Bottle() {
  // The label's radius of 1.1 is just over the glass's widest 1.05, so it lies outside the bottle.
  // The cork starts at 3.1, 0.1 below the top of the neck, which leaves no gap.
  Mesh m;
  P(m, kGlass, [](Mesh& g) {
    g.AddLathe({0, 0, 0}, {{0, 0}, {0.95f, 0.05f}, {1.05f, 0.6f}, {1.0f, 1.9f}, {0.45f, 2.5f}, {0.3f, 2.9f}, {0.3f, 3.2f}, {0, 3.2f}}, 8);
  });
  P(m, kParchment, [](Mesh& g) { g.AddCylinder({0, 0.8f, 0}, 0.75f, 1.1f, 1.1f, 8); });
  P(m, kWood, [](Mesh& g) { g.AddCylinder({0, 3.1f, 0}, 0.55f, 0.36f, 0.42f, 6); });
  return m;
}

// Gives both "chest.x" (closed) and "treasure.x" (open). The body and its gold bands are shared;
// just the part above the rim at y 1.5 differs.
Mesh Chest(bool open) {
  Mesh m;
  P(m, kWood, [](Mesh& g) { g.AddBevelBox({-1.7f, 0, -1.1f}, {1.7f, 1.5f, 1.1f}, 0.12f); });
  // The bands stand 0.06 proud of the body at front and back (1.16 against 1.1), so the gold does
  // not share a plane with the wood.
  P(m, kGold, [](Mesh& g) {
    for (float x : {-1.2f, 1.2f}) g.AddBevelBox({x - 0.18f, -0.02f, -1.16f}, {x + 0.18f, 1.55f, 1.16f}, 0.05f);
  });
  if (!open) {
    // The lid is a whole tube lying along the rim. Its lower half is buried in the body and the
    // upper half shows as a rounded lid reaching y 2.6.
    P(m, kWood, [](Mesh& g) {
      g.AddTube({-1.7f, 1.5f, 0}, {1.7f, 1.5f, 0}, 1.1f, 1.1f, 8);
    });
    P(m, kGold, [](Mesh& g) { g.AddBevelBox({-0.3f, 1.1f, -1.3f}, {0.3f, 1.75f, -1.05f}, 0.06f); });
  } else {
    // The heap is centred on the rim with a half height of 0.9, so the upper half rises to 2.4 and
    // the rest hides in the box. The gems below are placed by hand to poke out of that surface.
    P(m, kGold, [](Mesh& g) {  // a heap of coins above the rim
      g.AddEllipsoid({0, 1.5f, 0}, {1.5f, 0.9f, 0.95f}, 8, 4);
    });
    P(m, kGem, [](Mesh& g) {
      g.AddEllipsoid({-0.6f, 2.2f, -0.4f}, {0.3f, 0.3f, 0.3f}, 5, 3);
      g.AddEllipsoid({0.7f, 2.0f, -0.5f}, {0.25f, 0.25f, 0.25f}, 5, 3);
    });
    P(m, kHeart, [](Mesh& g) { g.AddEllipsoid({0.1f, 2.35f, 0.1f}, {0.3f, 0.3f, 0.3f}, 5, 3); });
    P(m, kWood, [](Mesh& g) { g.AddBevelBox({-1.7f, 1.4f, 1.0f}, {1.7f, 3.4f, 1.35f}, 0.1f); });  // lid thrown back
  }
  return m;
}

Mesh GoldBars() {
  Mesh m;
  P(m, kGold, [](Mesh& g) {
    // Takes the middle of the bar's underside; a bar is 1.8 wide, 0.7 high and 0.9 deep. The two
    // lower bars at x -1 and 1 leave a gap of 0.2, which the last bar fills, 0.05 nearer the
    // camera so that the front faces do not coincide.
    auto bar = [&](float x, float y, float z) { g.AddBevelBox({x - 0.9f, y, z - 0.45f}, {x + 0.9f, y + 0.7f, z + 0.45f}, 0.18f); };
    bar(-1.0f, 0, 0);
    bar(1.0f, 0, 0);
    bar(0, 0.7f, 0);
    bar(0, 0, -0.05f);
  });
  return m;
}

Mesh Heart() {
  Mesh m;
  // Two lobes overlap around x 0, and a lathed cone forms the point below. The cone closes at y
  // 2.45, inside the lobes, so its top does not show.
  P(m, kHeart, [](Mesh& g) {
    g.AddEllipsoid({-0.75f, 2.5f, 0}, {1.0f, 0.95f, 0.7f}, 8, 4);
    g.AddEllipsoid({0.75f, 2.5f, 0}, {1.0f, 0.95f, 0.7f}, 8, 4);
    g.AddLathe({0, 0.15f, 0}, {{0.0f, 0}, {1.25f, 1.6f}, {1.2f, 2.1f}, {0, 2.3f}}, 8);
  });
  return m;
}

Mesh CoinJar() {
  Mesh m;
  P(m, kStone, [](Mesh& g) {
    g.AddLathe({0, 0, 0}, {{0, 0}, {0.8f, 0}, {1.3f, 0.9f}, {1.2f, 2.0f}, {0.75f, 2.5f}, {0.85f, 2.75f}, {0, 2.75f}}, 8);
  });
  P(m, kGold, [](Mesh& g) {
    // Coins are 0.18 thick but rise by 0.1 per step, so they overlap like a slipped stack. The
    // first starts at 2.75, level with the jar's mouth.
    for (int i = 0; i < 3; ++i) g.AddCylinder({-0.35f + 0.35f * i, 2.75f + 0.1f * i, 0.1f * i}, 0.18f, 0.45f, 0.45f, 7);
  });
  return m;
}

Mesh Bullets() {
  Mesh m;
  // Three rounds at x -0.9, 0 and 0.9. The lambdas capture `x` by reference, which is fine because
  // P calls them before the loop moves on. The tip starts at radius 0.34 on a case of 0.36,
  // leaving a small visible step.
  for (int i = 0; i < 3; ++i) {
    float x = -0.9f + 0.9f * i;
    P(m, kGold, [&](Mesh& g) { g.AddCylinder({x, 0, 0}, 2.0f, 0.36f, 0.36f, 7); });
    P(m, kSteel, [&](Mesh& g) { g.AddLathe({x, 2.0f, 0}, {{0.34f, 0}, {0.3f, 0.5f}, {0.12f, 0.95f}, {0, 1.0f}}, 7); });
  }
  return m;
}

Mesh BulletBox() {
  Mesh m;
  P(m, kIron, [](Mesh& g) { g.AddBevelBox({-1.5f, 0, -1.0f}, {1.5f, 2.0f, 1.0f}, 0.12f); });
  // A lid 0.05 larger than the box all round, and a bullet emblem on the front. The emblem's axis
  // lies at z -1.05, near the box front at -1.0, so about half of each tube stands out as relief.
  P(m, kGold, [](Mesh& g) {
    g.AddBevelBox({-1.55f, 1.6f, -1.05f}, {1.55f, 2.05f, 1.05f}, 0.08f);
    g.AddTube({-0.8f, 1.0f, -1.05f}, {0.5f, 1.0f, -1.05f}, 0.22f, 0.22f, 6);
    g.AddTube({0.5f, 1.0f, -1.05f}, {0.9f, 1.0f, -1.05f}, 0.22f, 0.02f, 6);
  });
  return m;
}

Mesh Coin() {
  Mesh m;
  P(m, kGold, [](Mesh& g) {
    // The disc stands upright with its axis along z, facing the camera; the smaller boss is on the
    // -z side alone. With the centre at 1.6 and a radius of 1.4 the coin hovers 0.2 above the
    // floor.
    g.AddTube({0, 1.6f, 0.15f}, {0, 1.6f, -0.15f}, 1.4f, 1.4f, 12);
    g.AddTube({0, 1.6f, -0.15f}, {0, 1.6f, -0.3f}, 0.8f, 0.65f, 8);
  });
  return m;
}

Mesh Diamond() {
  Mesh m;
  P(m, kGem, [](Mesh& g) { g.AddLathe({0, 0.2f, 0}, {{0, 0}, {1.4f, 1.7f}, {1.1f, 2.3f}, {0.6f, 2.6f}, {0, 2.6f}}, 8); });
  return m;
}

Mesh Key() {
  Mesh m;
  P(m, kGold, [](Mesh& g) {
    // Eight straight tubes joined end to end. The last one ends at 2 * pi, where the first began,
    // so the ring closes. Its lowest point, 2.8 - 0.75 = 2.05, is where the shaft begins.
    for (int k = 0; k < 8; ++k) {  // the bow, a ring in the picture plane
      float a0 = 2 * kPi * k / 8, a1 = 2 * kPi * (k + 1) / 8;
      g.AddTube({0.75f * std::cos(a0), 2.8f + 0.75f * std::sin(a0), 0}, {0.75f * std::cos(a1), 2.8f + 0.75f * std::sin(a1), 0},
                0.2f, 0.2f, 5);
    }
    g.AddTube({0, 2.05f, 0}, {0, 0.2f, 0}, 0.2f, 0.2f, 6);
    g.AddBevelBox({0.1f, 0.2f, -0.12f}, {0.85f, 0.55f, 0.12f}, 0.04f);
    g.AddBevelBox({0.1f, 0.8f, -0.12f}, {0.65f, 1.1f, 0.12f}, 0.04f);
  });
  return m;
}

Mesh Scroll() {
  Mesh m;
  P(m, kParchment, [](Mesh& g) {
    g.AddTube({-1.6f, 0.7f, 0}, {1.6f, 0.7f, 0}, 0.6f, 0.6f, 8);
    g.AddBevelBox({-1.5f, 0.0f, -1.6f}, {1.5f, 0.08f, 0.0f}, 0.02f);  // the unrolled sheet
  });
  P(m, kWood, [](Mesh& g) {
    g.AddTube({-2.0f, 0.7f, 0}, {-1.6f, 0.7f, 0}, 0.3f, 0.3f, 6);
    g.AddTube({1.6f, 0.7f, 0}, {2.0f, 0.7f, 0}, 0.3f, 0.3f, 6);
  });
  // The seal is a band of radius 0.68 around the roll of 0.6, so it shows from all sides.
  P(m, kHeart, [](Mesh& g) { g.AddTube({-0.2f, 0.7f, 0}, {0.2f, 0.7f, 0}, 0.68f, 0.68f, 8); });
  return m;
}

Mesh RocketItem() {
  Mesh m;
  P(m, kSteel, [](Mesh& g) { g.AddCylinder({0, 0.5f, 0}, 2.2f, 0.5f, 0.5f, 8); });
  P(m, kHeart, [](Mesh& g) { g.AddLathe({0, 2.7f, 0}, {{0.5f, 0}, {0.35f, 0.6f}, {0, 1.0f}}, 8); });
  P(m, kIron, [](Mesh& g) {
    for (int k = 0; k < 3; ++k) {
      // Three fins 120 degrees apart. The normal {-d.z, 0, d.x} is `d` turned by a right angle in
      // the floor plane: for k = 0, d is (1, 0, 0) and the normal (0, 0, 1). The fins are
      // two-sided because they have no thickness.
      float a = 2 * kPi * k / 3;
      Vec3 d{std::cos(a), 0, std::sin(a)};
      g.AddTwoSided({d * 0.45f, d * 1.2f, d * 0.45f + Vec3{0, 1.4f, 0}}, {-d.z, 0, d.x});
    }
  });
  P(m, kFlame, [](Mesh& g) { g.AddLathe({0, 0.0f, 0}, {{0.0f, 0}, {0.35f, 0.5f}, {0.0f, 0.5f}}, 6); });
  return m;
}

// The rifle on the rifle's own texture (metal cell 0, wood cell 1), lying tilted.
Mesh RiflePickup() {
  // Metal and wood are gathered in separate meshes because each goes to its own cell of the
  // rifle's texture. Cells 0 and 1 are plain numbers here, not the atlas's kGold and kSteel.
  Mesh m;
  Mat4 tilt = Mat4::RotationZ(-1.35f) * Mat4::Translation({0, 1.4f, 0});
  Mesh metal, wood;
  // Chunkier than the one in the hero's hands, so it reads at pickup size.
  metal.AddTube({0, 0, 0}, {0, -4.0f, 0}, 0.3f, 0.26f, 6);
  metal.AddBevelBox({-0.32f, -0.7f, -0.45f}, {0.32f, 0.4f, 0.2f}, 0.08f);
  wood.AddBevelBox({-0.35f, 0.3f, -0.55f}, {0.35f, 2.1f, 0.45f}, 0.12f);
  wood.AddBevelBox({-0.32f, -2.4f, -0.4f}, {0.32f, -0.7f, 0.2f}, 0.08f);
  MapToCell(metal, 0);
  MapToCell(wood, 1);
  // A little smaller than in the hero's hands, so it fits its cell while it spins.
  m.Append(metal, Mat4::Scaling({0.66f, 0.66f, 0.66f}) * tilt);
  m.Append(wood, Mat4::Scaling({0.66f, 0.66f, 0.66f}) * tilt);
  // Measured after both parts are in, so the shift holds for the tilted, scaled whole. It centres
  // the rifle on x 0 and puts its lowest point at 0.1: a lowest point of -0.5 would be raised by
  // 0.6. Depth is left as it is.
  Box3 b = m.Bounds();
  m.Transform(Mat4::Translation({-(b.lo.x + b.hi.x) * 0.5f, -b.lo.y + 0.1f, 0}));
  return m;
}

// ---- fire bowls: the flame point is the bowl's rim ----

Mesh FireBowl(float rim) {
  // `rim` is the height of the bowl's edge, and everything else hangs from it. The bowl's profile
  // starts at rim - 1.1 and its edge lies 1.1 higher, exactly at `rim`, so a changed profile must
  // keep that sum or the flame point moves away from the edge.
  Mesh m;
  P(m, kIron, [&](Mesh& g) {
    // Tall bowls stand on a turned column, low ones on three legs. The column's profile needs rim
    // - 1.2 to lie above its foot at 0.6: for 3.2 the shaft ends at 2.0, while 1.6 would give 0.4
    // and fold the profile back on itself.
    if (rim > 2) {
      g.AddLathe({0, 0, 0}, {{1.4f, 0}, {1.2f, 0.35f}, {0.35f, 0.6f}, {0.3f, rim - 1.2f}, {0.6f, rim - 0.9f}, {0, rim - 0.9f}}, 8);
    } else {
      for (int k = 0; k < 3; ++k) {
        float a = 2 * kPi * k / 3 + 0.5f;
        g.AddTube({1.4f * std::cos(a), 0.2f, 1.4f * std::sin(a)}, {0.9f * std::cos(a), rim - 0.9f, 0.9f * std::sin(a)}, 0.16f, 0.16f, 4);
      }
    }
  });
  P(m, kGold, [&](Mesh& g) {
    g.AddLathe({0, rim - 1.1f, 0}, {{0, 0}, {1.0f, 0.1f}, {1.75f, 0.8f}, {2.0f, 1.1f}, {1.7f, 1.1f}, {0, 1.0f}}, 10);
  });
  P(m, kFlame, [&](Mesh& g) { g.AddEllipsoid({0, rim, 0}, {1.6f, 0.35f, 1.6f}, 8, 3); });  // glowing coals
  return m;
}

// ---- shots ----

Mesh Bullet() {  // points -x, 0.34 long
  Mesh m;
  P(m, kGold, [](Mesh& g) { g.AddTube({0.17f, 0, 0}, {-0.04f, 0, 0}, 0.065f, 0.065f, 6); });
  P(m, kSteel, [](Mesh& g) { g.AddTube({-0.04f, 0, 0}, {-0.17f, 0, 0}, 0.065f, 0.01f, 6); });
  return m;
}

Mesh Rocket() {  // points -z, 3 long, centred
  Mesh m;
  P(m, kSteel, [](Mesh& g) { g.AddTube({0, 0, 1.3f}, {0, 0, -0.8f}, 0.35f, 0.35f, 8); });
  P(m, kHeart, [](Mesh& g) { g.AddTube({0, 0, -0.8f}, {0, 0, -1.5f}, 0.35f, 0.02f, 8); });
  P(m, kIron, [](Mesh& g) {
    for (int k = 0; k < 4; ++k) {
      // Four fins at right angles around the z axis, at the tail end from z 0.7 to 1.5. The normal
      // is `d` turned by 90 degrees in the xy plane.
      float a = kPi * 0.5f * k;
      Vec3 d{std::cos(a), std::sin(a), 0};
      g.AddTwoSided({d * 0.3f + Vec3{0, 0, 1.5f}, d * 0.85f + Vec3{0, 0, 1.5f}, d * 0.3f + Vec3{0, 0, 0.7f}}, {-d.y, d.x, 0});
    }
  });
  P(m, kFlame, [](Mesh& g) { g.AddTube({0, 0, 1.3f}, {0, 0, 1.5f}, 0.25f, 0.25f, 6); });
  return m;
}

Mesh Ball(int cell, float r, uint32_t seed) {  // a lumpy glowing ball centred at the origin
  // `d` has length 1, so the lumps are centred 0.7 r from the middle and reach 1.15 r: a radius of
  // 0.75 gives a ball of about 0.86. Allow for that when sizing a shot. The directions are drawn
  // from `seed`, so another seed gives another shape.
  Mesh m;
  P(m, cell, [&](Mesh& g) {
    g.AddEllipsoid({0, 0, 0}, {r, r, r}, 8, 5);
    for (int k = 0; k < 4; ++k) {
      float a = 2 * kPi * Hash01(seed, uint32_t(k)), b = kPi * (Hash01(seed, uint32_t(k), 1) - 0.5f);
      Vec3 d{std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
      g.AddEllipsoid(d * (r * 0.7f), {r * 0.45f, r * 0.45f, r * 0.45f}, 5, 3);
    }
  });
  return m;
}

// ---- traps on the atlas: hazards in rust red and sulphur yellow ----

Mesh Cobra() {
  Mesh m;
  P(m, kSulphur, [](Mesh& g) {
    // Three stacked coils, each 0.4 narrower than the one below. They are 0.5 high but rise by
    // 0.45, so neighbours overlap by 0.05. The dark rings further down use the same steps and must
    // change with them.
    for (int i = 0; i < 3; ++i) g.AddCylinder({0, 0.45f * i, 0.4f}, 0.5f, 2.0f - 0.4f * i, 1.8f - 0.4f * i, 10);
    g.AddTube({0, 1.3f, 0.3f}, {0, 2.9f, -0.2f}, 0.5f, 0.42f, 7);
    g.AddEllipsoid({0, 3.6f, -0.55f}, {0.55f, 0.42f, 0.75f}, 7, 4);
  });
  P(m, kDark, [](Mesh& g) {
    for (int i = 0; i < 3; ++i) g.AddCylinder({0, 0.45f * i + 0.42f, 0.4f}, 0.1f, 1.95f - 0.4f * i, 1.85f - 0.4f * i, 10);
    for (int s : {-1, 1})
      g.AddTwoSided({{0, 3.4f, 0.1f}, {s * 1.3f, 2.8f, 0.1f}, {s * 0.9f, 2.0f, 0.1f}, {0, 2.4f, 0.1f}}, {0, 0, -1});
  });
  P(m, kRust, [](Mesh& g) { g.AddBevelBox({-0.35f, 3.45f, -1.35f}, {0.35f, 3.6f, -0.9f}, 0.03f); });
  P(m, kFlame, [](Mesh& g) {
    for (int s : {-1, 1}) g.AddEllipsoid({s * 0.3f, 3.8f, -0.95f}, {0.1f, 0.1f, 0.08f}, 4, 2);
  });
  return m;
}

// A stone pillar with two snake heads: mouths at 0.2 and 0.6 cell.
Mesh TwinSnake() {
  Mesh m;
  P(m, kStone, [](Mesh& g) { g.AddBevelBox({-1.4f, 0, -0.6f}, {1.4f, 6.6f, 1.6f}, 0.3f); });
  // With a cell of 8 units these are 0.2 * 8 = 1.6 and 0.6 * 8 = 4.8, the mouth heights. All parts
  // of a head are offsets from `y`, so a head moves as a whole.
  for (float y : {1.6f, 4.8f}) {
    P(m, kSulphur, [&](Mesh& g) {
      g.AddTube({0, y + 0.2f, 0}, {0, y + 0.1f, -1.3f}, 0.55f, 0.45f, 7);
      g.AddEllipsoid({0, y + 0.15f, -1.5f}, {0.55f, 0.4f, 0.7f}, 7, 3);
    });
    P(m, kRust, [&](Mesh& g) { g.AddBevelBox({-0.35f, y - 0.1f, -2.3f}, {0.35f, y + 0.05f, -1.6f}, 0.03f); });
    P(m, kFlame, [&](Mesh& g) {
      for (int s : {-1, 1}) g.AddEllipsoid({s * 0.3f, y + 0.45f, -1.8f}, {0.1f, 0.1f, 0.08f}, 4, 2);
    });
  }
  return m;
}

// A dragon's head out of the back wall, jaws open toward the camera at 0.45 cell.
Mesh Dragon() {
  Mesh m;
  // The jaws leave a gap from 3.2 to 3.75, which holds the mouth height 0.45 * 8 = 3.6 and the
  // glow added at the end. Moving a jaw means moving the teeth and the glow too.
  P(m, kRust, [](Mesh& g) {
    g.AddTube({0, 3.4f, 3.5f}, {0, 3.9f, 0.5f}, 1.7f, 1.3f, 8);             // neck out of the wall
    g.AddEllipsoid({0, 4.3f, -0.2f}, {1.4f, 1.2f, 1.5f}, 8, 4);            // skull
    g.AddBevelBox({-0.9f, 3.75f, -2.9f}, {0.9f, 4.5f, -0.6f}, 0.2f);        // upper jaw
    g.AddBevelBox({-0.8f, 2.5f, -2.6f}, {0.8f, 3.2f, -0.6f}, 0.2f);         // lower jaw
  });
  P(m, kSulphur, [](Mesh& g) {
    for (int s : {-1, 1}) {
      g.AddTube({s * 0.8f, 5.2f, 0.2f}, {s * 1.8f, 7.0f, 1.6f}, 0.35f, 0.03f, 5);
      g.AddEllipsoid({s * 0.75f, 4.8f, -0.9f}, {0.25f, 0.2f, 0.2f}, 5, 3);
    }
  });
  P(m, kBone, [](Mesh& g) {
    for (int k = 0; k < 3; ++k)
      for (int s : {-1, 1}) g.AddTube({s * (0.2f + 0.25f * k), 3.8f, -2.6f + 0.6f * k}, {s * (0.2f + 0.25f * k), 3.35f, -2.6f + 0.6f * k}, 0.1f, 0.01f, 3);
  });
  P(m, kFlame, [](Mesh& g) { g.AddEllipsoid({0, 3.55f, -1.6f}, {0.6f, 0.25f, 0.8f}, 6, 3); });
  return m;
}

// The challenge roller across a lane: a spiked drum along x resting on the floor.
Mesh Roller() {
  Mesh m;
  P(m, kIron, [](Mesh& g) { g.AddTube({-4, 3.0f, 0}, {4, 3.0f, 0}, 2.4f, 2.4f, 10); });
  P(m, kSulphur, [](Mesh& g) {
    for (float x : {-3.6f, 0.0f, 3.6f}) g.AddTube({x - 0.3f, 3.0f, 0}, {x + 0.3f, 3.0f, 0}, 2.55f, 2.55f, 10);
  });
  P(m, kRust, [](Mesh& g) {
    for (int k = 0; k < 8; ++k)
      for (float x : {-1.8f, 1.8f}) {
        // The row at positive x is turned by half a step, 22.5 degrees, so the two rows of spikes
        // alternate. Spikes reach 3.0 from an axis at height 3.0; in the left row the one for k =
        // 6 points straight down and just touches y 0.
        float a = 2 * kPi * (k + (x > 0 ? 0.5f : 0.0f)) / 8;
        Vec3 d{0, std::sin(a), std::cos(a)};
        g.AddTube(Vec3{x, 3.0f, 0} + d * 2.3f, Vec3{x, 3.0f, 0} + d * 3.0f, 0.3f, 0.02f, 4);
      }
  });
  return m;
}

// The level-up shrine: an arch of one cell and the sphere that floats in it.
Mesh ShrineArch() {
  Mesh m;
  P(m, kStone, [](Mesh& g) {
    // `x` is the left edge of a post 1.2 wide, so -3.3 and 2.1 give posts that mirror each other,
    // from -3.3 to -2.1 and from 2.1 to 3.3. The jade inlays at -2.7 and 2.7 sit on their middles.
    for (float x : {-3.3f, 2.1f}) g.AddBevelBox({x, 0, -1.0f}, {x + 1.2f, 7.0f, 1.0f}, 0.2f);
    g.AddBevelBox({-4.0f, 7.0f, -1.2f}, {4.0f, 8.0f, 1.2f}, 0.25f);
    g.AddBevelBox({-3.6f, 0, -1.2f}, {-1.9f, 0.6f, 1.2f}, 0.12f);
    g.AddBevelBox({1.9f, 0, -1.2f}, {3.6f, 0.6f, 1.2f}, 0.12f);
  });
  P(m, kGold, [](Mesh& g) {
    g.AddBevelBox({-4.1f, 7.8f, -1.3f}, {4.1f, 8.1f, 1.3f}, 0.08f);
    g.AddLathe({0, 8.1f, 0}, {{0.8f, 0}, {0.5f, 0.5f}, {0, 0.9f}}, 6);
  });
  P(m, kJade, [](Mesh& g) {
    for (float x : {-2.7f, 2.7f})
      for (int k = 0; k < 3; ++k) g.AddBevelBox({x - 0.3f, 1.5f + 1.7f * k, -1.15f}, {x + 0.3f, 2.4f + 1.7f * k, -0.9f}, 0.06f);
  });
  return m;
}

Mesh ShrineSphere() {
  Mesh m;
  // Modelled at its floating height, y 5, in the same coordinates as the arch, whose opening ends
  // at 7. The gold ring is again a closed chain of tubes, here in the horizontal plane.
  P(m, kGem, [](Mesh& g) { g.AddEllipsoid({0, 5, 0}, {1.6f, 1.6f, 1.6f}, 12, 7); });
  P(m, kGold, [](Mesh& g) {
    for (int k = 0; k < 10; ++k) {
      float a0 = 2 * kPi * k / 10, a1 = 2 * kPi * (k + 1) / 10;
      g.AddTube({2.1f * std::cos(a0), 5, 2.1f * std::sin(a0)}, {2.1f * std::cos(a1), 5, 2.1f * std::sin(a1)}, 0.12f, 0.12f, 4);
    }
  });
  return m;
}

// The wall switch: a plate on the wall behind the hero and a lever he pulls down
// (frame 0 up, 100 pulled).
Piece Switch() {
  // Two bones: the root carries the plate and its fittings, the lever hangs below it. Only the
  // lever's rotation is animated, so the plate stays still.
  rig::Rig r;
  int root = r.Add("Schalter", -1, {0, 0, 0});
  int lever = r.Add("Hebel", root, {0, 4.4f, 2.4f});
  BoneP(r, root, kStone, [](Mesh& g) { g.AddBevelBox({-1.4f, 2.8f, 2.6f}, {1.4f, 6.0f, 3.2f}, 0.2f); });
  BoneP(r, root, kIron, [](Mesh& g) {
    g.AddBevelBox({-0.5f, 3.9f, 2.2f}, {0.5f, 4.9f, 2.65f}, 0.1f);
    g.AddBevelBox({-0.9f, 5.3f, 2.45f}, {0.9f, 5.7f, 2.6f}, 0.05f);
  });
  BoneP(r, lever, kIron, [](Mesh& g) { g.AddTube({0, 4.4f, 2.4f}, {0, 6.3f, 2.4f}, 0.13f, 0.13f, 5); });
  BoneP(r, lever, kHeart, [](Mesh& g) { g.AddEllipsoid({0, 6.4f, 2.4f}, {0.3f, 0.3f, 0.3f}, 6, 3); });
  BoneP(r, root, kFlame, [](Mesh& g) { g.AddBevelBox({-0.7f, 5.35f, 2.35f}, {0.7f, 5.65f, 2.45f}, 0.03f); });
  // Makes a pose with an entry for each bone and sets just the lever's angle. The segment below
  // feeds it -0.5 at t = 0 and -2.6 at t = 1, roughly 29 to 149 degrees, so the knob goes from
  // above the pivot to below it.
  auto pose = [&](float a) {
    rig::Pose p(r.bones.size());
    p[size_t(lever)].rot = {a, 0, 0};
    return p;
  };
  rig::Timeline tl;
  tl.Segment(0, 100, 4, [&](float t) { return pose(-0.5f - 2.1f * t); });
  Piece pc;
  pc.file = "schalter.x";
  pc.scene = rig::BuildFile(r, tl.Keys());
  pc.textures = {"schalter.jpg"};
  return pc;
}

Mesh Rune() {
  Mesh m;
  P(m, kStone, [](Mesh& g) {
    g.AddLathe({0, 0, 0}, {{1.3f, 0}, {1.35f, 2.6f}, {0.9f, 3.4f}, {0, 3.6f}}, 6);
  });
  P(m, kJade, [](Mesh& g) {
    g.AddBevelBox({-0.15f, 0.8f, -1.45f}, {0.15f, 2.9f, -1.1f}, 0.05f);
    g.AddTube({-0.7f, 2.6f, -1.3f}, {0, 2.0f, -1.3f}, 0.14f, 0.14f, 4);
    g.AddTube({0.7f, 1.6f, -1.3f}, {0, 1.0f, -1.3f}, 0.14f, 0.14f, 4);
  });
  return m;
}

}  // namespace

// The materials stand in the order of the Cell enum, since a cell number is also the index into
// `mats`: the first entry is kGold, the last kJade. A new cell has to be inserted at the same
// place in both.
TextureSet Atlas(int variant) {
  std::vector<Material> mats = {
      {{236, 184, 52}, Pattern::Metal, 0.95f},  {{176, 182, 192}, Pattern::Metal, 0.9f},
      {{232, 40, 52}, Pattern::Flame, 0.8f},    {{132, 88, 50}, Pattern::Wood, 0.2f},
      {{112, 72, 42}, Pattern::Leather, 0.3f},  {{230, 212, 168}, Pattern::Cloth, 0.1f},
      {{90, 220, 100}, Pattern::Flame, 0.9f},   {{150, 240, 255}, Pattern::Flame, 1.0f},
      {{178, 58, 30}, Pattern::Metal, 0.6f},    {{236, 200, 40}, Pattern::Leather, 0.5f},
      {{72, 74, 80}, Pattern::Metal, 0.7f},     {{226, 214, 182}, Pattern::Stone, 0.3f},
      {{150, 140, 122}, Pattern::Stone, 0.1f},  {{255, 176, 60}, Pattern::Flame, 1.0f},
      {{28, 24, 22}, Pattern::Plain, 0.1f},     {{70, 200, 150}, Pattern::Flame, 0.7f}};
  // Just the colours are replaced; pattern and the last value of each material stay, so both
  // variants share one layout and a model can take either picture without new texture coordinates.
  if (variant == 1) {
    mats[kGlass].colour = {80, 140, 250};
    mats[kGold].colour = {250, 150, 70};
    mats[kFlame].colour = {170, 110, 255};
    mats[kJade].colour = {190, 120, 255};
  }
  return BakeAtlas(mats, 700 + uint32_t(variant));
}

void FaceUV(Mesh& m, const Vec3& origin, float size) { m.SetUV({{0, 0, 1, 1}, origin, size}); }

// Wraps a still mesh as a scene with one parentless frame at the identity, so the mesh's own
// coordinates are the model's coordinates.
XScene Static(const std::string& frame, Mesh mesh) {
  XScene sc;
  int f = sc.AddFrame(frame, Mat4::Identity(), -1);
  sc.frames[size_t(f)].mesh = std::move(mesh);
  return sc;
}

// Where a piece has several textures, the last list gives the variant for the texture at the same
// position: "gold1.jpg" gets variant 0 and "golden.jpg" variant 1. A piece with an empty texture
// list gets its model written but no picture.
std::vector<Piece> AtlasPieces() {
  std::vector<Piece> v;
  v.push_back(Item("bottle.x", Bottle(), {"bottle-skull.png", "bottle-shield.png"}, {0, 1}));
  v.push_back(Item("chest.x", Chest(false), {"chest.jpg"}));
  v.push_back(Item("gold1.x", GoldBars(), {"gold1.jpg", "golden.jpg"}, {0, 1}));
  v.push_back(Item("itemheart.x", Heart(), {"itemheart.png"}));
  v.push_back(Item("treasure.x", Chest(true), {"treasure.png"}));
  v.push_back(Item("coinjar.x", CoinJar(), {"coinjar.png"}));
  v.push_back(Item("3bullets.x", Bullets(), {"3bullets.png"}));
  v.push_back(Item("bulletbox.x", BulletBox(), {"bulletbox.png"}));
  v.push_back(Item("muenze1.x", Coin(), {"muenze1.png"}));
  v.push_back(Item("diamant.x", Diamond(), {"diamant.png"}));
  v.push_back(Item("key.x", Key(), {"key.png"}));
  v.push_back(Item("map.x", Scroll(), {"map.png"}));
  v.push_back(Item("rakete.x", RocketItem(), {"rakete.png"}));
  v.push_back(Item("rune.x", Rune(), {"rune.png"}));
  {
    Piece p = Item("gewehritem.x", RiflePickup(), {});  // on the hero's rifle texture
    v.push_back(std::move(p));
  }
  v.push_back(Item("feuerschale001.x", FireBowl(3.2f), {"feuerschale001.png"}));
  v.push_back(Item("feuerschale002.x", FireBowl(1.6f), {"feuerschale002.png"}));
  v.push_back(Item("bullet.x", Bullet(), {"bullet.png"}));
  v.push_back(Item("geschossrakete.x", Rocket(), {}));  // shares "rakete.png"
  v.push_back(Item("bacidball.x", Ball(kSulphur, 0.75f, 31), {"bacidball.png"}));
  v.push_back(Item("blavarock.x", Ball(kFlame, 0.7f, 37), {"blavarock.png", "magicsphere.png"}, {0, 1}));
  v.push_back(Item("cobra.x", Cobra(), {"cobra.png"}));
  v.push_back(Item("twinsnake.x", TwinSnake(), {"twinsnake.png"}));
  v.push_back(Item("dragon.x", Dragon(), {"dragon.png"}));
  v.push_back(Item("walze.x", Roller(), {"walze.png"}));
  v.push_back(Item("upgradebogen.x", ShrineArch(), {"upgradebogen.png"}));
  v.push_back(Item("levelup.x", ShrineSphere(), {"levelup.png"}));
  v.push_back(Switch());
  for (Piece& p : GateAtlasPieces()) v.push_back(std::move(p));
  return v;
}

}  // namespace gamedata

void WriteGameData(ContentTree& tree) {
  using namespace gamedata;
  // The atlas is written under many names: encode each picture once.
  struct Encoded {
    std::vector<uint8_t> diffuse, bump, mask;
  };
  // A picture that cannot be encoded is reported to the tree, yet the function still returns and
  // writing goes on. Without `maps` the bump and mask buffers stay empty, so `write` must be given
  // the same flag.
  auto encode = [&](const TextureSet& t, bool maps) {
    Encoded e;
    if (!platform::EncodePNG(t.diffuse, e.diffuse) ||
        (maps && (!platform::EncodePNG(t.bump, e.bump) || !platform::EncodePNG(t.mask, e.mask))))
      tree.Fail("cannot encode a game data texture");
    return e;
  };
  // Swaps the requested extension for ".png": "chest.jpg" becomes "Data\chest.png", with
  // "chest-bump.png" and "chest-mask.png" beside it when `maps` is set.
  auto write = [&](const std::string& requested, const Encoded& e, bool maps, const char* maskSuffix) {
    std::string stem = requested.substr(0, requested.rfind('.'));
    tree.WriteBytes("Data\\" + stem + ".png", e.diffuse);
    if (maps) {
      tree.WriteBytes("Data\\" + stem + "-bump.png", e.bump);
      tree.WriteBytes("Data\\" + stem + maskSuffix + ".png", e.mask);
    }
  };
  const Encoded atlas[2] = {encode(Atlas(0), true), encode(Atlas(1), true)};
  for (const Piece& p : AtlasPieces()) {
    tree.WriteX("Data\\" + p.file, p.scene);
    // The bowls' specular maps are asked for as "-MASK".
    const char* maskSuffix = p.file.rfind("feuerschale", 0) == 0 ? "-MASK" : "-mask";
    // A texture without an entry in `variant` falls back to atlas 0. The entries index a
    // two-element array directly, so they must be 0 or 1.
    for (size_t i = 0; i < p.textures.size(); ++i)
      write(p.textures[i], atlas[i < p.variant.size() ? p.variant[i] : 0], true, maskSuffix);
  }
  // Face pieces come without texture names; their pictures are a separate list, because several
  // pictures can serve one model and one picture several models.
  for (const Piece& p : FacePieces()) tree.WriteX("Data\\" + p.file, p.scene);
  for (const FaceTexture& t : FaceTextures()) write(t.name, encode(t.set, t.maps), t.maps, "-mask");
}

}  // namespace content
