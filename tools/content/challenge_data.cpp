#include "tools/content/challenge_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/content_tree.h"
#include "tools/content/mesh.h"
#include "tools/content/texture.h"
#include "tools/content/x_writer.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265f;
// The stone rolls with its centre 0.77 cells up, drawn at scale 0.12.
constexpr float kStoneRadius = 0.77f / 0.12f;

XScene Single(const std::string& frame, Mesh mesh) {
  XScene sc;
  int f = sc.AddFrame(frame, Mat4::Identity(), -1);
  sc.frames[size_t(f)].mesh = std::move(mesh);
  return sc;
}

// Two by two cells (16 units at the game's scale 0.125), its top at the floor's height.
Mesh FloorPlate() {
  Mesh m;
  m.AddBevelBox({-8, -0.8f, -8}, {8, 0, 8}, 0.35f);
  m.SetUV({{0, 0, 1, 1}, {-8, -0.8f, -8}, 16});
  return m;
}

// A round stone with a few flattened knocks, so its roll shows.
Mesh RollingStone() {
  Mesh m;
  m.AddEllipsoid({0, 0, 0}, {kStoneRadius, kStoneRadius, kStoneRadius}, 16, 10);
  for (int k = 0; k < 5; ++k) {
    const float a = 2 * kPi * Hash01(71, uint32_t(k)), b = kPi * (Hash01(71, uint32_t(k), 1) - 0.5f);
    const Vec3 d{std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
    m.AddEllipsoid(d * (kStoneRadius * 0.62f), {kStoneRadius * 0.5f, kStoneRadius * 0.5f, kStoneRadius * 0.5f}, 8, 5);
  }
  m.SetUV({{0, 0, 1, 1}, {-kStoneRadius, -kStoneRadius, -kStoneRadius}, 2 * kStoneRadius});
  return m;
}

// Polished stone with dark veins, tinted by the world.
TextureSet Marble(uint32_t seed, const Rgb& tint) {
  const int n = 256;
  Surface s(n, n);
  Field warp = Fbm(n, n, seed, 4, 5);
  Field fine = Fbm(n, n, seed + 1, 16, 3);
  Field slabs = Cellular(n, n, seed + 2, 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float t = (float(x) + float(y) * 0.6f) / float(n);
      const float v = std::fabs(std::sin((t * 3 + warp.At(x, y) * 2.5f) * kPi));
      const float vein = std::pow(1.0f - v, 8.0f);
      const float joint = std::clamp((slabs.At(x, y) - 0.05f) * 12.0f, 0.0f, 1.0f);
      s.height.At(x, y) = 0.85f + 0.1f * fine.At(x, y) - 0.15f * vein;
      Rgb a = Scale(tint, 0.82f + 0.18f * fine.At(x, y));
      a = Mix(a, Rgb{60, 52, 48}, std::min(vein * 0.8f, 0.8f));
      s.Albedo(x, y) = Scale(a, 0.75f + 0.25f * joint);
      s.gloss.At(x, y) = 0.55f - 0.3f * vein;
    }
  return Bake(s, 3.0f);
}

// Rough granite for the stone: grey lumps, darker pits.
TextureSet Granite(uint32_t seed, const Rgb& tint) {
  const int n = 256;
  Surface s(n, n);
  Field lumps = Cellular(n, n, seed, 9);
  Field grain = Fbm(n, n, seed + 1, 24, 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float l = std::clamp(lumps.At(x, y) * 1.5f, 0.0f, 1.0f);
      const float h = (1.0f - l * l) * 0.7f + 0.3f * grain.At(x, y);
      s.height.At(x, y) = h;
      Rgb a = Mix(Rgb{70, 66, 62}, tint, std::clamp(0.25f + 0.7f * grain.At(x, y), 0.0f, 1.0f));
      if (h < 0.3f) a = Scale(a, 0.6f);
      s.Albedo(x, y) = a;
      s.gloss.At(x, y) = 0.08f + 0.15f * grain.At(x, y);
    }
  return Bake(s, 6.0f);
}

void WriteSet(ContentTree& tree, const std::string& stem, const TextureSet& t) {
  tree.WritePNG(stem + ".png", t.diffuse);
  tree.WritePNG(stem + "-bump.png", t.bump);
  tree.WritePNG(stem + "-mask.png", t.mask);
}

// Each world's own marble and stone, warm to cool as its tombs are.
const Rgb kWorldTint[8] = {{226, 214, 190}, {232, 210, 170}, {200, 214, 200}, {214, 196, 196},
                           {200, 204, 224}, {196, 200, 196}, {224, 190, 170}, {220, 206, 186}};

}  // namespace

void WriteChallengeData(ContentTree& tree) {
  const XScene plate = Single("Bodenplatte", FloorPlate());
  const XScene stone = Single("RollingStone", RollingStone());
  for (int w = 1; w <= 8; ++w) {
    const std::string folder = "Data\\Welt" + std::to_string(w) + "\\";
    const Rgb& tint = kWorldTint[w - 1];
    tree.WriteX(folder + "bodenplatte.x", plate);
    tree.WriteX(folder + "rolling_stone.x", stone);
    WriteSet(tree, folder + "marble", Marble(500 + uint32_t(w), tint));
    WriteSet(tree, folder + "rolling_stone", Granite(600 + uint32_t(w), Scale(tint, 0.7f)));
  }
  // The arch and the common marble ("Data\\bogen.x", "Data\\marble") are the crematory's, which
  // shares them with the track.
}

}  // namespace content
