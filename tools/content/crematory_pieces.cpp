// The crematory's pieces: the floor buttons, the sarcophagus and its sliding lid, the marble
// arch, and the marble the arch and the statues are cut from. Drawn at scale 0.125 (the
// arch at 0.25): one cell = 8 units, floor at y 0.
#include "tools/content/crematory_pieces.h"

#include <algorithm>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/game_data.h"
#include "tools/content/material_atlas.h"
#include "tools/content/rig.h"

namespace content {

namespace {

using gamedata::Static;

// World 1's limestone, jade and ochre; the dark of the joints.
const Rgb kLime{222, 210, 178}, kLimeDark{150, 136, 104}, kJade{58, 148, 108}, kOchre{204, 146, 70},
    kShadow{52, 46, 40};

enum ButtonCell { kBtnSlab, kBtnCap, kBtnGlow, kBtnRim };
enum SargCell { kSgStone, kSgDark, kSgJade, kSgOchre };

template <class F>
void P(Mesh& into, int cell, F build) {
  Mesh m;
  build(m);
  MapToCell(m, cell);
  into.Append(m);
}

// A floor cell of stone with a round button in its middle: raised (off) or pressed down
// with its jade inlay lit (on).
Mesh Button(bool pressed) {
  Mesh m;
  P(m, kBtnSlab, [](Mesh& g) { g.AddBevelBox({-4, -0.6f, -4}, {4, 0.4f, 4}, 0.35f); });
  P(m, kBtnRim, [](Mesh& g) { g.AddCylinder({0, 0.3f, 0}, 0.3f, 2.7f, 2.5f, 10); });
  const float top = pressed ? 0.75f : 1.6f;
  P(m, pressed ? kBtnGlow : kBtnCap, [&](Mesh& g) { g.AddCylinder({0, 0.5f, 0}, top - 0.5f, 2.0f, 1.7f, 10); });
  if (!pressed)
    P(m, kBtnGlow, [](Mesh& g) { g.AddCylinder({0, 1.6f, 0}, 0.12f, 0.9f, 0.8f, 8); });
  return m;
}

// The sarcophagus body, two cells square: a stepped plinth, the chest with a jade band and
// glyph plates, an open top the lid rests on.
Mesh SarcophagusBody() {
  Mesh m;
  P(m, kSgStone, [](Mesh& g) {
    g.AddBevelBox({-7.8f, 0, -7.8f}, {7.8f, 0.9f, 7.8f}, 0.3f);
    g.AddBevelBox({-7.0f, 0.9f, -6.2f}, {7.0f, 5.2f, 6.2f}, 0.35f);
  });
  P(m, kSgJade, [](Mesh& g) {
    g.AddBevelBox({-7.15f, 3.6f, -6.35f}, {7.15f, 4.2f, 6.35f}, 0.1f);
  });
  P(m, kSgOchre, [](Mesh& g) {
    for (float x : {-4.0f, 0.0f, 4.0f}) {
      g.AddBevelBox({x - 1.4f, 1.5f, -6.45f}, {x + 1.4f, 3.2f, -6.1f}, 0.1f);
      g.AddBevelBox({x - 1.4f, 1.5f, 6.1f}, {x + 1.4f, 3.2f, 6.45f}, 0.1f);
    }
  });
  P(m, kSgDark, [](Mesh& g) { g.AddBevelBox({-6.2f, 5.0f, -5.4f}, {6.2f, 5.3f, 5.4f}, 0.05f); });
  return m;
}

// The lid: a heavy slab with a carved figure on top. Frames 0 (shut) to 112 (open): it lifts
// a little, slides off along x and tips down over the edge.
XScene SarcophagusLid() {
  rig::Rig r;
  const int root = r.Add("Sarkodeckel", -1, {0, 0, 0});
  const int lid = r.Add("Deckel", root, {0, 5.2f, 0});
  Mesh m;
  P(m, kSgStone, [](Mesh& g) {
    g.AddBevelBox({-7.3f, 5.2f, -6.5f}, {7.3f, 6.4f, 6.5f}, 0.3f);
    g.AddBevelBox({-5.5f, 6.4f, -2.2f}, {4.2f, 7.2f, 2.2f}, 0.5f);  // the carved sleeper
  });
  P(m, kSgJade, [](Mesh& g) { g.AddEllipsoid({5.2f, 7.0f, 0}, {1.4f, 1.0f, 1.6f}, 8, 4); });  // his mask
  P(m, kSgOchre, [](Mesh& g) { g.AddBevelBox({-7.4f, 5.9f, -6.6f}, {7.4f, 6.1f, 6.6f}, 0.05f); });
  r.Attach(lid, std::move(m));
  rig::Timeline tl;
  tl.Segment(0, 112, 8, [&](float t) {
    rig::Pose p(r.bones.size());
    const float slide = std::min(1.0f, t / 0.7f);
    const float tip = std::clamp((t - 0.55f) / 0.45f, 0.0f, 1.0f);
    p[size_t(lid)].shift = {9.5f * slide, 0.8f * std::sin(3.14159f * slide) - 4.2f * tip, 0};
    p[size_t(lid)].rot = {0, 0, -0.9f * tip};
    return p;
  });
  return rig::BuildFile(r, tl.Keys());
}

// A marble arch against a wall: two pillars on bases and a stepped lintel, 16 units wide
// and 12 high, facing -z.
Mesh Arch() {
  Mesh m;
  for (float x : {-8.0f, 5.6f}) {
    m.AddBevelBox({x, 0, -1.4f}, {x + 2.4f, 0.8f, 1.0f}, 0.2f);
    m.AddBevelBox({x + 0.3f, 0.8f, -1.1f}, {x + 2.1f, 9.6f, 0.8f}, 0.25f);
    m.AddBevelBox({x, 9.6f, -1.3f}, {x + 2.4f, 10.2f, 1.0f}, 0.15f);
  }
  for (int i = 0; i < 3; ++i) {
    const float w = 5.6f - 1.6f * float(i), y = 10.2f - 0.5f * float(i);
    m.AddBevelBox({-w, y - 0.5f, -1.2f}, {w, y, 0.9f}, 0.12f);
  }
  m.AddBevelBox({-8.4f, 10.2f, -1.6f}, {8.4f, 11.4f, 1.0f}, 0.3f);
  m.AddBevelBox({-1.2f, 11.4f, -1.3f}, {1.2f, 12.4f, 0.8f}, 0.2f);
  gamedata::FaceUV(m, {-8, 0, -8}, 16);
  return m;
}

// Polished marble: cream white with grey-green veins; bright in the mask, the veins duller.
TextureSet Marble(uint32_t seed) {
  const int n = 256;
  Surface s(n, n);
  Field warp = Fbm(n, n, seed, 4, 5);
  Field fine = Fbm(n, n, seed + 7, 16, 3);
  Field cells = Cellular(n, n, seed + 13, 5);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = float(x) / n, v = float(y) / n;
      // Veins: the zero lines of a warped wave, tileable because the wave repeats.
      const float wave = std::sin(6.2831853f * (2 * u + v) + 7.0f * warp.At(x, y));
      const float vein = std::pow(1.0f - std::min(1.0f, std::fabs(wave)), 10.0f);
      const float crack = std::clamp((0.06f - cells.At(x, y)) * 10.0f, 0.0f, 0.6f);
      const float dark = std::clamp(0.75f * vein + crack, 0.0f, 1.0f);
      s.height.At(x, y) = 0.9f - 0.25f * dark + 0.05f * fine.At(x, y);
      const Rgb base = Mix(Rgb{236, 230, 216}, Rgb{212, 206, 192}, fine.At(x, y));
      s.Albedo(x, y) = Mix(base, Rgb{96, 122, 108}, dark);
      s.gloss.At(x, y) = 0.85f - 0.45f * dark;
    }
  return Bake(s, 1.2f, 0.7f);
}

void WriteSet(ContentTree& tree, const std::string& stem, const TextureSet& t, const std::string& folder = "Data\\") {
  tree.WritePNG(folder + stem + ".png", t.diffuse);
  tree.WritePNG(folder + stem + "-bump.png", t.bump);
  tree.WritePNG(folder + stem + "-mask.png", t.mask);
}

// The stone, its dark, the inlay and the paint of a crematory, from a world's colours.
struct CrematoryColours {
  Rgb stone, dark, inlay, paint, shadow;
};

const CrematoryColours kWorld1Colours{kLime, kLimeDark, kJade, kOchre, kShadow};

TextureSet ButtonAtlas(const CrematoryColours& c, uint32_t seed) {
  return BakeAtlas({{c.stone, Pattern::Stone, 0.12f},
                    {c.paint, Pattern::Stone, 0.3f},
                    {Mix(c.inlay, Rgb{160, 230, 190}, 0.35f), Pattern::Plain, 0.7f},
                    {c.dark, Pattern::Stone, 0.1f}},
                   seed);
}

TextureSet SarcophagusAtlas(const CrematoryColours& c, uint32_t seed) {
  return BakeAtlas({{c.stone, Pattern::Stone, 0.15f},
                    {c.shadow, Pattern::Plain, 0.05f},
                    {c.inlay, Pattern::Stone, 0.55f},
                    {c.paint, Pattern::Stone, 0.35f}},
                   seed);
}

}  // namespace

void WriteCrematoryPieces(ContentTree& tree) {
  tree.WriteX("Data\\schalter_off.x", Static("SchalterOff", Button(false)));
  tree.WriteX("Data\\schalter_on.x", Static("SchalterOn", Button(true)));
  WriteSet(tree, "schaltertex", ButtonAtlas(kWorld1Colours, 3401));
  tree.WriteX("Data\\sarko.x", Static("Sarko", SarcophagusBody()));
  tree.WriteX("Data\\sarkodeckel.x", SarcophagusLid());
  const TextureSet sarko = SarcophagusAtlas(kWorld1Colours, 3407);
  WriteSet(tree, "sarko", sarko);
  WriteSet(tree, "sarkodeckel", sarko);
  tree.WriteX("Data\\bogen.x", Static("Bogen", Arch()));
  WriteSet(tree, "marble", Marble(3413));
}

void WriteWorldCrematory(ContentTree& tree, int world, const world1::Palette& p) {
  // The shapes are shared (from "Data\\"); the buttons and the sarcophagi take the world's
  // stone, inlay and paint, so a crematory reads as part of the tomb it opens from.
  const CrematoryColours c{p.light, p.dark, p.paint, p.stain, Scale(p.dark, 0.35f)};
  const std::string folder = "Data\\Welt" + std::to_string(world) + "\\";
  const uint32_t seed = 3400 + uint32_t(world) * 20;
  WriteSet(tree, "schaltertex", ButtonAtlas(c, seed + 1), folder);
  const TextureSet sarko = SarcophagusAtlas(c, seed + 7);
  WriteSet(tree, "sarko", sarko, folder);
  WriteSet(tree, "sarkodeckel", sarko, folder);
}

}  // namespace content
