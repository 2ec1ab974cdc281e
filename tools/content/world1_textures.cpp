/*
 * Paints stone, rope, wood, rock, murals, sky pictures and object swatches from procedural noise.
 * The texture recipes share one path: noise, brick and carving fields are built first, a per-pixel
 * loop blends them into height, albedo and gloss on a Surface, and Bake turns that into a
 * TextureSet. BackBig and Clouds write their pixels straight into an image instead. Colours mostly
 * come from a Palette passed in, which is how other worlds reuse the recipes. The seeds are fixed
 * or passed in, and the order of blends inside each loop decides what covers what.
 */
#include "tools/content/world1_textures.h"

#include <algorithm>
#include <cmath>

namespace content::world1 {

namespace {
// These repeat the stone, stain, paint, root and moss defaults of Palette. Only BackBig and the
// plain ObjectMaterials read them; the other recipes shadow the names with locals taken from their
// palette, so a colour changed here must be changed in Palette too.
const Rgb kLight{228, 216, 184}, kDark{168, 152, 118}, kOchreC{204, 146, 70}, kJadeC{58, 148, 108},
    kRootC{98, 68, 44}, kMossC{96, 126, 64};
}

const Palette& World1Palette() {
  static const Palette p;
  return p;
}

TextureSet Stone(const StoneRecipe& r) {
  const Palette& P = r.palette ? *r.palette : World1Palette();
  // These locals hide the file-level constants of the same names; without them every world would
  // get world 1's stone.
  const Rgb kLight = P.light, kDark = P.dark, kOchreC = P.stain, kJadeC = P.paint, kRootC = P.root, kMossC = P.moss;
  int n = r.size;
  Surface s(n, n);
  Field id;
  // base is the block relief, lowest in the joints, and id is one value per block, used below to
  // tint whole blocks.
  Field base = Bricks(n, n, r.layout, &id);
  Field rough = Fbm(n, n, r.seed, 8, 5);
  Field stain = Fbm(n, n, r.seed + 11, 3, 3);
  Field mossN = Fbm(n, n, r.seed + 23, 5, 4);
  Field pits = Cellular(n, n, r.seed + 31, std::max(6, n / 14));
  Field carve(n, n), roots(n, n);
  // Glyphs sit in the middle of chosen blocks.
  float rowH = float(n) / r.layout.rows, colW = float(n) / r.layout.cols;
  // Row and column are hashed separately, so two glyphs may land on the same block. Both counts
  // must be above zero because they are divisors here.
  for (int g = 0; g < r.glyphs; ++g) {
    int row = int(Hash(r.seed, uint32_t(g), 1) % uint32_t(r.layout.rows));
    int col = int(Hash(r.seed, uint32_t(g), 2) % uint32_t(r.layout.cols));
    // Odd rows are offset like the bricks. At size 256 with 2 columns and stagger 0.5 the shift is
    // 64, which puts column 0's centre at 128 instead of 64.
    float shift = (row % 2) * r.layout.stagger * colW;
    float cx = col * colW + colW * 0.5f + shift, cy = row * rowH + rowH * 0.5f;
    float size = std::min(rowH, colW) * 0.7f;
    StampGlyph(carve, cx, cy, size, r.seed * 13 + uint32_t(g), -0.55f);
  }
  if (r.serpent) StampSerpent(carve, n * 0.05f, n * 0.85f, n * 0.5f, rowH * 0.18f, rowH * 0.35f, r.seed, -0.45f);
  for (int k = 0; k < r.cracks; ++k) {
    // The last Hash01 argument keeps the draws for x, y and direction independent of each other
    // and of the glyph and root draws.
    auto pts = Wander(Hash01(r.seed, uint32_t(k), 5) * n, Hash01(r.seed, uint32_t(k), 6) * n,
                      Hash01(r.seed, uint32_t(k), 7) * 6.28f, 14, n / 40.0f, 0.6f, r.seed + uint32_t(k));
    StampStroke(carve, pts, 1.2f, -0.6f);
  }
  // The palette can veto roots altogether, whatever count the recipe asks for.
  for (int k = 0; k < (P.roots ? r.roots : 0); ++k) {
    // Roots come down from the top edge and wander, thinning out.
    float x = Hash01(r.seed, uint32_t(k), 9) * n;
    auto pts = Wander(x, -2, 1.57f + (Hash01(r.seed, uint32_t(k), 10) - 0.5f), 18, n / 24.0f, 0.45f,
                      r.seed * 7 + uint32_t(k));
    StampStroke(roots, pts, n / 90.0f + 1.0f, 0.7f);
    // The branch leaves the root at its seventh point, so the root's step count above must stay
    // large enough for pts[6] to exist.
    auto branch = Wander(pts[6][0], pts[6][1], 0.3f + Hash01(r.seed, uint32_t(k), 11) * 2.5f, 8, n / 32.0f, 0.5f,
                         r.seed * 5 + uint32_t(k));
    StampStroke(roots, branch, n / 150.0f + 0.8f, 0.5f);
  }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float b = base.At(x, y), ro = rough.At(x, y);
      float h = b * (0.78f + 0.22f * ro);
      float pit = pits.At(x, y);
      // Pits are scaled by b, so they fade out toward the joints. The deepest pit on a full-height
      // block takes off 0.14 * 1.6 = 0.224.
      if (pit < 0.14f) h -= (0.14f - pit) * 1.6f * b;
      // Carving weakens near joints: it has full depth from b = 0.67 upward, but only 30% at b =
      // 0.2.
      float c = carve.At(x, y) * std::min(1.0f, b * 1.5f);
      float rt = std::clamp(roots.At(x, y), 0.0f, 1.0f);
      // Taking the maximum lays roots over the stone and across carvings instead of adding to
      // them. As rt is at least 0, it also keeps the height from going negative.
      h = std::max(h + c, rt * 1.05f);
      s.height.At(x, y) = h;
      Rgb a = Mix(kDark, kLight, std::clamp(0.3f + 0.45f * id.At(x, y) + 0.35f * (ro - 0.5f), 0.0f, 1.0f));
      // Stains begin where the noise passes 0.58 and reach their 0.35 cap at 0.72, so the stone
      // always shows through.
      float st = std::clamp((stain.At(x, y) - 0.58f) * 2.5f, 0.0f, 0.35f);
      a = Mix(a, kOchreC, st);
      // More moss both lowers the noise threshold and strengthens the cover. At 0.6 growth starts
      // at 0.47 instead of 0.62 and covers at most 60%; at 0 there is none.
      float moss = std::clamp((mossN.At(x, y) - 0.62f + r.moss * 0.25f) * 4.0f, 0.0f, 1.0f) * r.moss;
      if (b < 0.5f) moss = std::max(moss, r.moss * 0.6f);  // moss gathers in the joints
      a = Mix(a, kMossC, moss);
      if (b < 0.2f) a = Scale(a, 0.62f);  // joints
      // The glow comes after the joint darkening so that it isn't dimmed by it. It fades linearly
      // to nothing at b = 0.35: with seamGlow 0.9 the mix is 0.9 at b = 0 and 0.45 at b = 0.175.
      if (P.seamGlow > 0 && b < 0.35f) a = Mix(a, P.seam, P.seamGlow * (1.0f - b / 0.35f));
      // Carving is negative, so its depth doubles as the paint mask, which is full from a depth of
      // one third.
      float paint = std::clamp(-c * 3.0f, 0.0f, 1.0f);
      a = Mix(a, kJadeC, paint * 0.75f);
      // Roots are blended last so that they hide paint, moss and glow beneath them; they are
      // opaque from rt = 0.5.
      a = Mix(a, Scale(kRootC, 0.8f + 0.4f * ro), std::clamp(rt * 2.0f, 0.0f, 1.0f));
      s.Albedo(x, y) = Scale(a, r.brightness);
      s.gloss.At(x, y) = std::min(1.0f, 0.1f + P.gloss + 0.5f * paint + 0.3f * moss + 0.15f * rt);
    }
  return Bake(s, r.relief);
}

TextureSet Rope(const Palette& p) {
  int n = 128;
  Surface s(n, n);
  Field g = Fbm(n, n, 77, 16, 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The stripes run 12 whole cycles across and 4 down, so the twist meets itself at the edges
      // when the texture repeats along a rope.
      float twist = std::sin((x * 3.0f + y * 1.0f) * 2 * kPi / n * 4);
      s.height.At(x, y) = 0.5f + 0.45f * twist + 0.1f * g.At(x, y);
      s.Albedo(x, y) = Scale(p.rope, 0.75f + 0.25f * (twist * 0.5f + 0.5f) + 0.1f * g.At(x, y));
      s.gloss.At(x, y) = 0.08f;
    }
  return Bake(s, 3.0f);
}

TextureSet Planks(const Palette& p) {
  int n = 256;
  Surface s(n, n);
  BrickLayout lay;
  lay.rows = 5;
  lay.cols = 1;
  lay.stagger = 0;
  lay.joint = 2;
  lay.bevel = 4;
  lay.seed = 55;
  Field id;
  Field base = Bricks(n, n, lay, &id);
  Field g = Fbm(n, n, 56, 4, 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The sine runs over y, so the grain follows the board's length; the noise bends it, and the
      // id term shifts its phase so neighbouring boards differ.
      float grain = std::sin(y * 0.9f + g.At(x, y) * 9 + id.At(x, y) * 20);
      float b = base.At(x, y);
      s.height.At(x, y) = b * (0.85f + 0.08f * grain);
      Rgb wood = Mix(p.plankDark, p.plankLight, 0.5f + 0.3f * grain + 0.3f * (id.At(x, y) - 0.5f));
      if (b < 0.2f) wood = Scale(wood, 0.5f);
      s.Albedo(x, y) = wood;
      s.gloss.At(x, y) = 0.12f;
    }
  return Bake(s, 4.0f);
}

// Lumpy bedrock: cellular boulders with rough faces, dark in the cracks, moss on top.
TextureSet Rock(uint32_t seed, const Palette& p) {
  const Rgb kLight = p.light, kDark = p.dark, kMossC = p.moss;
  int n = 256;
  Surface s(n, n);
  Field lumps = Cellular(n, n, seed, 7);
  Field rough = Fbm(n, n, seed + 1, 8, 5);
  Field mossN = Fbm(n, n, seed + 2, 4, 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float l = std::clamp(lumps.At(x, y) * 1.6f, 0.0f, 1.0f);
      // Each boulder is a dome: l = 0 gives 0.75, l = 0.5 gives 0.5625 and l = 1 gives 0, before
      // up to a quarter of roughness is added.
      float h = (1.0f - l * l) * 0.75f + 0.25f * rough.At(x, y);
      s.height.At(x, y) = h;
      Rgb a = Mix(kDark, kLight, std::clamp(0.2f + 0.6f * rough.At(x, y), 0.0f, 1.0f));
      a = Scale(a, 0.72f);
      if (h < 0.25f) a = Scale(a, 0.55f);
      float moss = std::clamp((mossN.At(x, y) - 0.55f) * 3.0f, 0.0f, 0.7f);
      a = Mix(a, kMossC, moss);
      s.Albedo(x, y) = a;
      s.gloss.At(x, y) = 0.05f + 0.2f * moss;
    }
  return Bake(s, 7.0f);
}

TextureSet Mural(int motif, int size, const Palette& p) {
  const Rgb kLight = p.light, kDark = p.dark, kOchreC = p.stain, kJadeC = p.paint;
  // The recipe only carries the seed, layout and brightness here; Stone is not called. One row and
  // one column make the whole picture a single slab.
  StoneRecipe r;
  r.seed = 900 + uint32_t(motif);
  r.layout.rows = 1;
  r.layout.cols = 1;
  r.layout.bevel = size / 16.0f;
  r.layout.joint = 2;
  r.size = size;
  r.brightness = 0.8f;
  Surface s(size, size);
  Field carve(size, size);
  float c = size * 0.5f;
  switch (motif % 8) {
    case 0: StampGlyph(carve, c, c, size * 0.7f, 1, -0.6f); break;
    case 1: StampSerpent(carve, size * 0.1f, size * 0.8f, c, size * 0.12f, size * 0.18f, 3, -0.5f); break;
    case 2: {  // sun disc with rays
      std::vector<std::array<float, 2>> ring;
      // Index 24 repeats the first point, which closes the ring.
      for (int i = 0; i <= 24; ++i) ring.push_back({c + std::cos(i * kPi / 12) * size * 0.22f, c + std::sin(i * kPi / 12) * size * 0.22f});
      StampStroke(carve, ring, size / 40.0f, -0.6f);
      for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        StampStroke(carve, {{c + std::cos(a) * size * 0.28f, c + std::sin(a) * size * 0.28f},
                            {c + std::cos(a) * size * 0.42f, c + std::sin(a) * size * 0.42f}}, size / 50.0f, -0.6f);
      }
      break;
    }
    case 3: {  // stepped pyramid outline
      for (int i = 0; i < 4; ++i) {
        // Each tier rises by the same 0.14 that the next one's base moves up, so the outlines
        // stack without gaps while the half-width shrinks from 0.38 to 0.14.
        float w = size * (0.38f - i * 0.08f), y0 = size * (0.8f - i * 0.14f);
        StampStroke(carve, {{c - w, y0}, {c + w, y0}, {c + w, y0 - size * 0.14f}, {c - w, y0 - size * 0.14f}, {c - w, y0}},
                    size / 60.0f, -0.6f);
      }
      break;
    }
    case 4: {  // mask: eyes, nose, ear spools
      StampGlyph(carve, c - size * 0.16f, c - size * 0.1f, size * 0.22f, 5, -0.5f);
      StampGlyph(carve, c + size * 0.16f, c - size * 0.1f, size * 0.22f, 6, -0.5f);
      StampStroke(carve, {{c - size * 0.2f, c + size * 0.22f}, {c + size * 0.2f, c + size * 0.22f}}, size / 30.0f, -0.6f);
      break;
    }
    case 5:
      for (int i = 0; i < 4; ++i) StampGlyph(carve, size * (0.27f + 0.46f * (i % 2)), size * (0.27f + 0.46f * (i / 2)), size * 0.36f, uint32_t(10 + i), -0.55f);
      break;
    case 6: {  // spiral wind sign
      std::vector<std::array<float, 2>> sp;
      for (int i = 0; i <= 60; ++i) {
        // Angle and radius grow together: three full turns from the centre out to 0.38 of the
        // size.
        float t = i / 60.0f, a = t * 6 * kPi;
        sp.push_back({c + std::cos(a) * size * 0.38f * t, c + std::sin(a) * size * 0.38f * t});
      }
      StampStroke(carve, sp, size / 45.0f, -0.6f);
      break;
    }
    default:  // jaguar paw: pad and toes
      // A very short stroke with a large width leaves a round dab; the toes below are made the
      // same way, spaced evenly about the centre.
      StampStroke(carve, {{c, c + size * 0.12f}, {c, c + size * 0.13f}}, size * 0.14f, -0.5f);
      for (int i = 0; i < 4; ++i) StampStroke(carve, {{c - size * 0.21f + i * size * 0.14f, c - size * 0.15f}, {c - size * 0.21f + i * size * 0.14f, c - size * 0.14f}}, size * 0.06f, -0.5f);
  }
  Field rough = Fbm(size, size, r.seed, 8, 4);
  Field base = Bricks(size, size, r.layout);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float cv = carve.At(x, y);
      s.height.At(x, y) = base.At(x, y) * (0.8f + 0.2f * rough.At(x, y)) + cv;
      Rgb a = Mix(kDark, kLight, 0.4f + 0.4f * rough.At(x, y));
      // Odd motifs are filled with the stain colour and even ones with the paint colour.
      a = Mix(a, motif % 2 ? kOchreC : kJadeC, std::clamp(-cv * 2.5f, 0.0f, 0.85f));
      s.Albedo(x, y) = Scale(a, r.brightness);
      s.gloss.At(x, y) = 0.1f + 0.4f * std::clamp(-cv * 2, 0.0f, 1.0f);
    }
  return Bake(s, size / 40.0f);
}

platform::ImageRGBA BackBig() {
  int n = 256;
  platform::ImageRGBA img = SolidImage(n, n, 0, 0, 0);
  Field leaves = Fbm(n, n, 4242, 12, 4);
  Field stoneN = Fbm(n, n, 4243, 24, 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float t = float(y) / n;
      Rgb sky = Mix(Rgb{246, 196, 120}, Rgb{236, 132, 70}, t);
      // A stepped pyramid with a temple on top, centred.
      float dx = std::fabs(x - n * 0.5f);
      // Steps count upward from the base in bands of about 23 pixels. The cast truncates toward
      // zero, so rows just under the base also give 0, which is why the pyramid test checks y as
      // well.
      int step = int((n * 0.82f - y) / (n * 0.09f));
      float halfW = n * 0.42f - step * n * 0.06f;
      bool pyramid = y < n * 0.82f && y > n * 0.2f && dx < halfW && step >= 0 && step < 6;
      bool temple = y <= n * 0.28f && y > n * 0.14f && dx < n * 0.07f;
      bool stairs = y < n * 0.82f && y > n * 0.28f && dx < n * 0.05f;
      Rgb c = sky;
      if (pyramid || temple) {
        // Darkens the outer 3 pixels and the lowest 3 rows of a step so the terraces read apart.
        float edge = (halfW - dx) < 3 || int(n * 0.82f - y) % int(n * 0.09f) < 3 ? 0.7f : 1.0f;
        c = Scale(Mix(kDark, kLight, 0.3f + 0.5f * stoneN.At(x, y)), edge);
        if (temple && dx < n * 0.025f && y > n * 0.2f) c = {40, 30, 24};
      }
      // Drawn over the pyramid, in bands of 3 rows that alternate in brightness. The canopy
      // follows and may cover all of it.
      if (stairs) c = Scale(kLight, 0.8f + 0.2f * ((y / 3) % 2));
      // Jungle canopy along the bottom and sides.
      float canopy = n * (0.72f + 0.12f * std::sin(x * 0.07f) + 0.08f * leaves.At(x, y));
      if (y > canopy || (dx > n * 0.4f && y > n * 0.45f + 0.2f * n * leaves.At(x, y)))
        c = Mix(Rgb{34, 70, 36}, Rgb{70, 120, 52}, leaves.At(x, y));
      uint8_t* p = img.at(x, y);
      p[0] = uint8_t(std::clamp(c[0], 0.0f, 255.0f));
      p[1] = uint8_t(std::clamp(c[1], 0.0f, 255.0f));
      p[2] = uint8_t(std::clamp(c[2], 0.0f, 255.0f));
    }
  return img;
}

platform::ImageRGBA Clouds(const Palette& pal) {
  int n = 256;
  platform::ImageRGBA img = SolidImage(n, n, 255, 255, 255, 0);
  Field f = Fbm(n, n, 5150, 4, 5);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Fade to nothing at the borders so the plane's edge never shows.
      float ex = std::min(x, n - 1 - x) / (n * 0.2f), ey = std::min(y, n - 1 - y) / (n * 0.2f);
      // The fade spans the outer 51 pixels on each side, and the nearer border decides.
      float fade = std::clamp(std::min(ex, ey), 0.0f, 1.0f);
      float d = std::clamp((f.At(x, y) - 0.45f) * 3.0f, 0.0f, 1.0f) * fade;
      uint8_t* p = img.at(x, y);
      float v = 0.8f + 0.2f * d;
      p[0] = uint8_t(std::min(255.0f, pal.sky[0] * v + 55 * d));
      p[1] = uint8_t(std::min(255.0f, pal.sky[1] * v + 55 * d));
      p[2] = uint8_t(std::min(255.0f, pal.sky[2] * v + 65 * d));
      // Even the densest cloud stays translucent at alpha 200; densities below about 0.08 are cut
      // to 0.
      int a = int(d * 200);
      p[3] = uint8_t(a < 16 ? 0 : a);  // below the alpha test anyway: make it clean zero
    }
  return img;
}

// Albedo is left unset because WriteWorld takes only the bump and mask from this set.
TextureSet FlatMaps(int size) {
  Surface s(size, size);
  Field g = Fbm(size, size, 31337, 8, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      s.height.At(x, y) = g.At(x, y);
      s.gloss.At(x, y) = 0.1f + 0.1f * g.At(x, y);
    }
  return Bake(s, 2.0f);
}

// The order must match ObjCell entry for entry, since meshes and the palette version below pick
// materials by that index.
const std::vector<Material>& ObjectMaterials() {
  static const std::vector<Material> m = {
      {kLight, Pattern::Stone, 0.12f},          {kDark, Pattern::Stone, 0.1f},
      {kJadeC, Pattern::Metal, 0.7f},           {kOchreC, Pattern::Plain, 0.15f},
      {kRootC, Pattern::Wood, 0.15f},           {{70, 128, 58}, Pattern::Leaf, 0.3f},
      {{112, 62, 88}, Pattern::Cloth, 0.15f},   {{30, 24, 20}, Pattern::Plain, 0.05f},
      {{90, 170, 190}, Pattern::Metal, 0.95f},  {{226, 218, 190}, Pattern::Plain, 0.25f},
      {{222, 176, 64}, Pattern::Metal, 0.9f},   {{178, 96, 58}, Pattern::Stone, 0.1f},
      {{255, 200, 90}, Pattern::Flame, 0.0f},   {{64, 60, 58}, Pattern::Metal, 0.6f},
  };
  return m;
}

// Works on a copy and replaces colours only, so patterns, gloss and cell positions stay valid for
// the shared meshes. Cells not named here, such as kGold and kFlame, look the same in every world.
std::vector<Material> ObjectMaterials(const Palette& p) {
  std::vector<Material> m = ObjectMaterials();
  m[kLime].colour = p.light;
  m[kLimeDark].colour = p.dark;
  m[kJade].colour = p.paint;
  m[kOchre].colour = p.stain;
  m[kRoot].colour = p.root;
  m[kLeaf].colour = p.moss;
  m[kClay].colour = Mix(p.stain, p.dark, 0.5f);
  return m;
}

}  // namespace content::world1
