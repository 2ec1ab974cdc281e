// Gates, doors, bars, metal traps and the rock filler: pieces that show one picture across
// their face (the gate leaves, plates and signs) or a tiling one (metal, stone, rock).
#include <cmath>

#include "tools/content/game_data.h"

namespace content::gamedata {

namespace {

// Does the same as the helper in game_data.cpp. Both live in unnamed namespaces, so the two
// definitions do not clash when the program is linked; a change to the mapping has to be made in
// both.
template <class F>
void P(Mesh& into, int cell, F build) {
  Mesh m;
  build(m);
  MapToCell(m, cell);
  into.Append(m);
}

// With `tex` left empty, as for the face pieces, WriteGameData writes the model alone. Names given
// here receive the common atlas in variant 0, since `variant` is not filled.
Piece Make(const std::string& file, XScene sc, std::vector<std::string> tex = {}) {
  Piece p;
  p.file = file;
  p.scene = std::move(sc);
  p.textures = std::move(tex);
  return p;
}

// A cell-sized face seen from the camera maps the whole picture: x -4..4, y 0..8.
void CellFace(Mesh& m) { FaceUV(m, {-4, 0, -4}, 8); }

// ---- gates ----

// The door leaf: planks or slab in a frame with a locking bar that lifts as the gate opens
// (frame = opening value, 0 shut ... 2).
XScene GateLeaf() {
  // The bar is a child of the leaf, so it would follow any movement of the leaf. Here neither pose
  // moves the leaf itself; the animation just lifts the bar.
  rig::Rig r;
  int leaf = r.Add("Tor", -1, {0, 0, 0});
  int bar = r.Add("Riegel", leaf, {0, 3.6f, 0});
  Mesh m;
  m.AddBevelBox({-3.0f, 0, -3.3f}, {3.0f, 7.9f, -2.9f}, 0.12f);
  CellFace(m);
  r.Attach(leaf, std::move(m));
  Mesh b;
  b.AddBevelBox({-3.2f, 3.3f, -3.55f}, {3.2f, 3.9f, -3.3f}, 0.08f);
  for (float x : {-2.9f, 2.9f}) b.AddBevelBox({x - 0.3f, 2.9f, -3.6f}, {x + 0.3f, 4.3f, -3.3f}, 0.06f);
  // Uses the same origin and size as the leaf's face, so the bar carries the piece of picture that
  // lies behind it when shut instead of a squeezed copy of the whole.
  FaceUV(b, {-4, 0, -4}, 8);
  r.Attach(bar, std::move(b));
  rig::Pose shut(r.bones.size()), open(r.bones.size());
  // Raises the bar by 1.5, from 3.3..3.9 to 4.8..5.4. The leaf's entry in both poses keeps its
  // default.
  open[size_t(bar)].shift = {0, 1.5f, 0};
  rig::Timeline tl;
  tl.Hold(0, shut);
  tl.Hold(2, open);
  return rig::BuildFile(r, tl.Keys());
}

// Boards nailed across the door opening: the planked transport door.
Mesh PlankDoor() {
  Mesh m;
  for (float x : {-4.4f, 3.0f}) m.AddBevelBox({x, 0, -4.6f}, {x + 1.4f, 8.4f, -3.3f}, 0.2f);
  m.AddBevelBox({-4.6f, 7.9f, -4.8f}, {4.6f, 9.0f, -3.3f}, 0.25f);
  // The planked face stands back in the passage: the hero waits in the doorway at a
  // level's start, in front of it.
  m.AddBevelBox({-3.0f, 0, 2.9f}, {3.0f, 7.9f, 3.1f}, 0.05f);
  CellFace(m);
  return m;
}

// The arch of a locked gate, a facade facing the camera in the world's stone.
Mesh GateArch() {
  Mesh m;
  for (float x : {-4.0f, 2.8f}) m.AddBevelBox({x, 0, -4.4f}, {x + 1.2f, 7.2f, -3.0f}, 0.25f);
  // Three steps close the arch from both sides. The half width goes 2.8, 2.0, 1.2 while the
  // courses start at 7.2, 7.65 and 8.1; the last ends at 8.55, where the top beam begins. The
  // opening of 5.6 matches the two wings, which are 2.8 wide each.
  for (int i = 0; i < 3; ++i) {
    float y = 7.2f + 0.45f * i, w = 2.8f - 0.8f * i;
    m.AddBevelBox({-4.0f, y, -4.5f}, {-w, y + 0.45f, -3.0f}, 0.1f);
    m.AddBevelBox({w, y, -4.5f}, {4.0f, y + 0.45f, -3.0f}, 0.1f);
  }
  m.AddBevelBox({-4.2f, 8.55f, -4.7f}, {4.2f, 9.3f, -3.0f}, 0.2f);
  m.SetUV({{0, 0, 1, 1}, {-4, 0, -4}, 8});
  return m;
}

// One wing of the locked gate, hinged at its outer edge; it swings away from the camera.
// `side` -1 = left wing (hinge at x -2.8), +1 = right; opens fully at `openFrame`.
XScene GateWing(int side, uint32_t openFrame) {
  // The mesh hangs on the hinge bone, while the root stays empty and still. The hinge sits at the
  // wing's outer edge, x -2.8 or 2.8, so both wings meet at x 0 when shut.
  rig::Rig r;
  int root = r.Add(side < 0 ? "SperrtorLinks" : "SperrtorRechts", -1, {0, 0, 0});
  int hinge = r.Add(side < 0 ? "AngelLinks" : "AngelRechts", root, {side * 2.8f, 0, -3.2f});
  Mesh m;
  float x0 = side < 0 ? -2.8f : 0.0f, x1 = side < 0 ? 0.0f : 2.8f;
  m.AddBevelBox({x0, 0.2f, -3.3f}, {x1, 0.7f, -3.0f}, 0.06f);
  m.AddBevelBox({x0, 6.3f, -3.3f}, {x1, 6.8f, -3.0f}, 0.06f);
  m.AddBevelBox({x0, 3.3f, -3.3f}, {x1, 3.7f, -3.0f}, 0.06f);
  for (int k = 0; k < 4; ++k) {
    // Spreads four bars evenly, 0.35 in from either edge. For the left wing that gives x -2.45,
    // -1.75, -1.05 and -0.35; the right wing mirrors it.
    float x = x0 + 0.35f + (x1 - x0 - 0.7f) * k / 3.0f;
    m.AddTube({x, 0.2f, -3.15f}, {x, 7.3f, -3.15f}, 0.16f, 0.16f, 5);
    m.AddTube({x, 7.3f, -3.15f}, {x, 7.8f, -3.15f}, 0.22f, 0.02f, 5);
  }
  FaceUV(m, {-4, 0, -4}, 4);
  r.Attach(hinge, std::move(m));
  // The hinges lie on opposite sides, so the angles need opposite signs for both wings to swing
  // the same way, away from the camera. 1.45 radians is about 83 degrees, a little short of a
  // right angle.
  float full = side < 0 ? -1.45f : 1.45f;
  rig::Timeline tl;
  // The angle grows in proportion to t, so `openFrame` sets the pace: the same swing is spread
  // over 300 frames for the left wing and 200 for the right in FacePieces.
  tl.Segment(0, openFrame, 4, [&](float t) {
    rig::Pose p(r.bones.size());
    p[size_t(hinge)].rot = {0, full * t, 0};
    return p;
  });
  return rig::BuildFile(r, tl.Keys());
}

Mesh GateSign() {
  Mesh m;
  m.AddBevelBox({-1.3f, 4.4f, -3.65f}, {1.3f, 7.0f, -3.35f}, 0.1f);
  // Origin and size are the plate's own corner and its 2.6 width and height, so the whole picture
  // fills the sign. If the plate is moved or resized, these numbers must follow.
  FaceUV(m, {-1.3f, 4.4f, -4}, 2.6f);
  return m;
}

// Bars that drop in front of a door.
Mesh Bars() {
  Mesh m;
  // Seven bars from x -3.3 to 3.3. Each is two tubes sharing the point at y 0.6: a straight shaft
  // upward and a spike that tapers down to the floor at 0.
  for (int k = 0; k < 7; ++k) {
    float x = -3.3f + 1.1f * k;
    m.AddTube({x, 0.6f, -3.7f}, {x, 8.0f, -3.7f}, 0.17f, 0.17f, 5);
    m.AddTube({x, 0.6f, -3.7f}, {x, 0.0f, -3.7f}, 0.22f, 0.02f, 5);
  }
  for (float y : {2.4f, 5.6f}) m.AddBevelBox({-3.7f, y, -3.95f}, {3.7f, y + 0.45f, -3.45f}, 0.08f);
  // Size 4 instead of 8 repeats the picture twice across a cell, which suits a tiling metal; the
  // pieces that show a single picture across a cell use 8.
  FaceUV(m, {-4, 0, -4}, 4);
  return m;
}

// ---- traps in metal ----

Mesh Spikes() {
  Mesh m;
  m.AddBevelBox({-3.6f, 0, -2.2f}, {3.6f, 0.5f, 2.2f}, 0.12f);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 2; ++k) {
      // Two rows of four, the back row shifted by 0.9, half the spacing of 1.8, so its spikes
      // stand in the gaps of the front row. They start at y 0.4, inside the plate that ends at
      // 0.5, so no gap shows at the foot.
      Vec3 b{-2.7f + 1.8f * i + 0.9f * k, 0.4f, -1.0f + 2.0f * k};
      m.AddTube(b, b + Vec3{0, 4.9f, 0}, 0.42f, 0.02f, 5);
    }
  FaceUV(m, {-4, 0, -4}, 4);
  return m;
}

Mesh SawShaft() {
  Mesh m;
  m.AddBevelBox({-1.2f, 0, -1.2f}, {1.2f, 0.6f, 1.2f}, 0.12f);
  m.AddCylinder({0, 0.6f, 0.5f}, 4.6f, 0.35f, 0.3f, 6);
  m.AddBevelBox({-0.4f, 4.7f, 0.1f}, {0.4f, 5.5f, 0.9f}, 0.08f);
  FaceUV(m, {-4, 0, -4}, 4);
  return m;
}

Mesh SawBlade() {
  // Centred on the origin, not standing on y 0 like the shaft, so the blade's place and height
  // have to come from whoever uses the model.
  Mesh m;
  m.AddTube({0, 0, 0.12f}, {0, 0, -0.12f}, 2.4f, 2.4f, 16);
  for (int k = 0; k < 16; ++k) {
    float a0 = 2 * kPi * k / 16, a1 = a0 + 2 * kPi / 16;
    Vec3 p0{2.35f * std::cos(a0), 2.35f * std::sin(a0), 0}, p1{2.35f * std::cos(a1), 2.35f * std::sin(a1), 0};
    // The tip lies 0.05 radians past the tooth's start, although a tooth spans about 0.39, so all
    // teeth lean the same way. Their roots at 2.35 lie inside the disc's radius of 2.4, which
    // hides the joint.
    Vec3 tip{2.95f * std::cos(a0 + 0.05f), 2.95f * std::sin(a0 + 0.05f), 0};
    for (float z : {-0.08f, 0.08f}) {
      Vec3 dz{0, 0, z};
      m.AddPolygon({p0 + dz, tip + dz, p1 + dz}, {0, 0, z});
    }
  }
  m.AddTube({0, 0, 0.3f}, {0, 0, -0.3f}, 0.5f, 0.5f, 6);
  // A square from -3 to 3 encloses the tips at 2.95, so one copy of the picture covers the blade.
  FaceUV(m, {-3, -3, -3}, 6);
  return m;
}

// ---- rock filler: a block of rough rock, each variant with its own boulders ----

Mesh RockFill(int n) {
  Mesh m;
  m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.9f);
  for (int k = 0; k < 3; ++k) {
    // With k below 3, n * 17 + k never repeats between variants: n = 1 uses 17 to 19, n = 2 uses
    // 34 to 36. Each boulder draws x, y and radius from its own second argument, so the values are
    // independent.
    uint32_t s = uint32_t(n * 17 + k);
    // The boulders' centres lie 0.4 behind the front face at z -4 with a depth of 0.7, so they
    // bulge out by up to 0.3 toward the camera while the rest is sunk in the block.
    Vec3 c{-2.8f + 5.6f * Hash01(s, 1), 2.0f + 4.0f * Hash01(s, 2), -3.6f};
    float r = 1.1f + 0.9f * Hash01(s, 3);
    m.AddEllipsoid(c, {r, r * 0.85f, 0.7f}, 7, 4);
  }
  m.SetUV({{0, 0, 1, 1}, {-4, 0, -4}, 8});
  return m;
}

// ---- pictures ----

void Fill(Surface& s, const std::function<void(int, int, float&, Rgb&, float&)>& f) {
  // Height, colour and gloss are passed as references into the surface, so the callback writes its
  // pixel in place. It may also read back what it has just set, as Planks does with the height.
  for (int y = 0; y < s.H(); ++y)
    for (int x = 0; x < s.W(); ++x) f(x, y, s.height.At(x, y), s.Albedo(x, y), s.gloss.At(x, y));
}

// Cuts holes (alpha 0) where `hole` says so; the renderer's alpha test drops them.
void Holes(TextureSet& t, const std::function<bool(int, int)>& hole) {
  // Works on the baked picture, so it has to run after Bake. Colour, bump and mask are left alone;
  // just the diffuse alpha changes.
  for (int y = 0; y < t.diffuse.height; ++y)
    for (int x = 0; x < t.diffuse.width; ++x)
      if (hole(x, y)) t.diffuse.at(x, y)[3] = 0;
}

TextureSet Planks(uint32_t seed, bool iron) {
  int n = 256;
  Surface s(n, n);
  Field g = Fbm(n, n, seed, 4, 4);
  Fill(s, [&](int x, int y, float& h, Rgb& a, float& gl) {
    // 256 / 43 gives six planks, the last one 41 pixels wide. The plank number shifts the grain's
    // phase and the colour below, so neighbouring boards do not look continuous.
    int plank = x / 43;
    float e = float(x % 43);
    float grain = std::sin(x * 0.7f + g.At(x, y) * 10 + plank * 3.0f);
    // The first two and last two columns of a board form the groove at height 0.1. The wood itself
    // lies between 0.74 and 0.86, so the test for h < 0.2 below picks out the grooves alone and
    // darkens them.
    h = (e < 2 || e > 40) ? 0.1f : 0.8f + 0.06f * grain;
    a = Mix(Rgb{100, 66, 38}, Rgb{146, 100, 60}, 0.5f + 0.3f * grain + 0.2f * Hash01(seed, uint32_t(plank)));
    if (h < 0.2f) a = Scale(a, 0.45f);
    gl = 0.1f;
    // Two bands, rows 31 to 51 and 205 to 225, overwrite the wood. They come last so that the
    // grooves do not cut through the iron.
    if (iron && ((y > 30 && y < 52) || (y > 204 && y < 226))) {
      h = 0.95f;
      a = Rgb{64, 62, 66};
      gl = 0.7f;
      // One bolt per board and band, columns 19 to 25. The bands are 174 rows apart, so the
      // remainder treats both alike: y 41 and y 215 both give 0 and lie at a bolt's middle. Just
      // the height changes, so bolts show in the relief and not in the colour.
      if ((x % 43) > 18 && (x % 43) < 26 && (y % 174 + 8) % 174 < 60 && std::abs((y - 41) % 174) < 5) h = 1.0f;
    }
  });
  return Bake(s, 4.0f);
}

TextureSet CryptSlab() {
  int n = 256;
  Surface s(n, n);
  Field g = Fbm(n, n, 811, 6, 5);
  Fill(s, [&](int x, int y, float& h, Rgb& a, float& gl) {
    // Distances from the cross's centre line at x 128 and from row 110. The upright covers rows 31
    // to 189; the two bars across it take rows 99 to 109 and 69 to 91.
    float dx = std::fabs(x - 128.0f), dy = std::fabs(y - 110.0f);
    bool cross = (dx < 12 && dy < 80) || (dy < 12 && y < 110 && dx < 50) || (std::fabs(y - 80.0f) < 12 && dx < 50);
    bool border = x < 14 || x > 242 || y < 14 || y > 242;
    // The cross is cut 0.4 deep and the border, about 14 pixels wide, raised by 0.2. The cross is
    // also darkened below, so it stays readable where no relief is drawn.
    h = 0.6f + 0.2f * g.At(x, y) - (cross ? 0.4f : 0.0f) + (border ? 0.2f : 0.0f);
    a = Mix(Rgb{90, 88, 92}, Rgb{140, 136, 130}, g.At(x, y));
    if (cross) a = Scale(a, 0.55f);
    gl = 0.1f;
  });
  return Bake(s, 5.0f);
}

TextureSet Grille() {
  int n = 128;
  Surface s(n, n);
  Fill(s, [&](int x, int y, float& h, Rgb& a, float& gl) {
    // Upright bars 7 pixels wide at a spacing of 32, cross bars at a spacing of 64. Both divide
    // 128, so the picture tiles without a seam.
    bool bar = (x % 32) < 7 || (y % 64) < 7;
    h = bar ? 0.9f : 0.0f;
    a = bar ? Rgb{84, 80, 82} : Rgb{0, 0, 0};
    gl = 0.7f;
  });
  TextureSet t = Bake(s, 3.0f);
  // Must stay the exact opposite of `bar` above. If the two drift apart, the holes eat into the
  // bars or leave black squares between them.
  Holes(t, [](int x, int y) { return !((x % 32) < 7 || (y % 64) < 7); });
  return t;
}

TextureSet Metal() {
  int n = 128;
  Surface s(n, n);
  Field g = Fbm(n, n, 901, 8, 4), rust = Fbm(n, n, 902, 3, 4);
  Fill(s, [&](int x, int y, float& h, Rgb& a, float& gl) {
    // Distance from a rivet at (4, 4) in each 32-pixel square, which keeps it clear of the seams
    // on multiples of 64.
    float rx = float(x % 32) - 4, ry = float(y % 32) - 4;
    bool rivet = rx * rx + ry * ry < 6;
    bool seam = x % 64 == 0 || y % 64 == 0;
    h = 0.6f + 0.05f * g.At(x, y) + (rivet ? 0.35f : 0.0f) - (seam ? 0.3f : 0.0f);
    // Turns the noise into patches: up to 0.45 the metal is bare, 0.6 gives 0.45 rust, and from
    // about 0.78 it is fully rusted. The gloss falls with it from 0.75 to 0.15, so rust looks
    // dull.
    float r = std::clamp((rust.At(x, y) - 0.45f) * 3.0f, 0.0f, 1.0f);
    a = Mix(Rgb{96, 98, 104}, Rgb{150, 62, 32}, r);
    gl = 0.75f - 0.6f * r;
  });
  return Bake(s, 3.0f);
}

// The sign of a locked gate: bronze plate with a key or a rune in relief.
TextureSet Sign(bool rune) {
  int n = 128;
  Surface s(n, n);
  Field g = Fbm(n, n, rune ? 921 : 922, 6, 3);
  Fill(s, [&](int x, int y, float& h, Rgb& a, float& gl) {
    float fx = x - 64.0f, fy = y - 64.0f;
    bool mark;
    if (rune) {
      // An upright stroke with two slanting side strokes. The signs of fx and fy keep one to the
      // upper left and the other to the lower right.
      mark = (std::fabs(fx) < 6 && std::fabs(fy) < 40) || (std::fabs(fx + fy * 0.8f + 10) < 6 && fx < 0 && fy < -5) ||
             (std::fabs(fx - fy * 0.8f - 10) < 6 && fx > 0 && fy > 5);
    } else {
      // The key's bow is a ring around column 64, row 40. Its outer edge meets the shaft at row
      // 61, and two short teeth stick out to the right near the shaft's end.
      float ring = std::sqrt(fx * fx + (fy + 24) * (fy + 24));
      mark = (ring > 12 && ring < 22) || (std::fabs(fx) < 5 && fy > -4 && fy < 42) ||
             (fx > 0 && fx < 16 && (std::fabs(fy - 30) < 4 || std::fabs(fy - 40) < 4));
    }
    bool rim = x < 8 || x > 119 || y < 8 || y > 119;
    h = 0.5f + 0.1f * g.At(x, y) + (mark ? 0.4f : 0.0f) + (rim ? 0.3f : 0.0f);
    a = mark ? (rune ? Rgb{90, 230, 170} : Rgb{250, 200, 70}) : Mix(Rgb{120, 78, 40}, Rgb{170, 118, 60}, g.At(x, y));
    gl = mark ? 0.9f : 0.5f;
  });
  return Bake(s, 4.0f);
}

}  // namespace

// The texture lists stay empty here, so these models depend on FaceTextures or on pictures written
// elsewhere. The wings get different opening lengths, 300 and 200 frames.
std::vector<Piece> FacePieces() {
  std::vector<Piece> v;
  v.push_back(Make("tor.x", GateLeaf()));
  v.push_back(Make("tor-bretter.x", Static("TorBretter", PlankDoor())));
  v.push_back(Make("sperrtorbogen.x", Static("Sperrtorbogen", GateArch())));
  v.push_back(Make("sperrtorlinks.x", GateWing(-1, 300)));
  v.push_back(Make("sperrtorrechts.x", GateWing(1, 200)));
  v.push_back(Make("sperrtorschild.x", Static("Sperrtorschild", GateSign())));
  v.push_back(Make("gitter.x", Static("Gitter", Bars())));
  v.push_back(Make("spikes.x", Static("Spikes", Spikes())));
  v.push_back(Make("saw_shaft.x", Static("SawShaft", SawShaft())));
  v.push_back(Make("saw_blade.x", Static("SawBlade", SawBlade())));
  // The number is both the file name and the seed of the rock, so renumbering the files would also
  // change their shapes.
  for (int i = 1; i <= 6; ++i) v.push_back(Make("rand" + std::to_string(i) + ".x", Static("Rand" + std::to_string(i), RockFill(i))));
  return v;
}

// The third value sets `maps`; where it is left out it is false, and WriteGameData writes the
// diffuse picture without bump and mask.
std::vector<FaceTexture> FaceTextures() {
  std::vector<FaceTexture> v;
  // The gate leaf, the locked gate's sign (either face) and every metal trap and wing are
  // models; the crypt slab, the grille and the planks are only swapped onto them.
  v.push_back({"torleer.jpg", Planks(801, true), true});
  v.push_back({"torgruft.jpg", CryptSlab()});
  v.push_back({"gitter.jpg", Grille()});
  v.push_back({"tor-bretterzu.png", Planks(803, false)});
  TextureSet broken = Planks(804, false);
  // Breaks a slanting gap through the boards: at column 128 rows 89 to 167 are cut, and the band
  // shifts by 0.6 rows per column. The limits on x leave the boards whole at both sides.
  Holes(broken, [](int x, int y) { return std::fabs(float(x - 128) * 0.6f + float(y - 128)) < 40 && x > 50 && x < 210; });
  v.push_back({"tor-bretteroffen.png", broken});
  v.push_back({"sperrtorschild-key.png", Sign(false), true});
  v.push_back({"sperrtorschild-rune.png", Sign(true), true});
  v.push_back({"metal.png", Metal(), true});
  return v;
}

// ---- pieces on the common atlas ----

namespace {

// A frame piece around a door: two posts and a lintel, dressed per door.
Mesh DoorFramePiece(int look) {
  // The posts and lintel are common to both doors. Look 0 gets the dark lid and skulls, and any
  // other value the gold dressing.
  Mesh m;
  P(m, kStone, [](Mesh& g) {
    for (float x : {-4.6f, 3.0f}) g.AddBevelBox({x, 0, -4.8f}, {x + 1.6f, 8.4f, -3.3f}, 0.25f);
    g.AddBevelBox({-4.8f, 8.0f, -5.0f}, {4.8f, 9.2f, -3.3f}, 0.3f);
  });
  if (look == 0) {  // crematory: a sarcophagus lid as lintel, skulls on the posts
    P(m, kDark, [](Mesh& g) { g.AddBevelBox({-3.6f, 9.2f, -4.8f}, {3.6f, 10.2f, -3.5f}, 0.4f); });
    P(m, kBone, [](Mesh& g) {
      for (float x : {-3.8f, 3.8f}) g.AddEllipsoid({x, 6.8f, -4.95f}, {0.55f, 0.6f, 0.4f}, 6, 3);
    });
    P(m, kFlame, [](Mesh& g) { g.AddBevelBox({-2.5f, 9.5f, -4.9f}, {2.5f, 9.8f, -4.75f}, 0.05f); });
  } else {  // treasure: gilded with a row of coins
    P(m, kGold, [](Mesh& g) {
      g.AddBevelBox({-4.9f, 9.1f, -5.1f}, {4.9f, 9.5f, -3.3f}, 0.1f);
      // Five coins at x -3.2 to 3.2, lying flat against the lintel's front with their axes along
      // z.
      for (int k = 0; k < 5; ++k) g.AddTube({-3.2f + 1.6f * k, 8.6f, -5.05f}, {-3.2f + 1.6f * k, 8.6f, -5.25f}, 0.45f, 0.45f, 8);
    });
    P(m, kGem, [](Mesh& g) { g.AddEllipsoid({0, 9.9f, -4.6f}, {0.5f, 0.5f, 0.35f}, 6, 3); });
  }
  return m;
}

Mesh SkullFrame() {
  // Holds no posts or lintel, just a skull over crossed bones above the door, from y 8.4 upward.
  // The sockets lie at the skull's front, where dark ellipsoids show against the bone.
  Mesh m;
  P(m, kBone, [](Mesh& g) {
    g.AddEllipsoid({0, 9.6f, -4.9f}, {1.0f, 0.95f, 0.7f}, 8, 4);
    g.AddBevelBox({-0.6f, 8.5f, -5.4f}, {0.6f, 9.1f, -4.6f}, 0.15f);
    g.AddTube({-2.0f, 8.4f, -4.9f}, {2.0f, 10.4f, -4.9f}, 0.2f, 0.2f, 5);
    g.AddTube({-2.0f, 10.4f, -4.9f}, {2.0f, 8.4f, -4.9f}, 0.2f, 0.2f, 5);
  });
  P(m, kDark, [](Mesh& g) {
    for (int s : {-1, 1}) g.AddEllipsoid({s * 0.38f, 9.6f, -5.55f}, {0.27f, 0.25f, 0.1f}, 5, 3);
  });
  return m;
}

// A stone head on the island: mouth open toward the camera at 0.35 cell.
Mesh IslandHead() {
  Mesh m;
  // Jaw and skull leave a gap from 2.3 to 3.3 whose middle, 2.8, is 0.35 of an 8-unit cell. The
  // throat closes it at the back, and the dark block fills it up to 0.2 behind the face.
  P(m, kStone, [](Mesh& g) {
    g.AddBevelBox({-2.6f, 0, -1.8f}, {2.6f, 2.3f, 2.2f}, 0.4f);   // chin and jaw
    g.AddBevelBox({-2.6f, 3.3f, -1.8f}, {2.6f, 7.6f, 2.2f}, 0.5f);   // skull
    g.AddBevelBox({-2.8f, 5.5f, -2.3f}, {2.8f, 6.1f, -1.4f}, 0.2f);  // brow
    g.AddBevelBox({-0.5f, 3.6f, -2.6f}, {0.5f, 5.6f, -1.6f}, 0.2f);  // nose
    g.AddBevelBox({-2.4f, 2.3f, 0.0f}, {2.4f, 3.3f, 2.2f}, 0.2f);    // throat
  });
  P(m, kRust, [](Mesh& g) {
    g.AddBevelBox({-2.0f, 2.1f, -2.0f}, {2.0f, 2.4f, -1.5f}, 0.05f);
    g.AddBevelBox({-2.0f, 3.2f, -2.0f}, {2.0f, 3.5f, -1.5f}, 0.05f);
  });
  P(m, kDark, [](Mesh& g) { g.AddBevelBox({-1.9f, 2.3f, -1.6f}, {1.9f, 3.3f, 0.2f}, 0.05f); });
  P(m, kSulphur, [](Mesh& g) {
    for (int s : {-1, 1}) g.AddEllipsoid({s * 1.3f, 5.0f, -1.85f}, {0.45f, 0.3f, 0.15f}, 6, 3);
  });
  return m;
}

// The monster base: a stone coffin standing against the back; its two doors swing open
// toward the camera (frame 0 shut, 120 open).
XScene MonsterBase() {
  rig::Rig r;
  int root = r.Add("Monsterbase", -1, {0, 0, 0});
  // The door bones sit at the outer edges, x -3 and 3, so the doors turn about their sides and
  // part in the middle. The frame hangs on the root and does not move.
  int dl = r.Add("TuerLinks", root, {-3.0f, 0, 0.9f});
  int dr = r.Add("TuerRechts", root, {3.0f, 0, 0.9f});
  Mesh frame;
  P(frame, kStone, [](Mesh& g) {
    for (float x : {-3.8f, 3.0f}) g.AddBevelBox({x, 0, 0.6f}, {x + 0.8f, 7.4f, 3.6f}, 0.2f);
    g.AddBevelBox({-3.8f, 7.4f, 0.4f}, {3.8f, 8.0f, 3.6f}, 0.25f);
    g.AddBevelBox({-3.0f, 0, 3.2f}, {3.0f, 7.4f, 3.6f}, 0.1f);
  });
  P(frame, kDark, [](Mesh& g) { g.AddBevelBox({-3.0f, 0.05f, 1.4f}, {3.0f, 7.35f, 3.2f}, 0.05f); });
  P(frame, kRust, [](Mesh& g) { g.AddBevelBox({-3.9f, 7.0f, 0.3f}, {3.9f, 7.4f, 0.7f}, 0.05f); });
  r.Attach(root, std::move(frame));
  for (int s : {-1, 1}) {
    // Both doors are built by the same code, mirrored by their x range: -3 to 0 and 0 to 3. Bone
    // emblem and rust strip are placed from x0 and x1, so they follow a change of width.
    int d = s < 0 ? dl : dr;
    Mesh door;
    float x0 = s < 0 ? -3.0f : 0.0f, x1 = s < 0 ? 0.0f : 3.0f;
    P(door, kStone, [&](Mesh& g) { g.AddBevelBox({x0, 0.1f, 0.75f}, {x1, 7.3f, 1.1f}, 0.12f); });
    P(door, kBone, [&](Mesh& g) { g.AddEllipsoid({(x0 + x1) * 0.5f, 4.8f, 0.7f}, {0.6f, 0.7f, 0.2f}, 6, 3); });
    P(door, kRust, [&](Mesh& g) { g.AddBevelBox({x0 + 0.2f, 2.0f, 0.6f}, {x1 - 0.2f, 2.4f, 0.8f}, 0.05f); });
    r.Attach(d, std::move(door));
  }
  rig::Timeline tl;
  tl.Segment(0, 120, 4, [&](float t) {
    rig::Pose p(r.bones.size());
    // One angle with opposite signs opens both doors as mirror images. At t = 1 it is 1.5 radians,
    // about 86 degrees.
    float a = 1.5f * t;
    p[size_t(dl)].rot = {0, a, 0};
    p[size_t(dr)].rot = {0, -a, 0};
    return p;
  });
  return rig::BuildFile(r, tl.Keys());
}

}  // namespace

// Unlike the face pieces, these name their textures, so WriteGameData writes the common atlas
// under each name. AtlasPieces appends them to its own list.
std::vector<Piece> GateAtlasPieces() {
  std::vector<Piece> v;
  v.push_back(Make("doorsarko.x", Static("DoorSarko", DoorFramePiece(0)), {"doorsarko.png"}));
  v.push_back(Make("doortreasure.x", Static("DoorTreasure", DoorFramePiece(1)), {"doortreasure.png"}));
  v.push_back(Make("door-skull.x", Static("DoorSkull", SkullFrame()), {"door-skull.png"}));
  v.push_back(Make("islandhead.x", Static("IslandHead", IslandHead()), {"islandhead.jpg"}));
  v.push_back(Make("monsterbase.x", MonsterBase(), {"monsterbase.png"}));
  return v;
}

}  // namespace content::gamedata
