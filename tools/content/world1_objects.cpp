/*
 * Builds decoration and front objects as meshes in tile coordinates: y runs from 0 at the floor to
 * 8 at the top, and the camera is on the -z side. A switch on the object number assembles the
 * shape from boxes, lathes, tubes and leaves, with P giving a part its material cell. The finished
 * mesh leaves as an XScene through Static, or through Swaying for decoration 18 and front object
 * 1. The texture functions bake their atlas from ObjectMaterials, so the cell numbers on the
 * geometry must match that list. Variation comes from fixed hash seeds, so a rebuild repeats the
 * same shapes.
 */
#include "tools/content/world1_objects.h"

#include <cmath>

#include "tools/content/material_atlas.h"
#include "tools/content/world1_textures.h"

namespace content {

using namespace world1;

namespace {

// Runs build on an empty scratch mesh, maps that mesh to one material cell and only then appends
// it. Mapping the target directly would also remap the parts already in it, which belong to other
// cells. The callback runs before P returns, so lambdas may capture loop variables by reference.
template <class F>
void P(Mesh& into, int cell, F build) {
  Mesh m;
  build(m);
  MapToCell(m, cell);
  into.Append(m);
}

// A leaf or frond seen from both sides (the game culls back faces).
void Leaf(Mesh& m, const Vec3& base, const Vec3& tip, const Vec3& side, float width) {
  // The leaf is a diamond, widest halfway along. With a unit side vector its full width is twice
  // the width argument. The side must not be parallel to the line from base to tip, or the cross
  // product has no direction to normalize.
  Vec3 mid = (base + tip) * 0.5f;
  Vec3 l = mid - side * width, r = mid + side * width;
  Vec3 n = Normalize(Cross(tip - base, side));
  m.AddPolygon({base, l, tip, r}, n);
  // The back swaps l and r to reverse the winding and negates the normal to match, so culling
  // keeps one of the two faces from either side.
  m.AddPolygon({base, r, tip, l}, -n);
}

XScene Static(const std::string& name, Mesh mesh) {
  XScene sc;
  int f = sc.AddFrame(name, Mat4::Identity(), -1);
  sc.frames[size_t(f)].mesh = std::move(mesh);
  return sc;
}

// A mesh swaying about a pivot: one frame with a looping animation of `frames` frames.
XScene Swaying(const std::string& name, Mesh mesh, const Vec3& pivot, float amp, uint32_t frames) {
  // The mesh hangs in a child frame, and the animation drives that child while the root stays at
  // identity.
  XScene sc;
  int root = sc.AddFrame(name, Mat4::Identity(), -1);
  (void)root;
  // Moving the pivot to the origin first makes the rotations below turn about it; the frame's own
  // translation puts the mesh back in place.
  mesh.Transform(Mat4::Translation(-pivot));
  int f = sc.AddFrame(name + "Sway", Mat4::Translation(pivot), 0);
  sc.frames[size_t(f)].mesh = std::move(mesh);
  XAnimSet set;
  set.name = "NoName";
  XAnimation a;
  // This has to equal the child frame's name above, since the name is what ties the keys to the
  // frame.
  a.frameName = name + "Sway";
  // Nine keys cover one full sine period, so the first and last poses agree and the loop closes
  // without a jump. With 320 frames the keys fall at 0, 40, 80 and so on to 320; a count not
  // divisible by 8 would be rounded down to uneven steps.
  for (uint32_t k = 0; k <= 8; ++k) {
    float t = float(k) / 8.0f;
    float ang = amp * std::sin(2 * kPi * t);
    // A key holds the whole frame matrix, so it repeats the pivot translation after the rotations.
    // The smaller X rotation follows the same angle and tilts the sway out of a single plane. With
    // amp 0.12 the swing peaks at 0.12 radians, about 7 degrees, at keys 2 and 6.
    a.keys.push_back({frames * k / 8, Mat4::RotationZ(ang) * Mat4::RotationX(0.4f * ang) * Mat4::Translation(pivot)});
  }
  set.anims.push_back(std::move(a));
  sc.sets.push_back(std::move(set));
  return sc;
}

// The w argument is half the width, and the top ends at y = h. Callers start the next part at
// about that height, as the urn does at 0.6.
Mesh Plinth(float w, float h) {
  Mesh m;
  P(m, kLimeDark, [&](Mesh& p) { p.AddBevelBox({-w, 0, -w}, {w, h, w}, 0.15f); });
  return m;
}

Mesh Fern(float height, int fronds, uint32_t seed) {
  Mesh m;
  P(m, kLeaf, [&](Mesh& p) {
    for (int i = 0; i < fronds; ++i) {
      // The jitter adds at most half a spacing, so fronds stay in order around the circle. With 9
      // fronds the spacing is 40 degrees and the shift up to 20.
      float a = 2 * kPi * (i + Hash01(seed, uint32_t(i)) * 0.5f) / fronds;
      float lean = 0.5f + 0.4f * Hash01(seed, uint32_t(i), 1);
      Vec3 dir{std::cos(a) * lean, 1.0f, std::sin(a) * lean};
      // Normalizing sets the tip's distance from the origin to height, so a frond that leans more
      // ends lower. At height 4.5, a lean of 0.5 puts the tip near y = 4.0 and a lean of 0.9 near
      // 3.3.
      Vec3 tip = Normalize(dir) * height;
      Vec3 side = Normalize(Cross(dir, {0, 1, 0}));
      if (Length(Cross(dir, {0, 1, 0})) < 1e-3f) side = {1, 0, 0};
      Leaf(p, {0, 0.2f, 0}, tip, side, height * 0.12f);
    }
  });
  return m;
}

// Spreads count roots over a strip 6.4 wide around x = 0, hanging from the tile's top edge at y =
// 8. zMid sets their depth, which lets front objects reuse the same shape before the wall.
Mesh HangingRoots(int count, uint32_t seed, float zMid) {
  Mesh m;
  P(m, kRoot, [&](Mesh& p) {
    for (int i = 0; i < count; ++i) {
      // A root sits at the centre of its own slot plus a shift of up to 0.5 either way. With 5
      // roots the first centre is -3.2 + 0.64 = -2.56.
      float x = -3.2f + 6.4f * (i + 0.5f) / count + (Hash01(seed, uint32_t(i)) - 0.5f);
      // Lengths run from 3 to 6, so the ends hang between y = 5 and y = 2.
      float len = 3.0f + 3.0f * Hash01(seed, uint32_t(i), 2);
      Vec3 a{x, 8.0f, zMid}, b{x + (Hash01(seed, uint32_t(i), 3) - 0.5f) * 1.2f, 8.0f - len * 0.55f, zMid - 0.3f};
      Vec3 c{b.x + (Hash01(seed, uint32_t(i), 4) - 0.5f) * 1.0f, 8.0f - len, zMid - 0.1f};
      p.AddTube(a, b, 0.28f, 0.18f, 5);
      // The second tube starts at the point and radius where the first ended, 0.18, so the bend
      // shows no step.
      p.AddTube(b, c, 0.18f, 0.06f, 5);
    }
  });
  return m;
}

}  // namespace

// Starts from the defaults, which allow all three layers and standing on a block, and changes only
// what differs for an object. The numbers must stay in step with the cases of DecorationObject.
ObjectFlags DecorationObjectFlags(int n) {
  ObjectFlags f;
  switch (n) {
    case 7: case 13: case 19:  // hang from the ceiling
      f.aboveTile = false;
      // These objects are built downward from y = 8, so they need a block above to hang from
      // rather than one to stand on.
      f.underTile = true;
      break;
    case 6: f.scale = "0"; break;  // pots vary in size
    case 14: f.scale = "0,8"; break;
    case 10: f.front = false; break;  // the spring needs a wall behind it
    case 20: f.front = f.mid = f.back = false; break;  // no such object
    default: break;
  }
  return f;
}

// Assembles object n around the tile's centre. Most cases fill m and fall out to the Static call
// at the end; the swaying fern returns its own animated scene instead.
XScene DecorationObject(int n) {
  Mesh m;
  switch (n) {
    case 1:  // jade urn on a plinth
      m.Append(Plinth(1.4f, 0.6f));
      P(m, kJade, [](Mesh& p) {
        // Profile pairs are radius and height above the base point. Starting and ending at radius
        // 0 closes the urn at the bottom and top.
        p.AddLathe({0, 0.6f, 0}, {{0, 0}, {0.9f, 0}, {1.5f, 1.0f}, {1.6f, 2.2f}, {1.0f, 3.2f}, {1.15f, 3.6f}, {0, 3.6f}}, 10);
      });
      P(m, kGold, [](Mesh& p) { p.AddCylinder({0, 2.4f, 0}, 0.3f, 1.62f, 1.58f, 10); });
      break;
    case 2:  // glyph stela
      P(m, kLimeDark, [](Mesh& p) { p.AddBevelBox({-2.0f, 0, -1.0f}, {2.0f, 0.8f, 1.0f}, 0.15f); });
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-1.5f, 0.8f, -0.6f}, {1.5f, 7.0f, 0.6f}, 0.3f);
        // The panels stand 0.2 in front of the slab's face at z = -0.6 and reach 0.1 into it, so
        // no two faces share a plane.
        p.AddBevelBox({-1.1f, 4.2f, -0.8f}, {1.1f, 6.4f, -0.5f}, 0.1f);
        p.AddBevelBox({-1.1f, 1.6f, -0.8f}, {1.1f, 3.8f, -0.5f}, 0.1f);
      });
      break;
    case 3:  // skull pile
      for (int i = 0; i < 6; ++i) {
        // Skulls 0 to 2 form the bottom row at x = -1.6, 0 and 1.6. Skulls 3 and 4 sit higher in
        // the gaps, at -0.8 and 0.8.
        float x = -1.6f + (i % 3) * 1.6f + (i >= 3 ? 0.8f : 0), y = i >= 3 ? 1.3f : 0.6f, z = i >= 3 ? 0.3f : -0.2f;
        // The formula would put the sixth skull at x = 2.4 in the second row, so it is moved to
        // the top of the pile.
        if (i == 5) { x = 0.0f; y = 2.0f; z = 0.0f; }
        P(m, kBone, [&](Mesh& p) { p.AddEllipsoid({x, y, z}, {0.7f, 0.65f, 0.75f}, 6, 4); });
        P(m, kDarkHole, [&](Mesh& p) {
          // The eye boxes reach to z - 0.78, just past the skull's own depth of 0.75; any
          // shallower and the bone would cover them.
          p.AddBevelBox({x - 0.45f, y - 0.05f, z - 0.78f}, {x - 0.1f, y + 0.3f, z - 0.5f}, 0);
          p.AddBevelBox({x + 0.1f, y - 0.05f, z - 0.78f}, {x + 0.45f, y + 0.3f, z - 0.5f}, 0);
        });
      }
      break;
    case 4:  // jade mask on a pedestal
      m.Append(Plinth(1.2f, 2.8f));
      // The mask's lowest point is 4.3 - 1.6 = 2.7, slightly inside the 2.8 high plinth, so no gap
      // shows.
      P(m, kJade, [](Mesh& p) { p.AddEllipsoid({0, 4.3f, -0.2f}, {1.3f, 1.6f, 0.6f}, 8, 5); });
      P(m, kDarkHole, [](Mesh& p) {
        p.AddBevelBox({-0.8f, 4.6f, -0.85f}, {-0.25f, 4.9f, -0.6f}, 0.05f);
        p.AddBevelBox({0.25f, 4.6f, -0.85f}, {0.8f, 4.9f, -0.6f}, 0.05f);
        p.AddBevelBox({-0.5f, 3.4f, -0.85f}, {0.5f, 3.6f, -0.6f}, 0.05f);
      });
      P(m, kGold, [](Mesh& p) {
        p.AddCylinder({-1.45f, 4.0f, -0.2f}, 0.6f, 0.35f, 0.35f, 8);
        p.AddCylinder({1.45f, 4.0f, -0.2f}, 0.6f, 0.35f, 0.35f, 8);
      });
      break;
    case 5:  // serpent head statue
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-1.6f, 0, -1.2f}, {1.6f, 2.4f, 2.0f}, 0.3f);          // lower jaw and neck
        p.AddBevelBox({-1.8f, 2.4f, -1.6f}, {1.8f, 4.6f, 2.0f}, 0.4f);       // upper head
        p.AddBevelBox({-1.9f, 4.6f, -0.6f}, {1.9f, 5.6f, 1.6f}, 0.3f);       // brow crest
      });
      P(m, kBone, [](Mesh& p) {
        p.AddLathe({-1.0f, 1.7f, -1.3f}, {{0.25f, 0}, {0, 0.9f}}, 5);
        p.AddLathe({1.0f, 1.7f, -1.3f}, {{0.25f, 0}, {0, 0.9f}}, 5);
      });
      P(m, kOchre, [](Mesh& p) {
        p.AddEllipsoid({-1.2f, 3.8f, -1.5f}, {0.35f, 0.35f, 0.25f}, 6, 3);
        p.AddEllipsoid({1.2f, 3.8f, -1.5f}, {0.35f, 0.35f, 0.25f}, 6, 3);
      });
      P(m, kPlum, [](Mesh& p) {  // feathers behind the head
        for (int i = 0; i < 5; ++i) {
          float a = -0.9f + i * 0.45f;
          // The side vector is at right angles to the feather's direction (sin a, cos a) in the xy
          // plane, so the feathers keep their width across the whole fan.
          Leaf(p, {0, 4.0f, 2.0f}, {std::sin(a) * 3.0f, 4.0f + std::cos(a) * 3.0f, 2.4f}, {std::cos(a), -std::sin(a), 0}, 0.5f);
        }
      });
      break;
    case 6:  // clay pots
      P(m, kClay, [](Mesh& p) {
        p.AddLathe({-1.3f, 0, 0}, {{0, 0}, {0.8f, 0}, {1.3f, 1.2f}, {0.9f, 2.4f}, {1.0f, 2.7f}, {0, 2.7f}}, 9);
        p.AddLathe({1.4f, 0, 0.6f}, {{0, 0}, {0.6f, 0}, {1.0f, 0.9f}, {0.7f, 1.8f}, {0.8f, 2.0f}, {0, 2.0f}}, 9);
      });
      // The band has the pot's nine sides and a radius just above its widest 1.3, so it lies
      // outside the clay.
      P(m, kOchre, [](Mesh& p) { p.AddCylinder({-1.3f, 1.1f, 0}, 0.25f, 1.31f, 1.3f, 9); });
      break;
    case 7: m = HangingRoots(5, 707, 0.0f); break;
    case 8: m = Fern(4.5f, 9, 808); break;
    case 9:  // broken column and a fallen drum
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-1.6f, 0, -1.6f}, {1.6f, 0.6f, 1.6f}, 0.15f);
        p.AddCylinder({0, 0.6f, 0}, 3.6f, 1.2f, 1.1f, 10);
        p.AddPolygon({{-1.2f, 4.2f, -0.6f}, {1.1f, 4.6f, -0.6f}, {1.1f, 4.6f, 0.6f}, {-1.2f, 4.2f, 0.6f}}, {0, 1, 0});
      });
      // The axis height equals the radius, 0.9, so the drum rests on the floor.
      P(m, kLimeDark, [](Mesh& p) { p.AddTube({1.8f, 0.9f, -1.0f}, {3.8f, 0.9f, 0.4f}, 0.9f, 0.9f, 9); });
      break;
    case 10:  // spring: a serpent spout in the wall pouring into a basin
      P(m, kLimeDark, [](Mesh& p) {
        p.AddBevelBox({-2.6f, 0, -2.0f}, {2.6f, 1.4f, 2.0f}, 0.25f);      // basin rim
        p.AddBevelBox({-1.6f, 3.6f, 0.6f}, {1.6f, 7.2f, 3.6f}, 0.3f);     // wall slab
      });
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-0.7f, 4.4f, -1.6f}, {0.7f, 5.5f, 0.8f}, 0.2f);    // spout head
      });
      P(m, kWater, [](Mesh& p) {
        // The basin is a solid box 1.4 high, so the water lies 0.05 above its top to stay visible.
        p.AddPolygon({{-2.3f, 1.45f, -1.7f}, {-2.3f, 1.45f, 1.7f}, {2.3f, 1.45f, 1.7f}, {2.3f, 1.45f, -1.7f}}, {0, 1, 0});
      });
      P(m, kDarkHole, [](Mesh& p) { p.AddBevelBox({-0.35f, 4.55f, -1.7f}, {0.35f, 4.95f, -1.5f}, 0.05f); });
      break;
    case 11:  // incense burner
      P(m, kClay, [](Mesh& p) {
        p.AddLathe({0, 0, 0}, {{0, 0}, {1.0f, 0}, {0.6f, 0.8f}, {0.7f, 1.6f}, {1.4f, 2.4f}, {1.2f, 2.8f}, {0, 2.8f}}, 10);
      });
      P(m, kPlum, [](Mesh& p) { p.AddLathe({0, 2.8f, 0}, {{1.1f, 0}, {0.7f, 1.0f}, {0, 1.4f}}, 10); });
      break;
    case 12:  // altar with an offering
      P(m, kLimeDark, [](Mesh& p) {
        p.AddBevelBox({-3.0f, 0, -1.2f}, {-1.8f, 2.2f, 1.2f}, 0.2f);
        p.AddBevelBox({1.8f, 0, -1.2f}, {3.0f, 2.2f, 1.2f}, 0.2f);
      });
      P(m, kLime, [](Mesh& p) { p.AddBevelBox({-3.6f, 2.2f, -1.6f}, {3.6f, 3.0f, 1.6f}, 0.25f); });
      P(m, kGold, [](Mesh& p) { p.AddLathe({0, 3.0f, 0}, {{0, 0}, {0.9f, 0.1f}, {1.1f, 0.6f}, {0, 0.6f}}, 9); });
      break;
    case 13: m = HangingRoots(8, 1313, 0.5f); break;
    case 14:  // rubble
      for (int i = 0; i < 6; ++i) {
        float x = -2.5f + i * 1.0f, s = 0.6f + 0.5f * Hash01(1414, uint32_t(i));
        Mesh r;
        r.AddBevelBox({-s, 0, -s}, {s, s * 1.4f, s}, 0.2f);
        // The block is mapped in its own axes before Append turns it. Sizes and angles use
        // different seeds, so they vary independently.
        MapToCell(r, i % 2 ? kLime : kLimeDark);
        // The block turns about its own centre first and is then moved into place. Blocks 1 and 4
        // are raised by 0.8, and z alternates between -0.4 and 0.4.
        m.Append(r, Mat4::RotationY(Hash01(1415, uint32_t(i)) * 3) * Mat4::Translation({x, i % 3 == 1 ? 0.8f : 0.0f, (i % 2) * 0.8f - 0.4f}));
      }
      break;
    case 15:  // jade idol
      m.Append(Plinth(1.0f, 1.6f));
      P(m, kJade, [](Mesh& p) {
        p.AddBevelBox({-0.7f, 1.6f, -0.5f}, {0.7f, 3.4f, 0.5f}, 0.2f);     // body
        p.AddBevelBox({-0.85f, 3.4f, -0.65f}, {0.85f, 4.8f, 0.65f}, 0.25f);  // head
        p.AddBevelBox({-1.1f, 4.8f, -0.3f}, {1.1f, 5.4f, 0.3f}, 0.1f);     // headdress
      });
      P(m, kDarkHole, [](Mesh& p) {
        p.AddBevelBox({-0.5f, 4.0f, -0.72f}, {-0.15f, 4.2f, -0.6f}, 0.03f);
        p.AddBevelBox({0.15f, 4.0f, -0.72f}, {0.5f, 4.2f, -0.6f}, 0.03f);
      });
      break;
    case 16:  // offering bowl with gold
      P(m, kLimeDark, [](Mesh& p) { p.AddLathe({0, 0, 0}, {{0, 0}, {0.8f, 0}, {0.5f, 0.8f}, {1.9f, 1.6f}, {1.8f, 1.9f}, {0, 1.5f}}, 10); });
      P(m, kGold, [](Mesh& p) {
        // Steps of 1.3 radians with 0.1 of rise lay the coins in a rising ring rather than a flat
        // row.
        for (int i = 0; i < 5; ++i) p.AddCylinder({std::cos(i * 1.3f) * 0.9f, 1.55f + 0.1f * i, std::sin(i * 1.3f) * 0.9f}, 0.12f, 0.35f, 0.35f, 8);
      });
      break;
    case 17:  // great stone head
      P(m, kLimeDark, [](Mesh& p) { p.AddBevelBox({-2.6f, 0, -2.2f}, {2.6f, 5.6f, 2.2f}, 0.8f); });
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-2.7f, 4.2f, -2.4f}, {2.7f, 5.8f, 2.0f}, 0.4f);  // helmet
        p.AddBevelBox({-0.5f, 1.9f, -2.6f}, {0.5f, 3.3f, -2.0f}, 0.2f);  // nose
        p.AddBevelBox({-1.2f, 1.0f, -2.4f}, {1.2f, 1.5f, -2.0f}, 0.15f);  // lips
      });
      P(m, kDarkHole, [](Mesh& p) {
        p.AddBevelBox({-1.7f, 3.2f, -2.3f}, {-0.7f, 3.6f, -2.1f}, 0.05f);
        p.AddBevelBox({0.7f, 3.2f, -2.3f}, {1.7f, 3.6f, -2.1f}, 0.05f);
      });
      break;
    case 18:  // a fern swaying in a draught (animated by the level's clock)
      // The pivot is the foot of the fern, so the fronds move while the base stays put.
      return Swaying("Obj18", Fern(5.0f, 11, 1818), {0, 0, 0}, 0.12f, 320);
    case 19: {  // root tangle from above
      m = HangingRoots(4, 1919, -0.5f);
      Mesh r2 = HangingRoots(3, 1920, 0.8f);
      // Both tangles already carry their material mapping, so they are joined with a plain Append.
      // Different seeds and depths keep them from coinciding.
      m.Append(r2);
      P(m, kLeaf, [](Mesh& p) {
        for (int i = 0; i < 4; ++i) Leaf(p, {-2.0f + i * 1.3f, 8.0f, -0.6f}, {-2.4f + i * 1.3f, 6.0f, -1.2f}, {1, 0, 0}, 0.35f);
      });
      break;
    }
    default:
      m.AddBevelBox({-2, 0, -2}, {2, 4, 2}, 0.3f);
      MapToCell(m, kLime);
  }
  return Static("Obj" + std::to_string(n), std::move(m));
}

// Works like DecorationObject, but keeps the geometry around and in front of the wall face at z =
// -4, so it shows on the block's front.
XScene FrontObject(int n) {
  Mesh m;
  switch (n) {
    case 1: {  // vines over the wall's face, swaying
      Mesh v = HangingRoots(6, 2101, -4.5f);
      // The leaves go into the same mesh as the vines, so one animation moves both. The pivot
      // below is at the top edge, where the vines must appear fixed.
      P(v, kLeaf, [](Mesh& p) {
        for (int i = 0; i < 7; ++i) {
          float x = -3.0f + i, y = 7.5f - (i % 3) * 1.6f;
          Leaf(p, {x, y, -4.7f}, {x + 0.6f, y - 1.0f, -5.0f}, {0.8f, -0.5f, 0}, 0.35f);
        }
      });
      return Swaying("ObjVorne01", std::move(v), {0, 8, -4.5f}, 0.05f, 240);
    }
    case 2:  // a feathered-serpent head jutting out of the wall
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-1.8f, 2.0f, -6.4f}, {1.8f, 3.3f, -3.8f}, 0.3f);  // lower jaw
        p.AddBevelBox({-2.0f, 3.6f, -7.0f}, {2.0f, 5.6f, -3.8f}, 0.4f);  // upper head
        p.AddBevelBox({-2.2f, 5.6f, -5.6f}, {2.2f, 6.6f, -3.8f}, 0.3f);  // brow
      });
      P(m, kBone, [](Mesh& p) {
        // The negative profile height makes these cones point down from the upper jaw into the
        // mouth.
        p.AddLathe({-1.2f, 3.6f, -6.3f}, {{0.22f, 0}, {0, -0.8f}}, 5);
        p.AddLathe({1.2f, 3.6f, -6.3f}, {{0.22f, 0}, {0, -0.8f}}, 5);
      });
      P(m, kJade, [](Mesh& p) {
        p.AddEllipsoid({-1.3f, 4.9f, -6.6f}, {0.4f, 0.4f, 0.3f}, 6, 3);
        p.AddEllipsoid({1.3f, 4.9f, -6.6f}, {0.4f, 0.4f, 0.3f}, 6, 3);
      });
      P(m, kPlum, [](Mesh& p) {
        for (int i = 0; i < 7; ++i) {
          float a = -1.3f + i * 0.43f;
          Leaf(p, {0, 4.5f, -4.1f}, {std::sin(a) * 3.6f, 4.5f + std::cos(a) * 3.4f, -4.2f}, {std::cos(a), -std::sin(a), 0}, 0.45f);
        }
      });
      break;
    case 3:  // jade mask relief
      P(m, kJade, [](Mesh& p) { p.AddEllipsoid({0, 4.2f, -4.0f}, {2.4f, 2.9f, 1.1f}, 9, 5); });
      P(m, kDarkHole, [](Mesh& p) {
        p.AddBevelBox({-1.5f, 4.6f, -5.15f}, {-0.4f, 5.1f, -4.7f}, 0.06f);
        p.AddBevelBox({0.4f, 4.6f, -5.15f}, {1.5f, 5.1f, -4.7f}, 0.06f);
        p.AddBevelBox({-0.9f, 2.6f, -5.0f}, {0.9f, 3.0f, -4.6f}, 0.06f);
      });
      P(m, kGold, [](Mesh& p) {
        p.AddTube({-2.6f, 4.0f, -4.0f}, {-2.6f, 4.0f, -4.9f}, 0.6f, 0.6f, 8);
        p.AddTube({2.6f, 4.0f, -4.0f}, {2.6f, 4.0f, -4.9f}, 0.6f, 0.6f, 8);
      });
      break;
    case 4:  // glyph slab set into the wall
      P(m, kLime, [](Mesh& p) {
        p.AddBevelBox({-3.3f, 0.8f, -4.7f}, {3.3f, 7.2f, -3.9f}, 0.35f);
        // i % 2 picks the column and i / 2 the row, 2.8 apart. Panel 3 therefore starts at x = 0.2
        // and y = 4.4.
        for (int i = 0; i < 4; ++i)
          p.AddBevelBox({-2.6f + (i % 2) * 2.8f, 1.6f + (i / 2) * 2.8f, -4.95f},
                        {-0.2f + (i % 2) * 2.8f, 3.8f + (i / 2) * 2.8f, -4.6f}, 0.12f);
      });
      break;
    default:  // roots and ferns at the foot of the wall
      m = HangingRoots(3, 2505, -4.4f);
      // Fern builds at the origin, so the translation carries it to the foot of the wall, in front
      // of the face.
      m.Append(Fern(3.2f, 7, 2506), Mat4::Translation({-1.5f, 0, -5.0f}));
      m.Append(Fern(2.6f, 6, 2507), Mat4::Translation({2.0f, 0, -4.8f}));
      break;
  }
  return Static("ObjVorne0" + std::to_string(n), std::move(m));
}

// The seed differs by object number, while the shared material list keeps the atlas cells the same
// for all objects. Front objects start at 2000 to keep their seeds apart from these.
TextureSet DecorationTexture(int n) { return BakeAtlas(ObjectMaterials(), 1000 + uint32_t(n)); }
TextureSet FrontObjectTexture(int n) { return BakeAtlas(ObjectMaterials(), 2000 + uint32_t(n)); }

}  // namespace content
