// Worlds 2-8: each world's palette, its relief on the shared tile shapes, its objects in its
// own colours and its own colours of the monsters it loads from its folder. The recipes are
// world 1's; what a world changes is listed in its row.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "tools/content/content_tree.h"
#include "tools/content/material_atlas.h"
#include "tools/content/monsters.h"
#include "tools/content/screens_parts.h"
#include "tools/content/world1_objects.h"
#include "tools/content/world1_textures.h"
#include "tools/content/crematory_pieces.h"
#include "tools/content/world_tiles.h"

namespace content {

namespace {

using world1::Palette;

struct LaterWorld {
  int number;
  Motif motif;
  Palette palette;
};

Palette Make(Rgb light, Rgb dark, Rgb stain, Rgb paint, Rgb moss, Rgb root) {
  Palette p;
  p.light = light;
  p.dark = dark;
  p.stain = stain;
  p.paint = paint;
  p.moss = moss;
  p.root = root;
  return p;
}

const std::vector<LaterWorld>& Table() {
  static const std::vector<LaterWorld> t = [] {
    std::vector<LaterWorld> v;
    {  // Egyptian royal tombs: sandstone gold, lapis, black
      Palette p = Make({226, 194, 124}, {158, 118, 62}, {196, 150, 70}, {36, 70, 168}, {200, 164, 96}, {34, 28, 24});
      p.rope = {206, 176, 112};
      p.plankDark = {120, 82, 44};
      p.plankLight = {176, 128, 70};
      p.sky = {255, 244, 214};
      p.roots = false;
      v.push_back({2, Motif::Egyptian, p});
    }
    {  // dripstone caves: wet grey-green rock, mineral cyan
      Palette p = Make({128, 146, 134}, {58, 72, 66}, {76, 176, 180}, {70, 206, 214}, {72, 124, 62}, {150, 160, 146});
      p.gloss = 0.35f;
      p.rope = {140, 126, 98};
      p.plankDark = {70, 62, 50};
      p.plankLight = {104, 94, 74};
      p.sky = {150, 172, 172};
      v.push_back({3, Motif::Dripstone, p});
    }
    {  // Romanian tombs: dark oak, wrought iron, deep red
      Palette p = Make({150, 132, 120}, {78, 66, 60}, {128, 30, 32}, {150, 22, 30}, {70, 80, 50}, {58, 38, 24});
      p.rope = {120, 96, 70};
      p.plankDark = {50, 33, 22};
      p.plankLight = {92, 62, 38};
      p.sky = {172, 162, 172};
      v.push_back({4, Motif::Timber, p});
    }
    {  // Alaskan ice caves: ice blue, white, slate
      Palette p = Make({218, 236, 252}, {116, 150, 184}, {150, 192, 232}, {64, 128, 204}, {244, 250, 255}, {88, 98, 112});
      p.gloss = 0.45f;
      p.rope = {150, 150, 146};
      p.plankDark = {96, 102, 110};
      p.plankLight = {150, 152, 156};
      p.sky = {222, 236, 255};
      p.roots = false;
      v.push_back({5, Motif::Ice, p});
    }
    {  // Gothic tombs: cold grey stone, moss green, bone
      Palette p = Make({168, 170, 168}, {88, 92, 96}, {106, 128, 78}, {226, 214, 178}, {78, 112, 58}, {58, 62, 58});
      p.rope = {150, 132, 100};
      p.plankDark = {64, 56, 48};
      p.plankLight = {104, 92, 76};
      p.sky = {182, 186, 196};
      v.push_back({6, Motif::Gothic, p});
    }
    {  // volcanic halls: basalt black, lava orange, ember red
      Palette p = Make({82, 76, 72}, {26, 24, 24}, {150, 48, 28}, {255, 132, 40}, {92, 90, 86}, {18, 16, 18});
      p.seam = {255, 112, 28};
      p.seamGlow = 0.9f;
      p.gloss = 0.12f;
      p.rope = {120, 90, 60};
      p.plankDark = {38, 28, 24};
      p.plankLight = {84, 58, 40};
      p.sky = {118, 82, 72};
      p.roots = false;
      v.push_back({7, Motif::Basalt, p});
    }
    {  // Chinese temple tombs: cinnabar, jade, gold, dark lacquer
      Palette p = Make({188, 66, 50}, {92, 26, 22}, {40, 30, 28}, {224, 182, 70}, {62, 142, 102}, {28, 20, 20});
      p.gloss = 0.2f;
      p.rope = {204, 164, 84};
      p.plankDark = {104, 28, 22};
      p.plankLight = {158, 48, 36};
      p.sky = {242, 226, 210};
      p.roots = false;
      v.push_back({8, Motif::Lacquer, p});
    }
    return v;
  }();
  return t;
}

const Palette& PaletteOf(int world) {
  for (const LaterWorld& w : Table())
    if (w.number == world) return w.palette;
  return world1::World1Palette();
}

// A picture pulled toward a world's colours: its light and dark ends replace the grey
// scale, and some of the original colour stays so the parts still read apart.
platform::ImageRGBA Recolour(const platform::ImageRGBA& in, const Palette& p, float amount) {
  platform::ImageRGBA out = in;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      uint8_t* px = out.at(x, y);
      float l = (0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2]) / 255.0f;
      Rgb tone = Mix(Scale(p.dark, 0.5f), p.light, std::clamp(l * 1.2f, 0.0f, 1.0f));
      for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::clamp(px[c] * (1 - amount) + tone[size_t(c)] * amount, 0.0f, 255.0f));
    }
  return out;
}

}  // namespace

std::vector<WorldStyle> LaterWorlds() {
  std::vector<WorldStyle> v;
  for (const LaterWorld& row : Table()) {
    const Palette* p = &row.palette;
    const int n = row.number;
    WorldStyle w;
    w.number = n;
    w.seed = uint32_t(n) * 1000;
    w.motif = row.motif;
    w.palette = p;
    w.stone = world1::Stone;
    w.rope = [p] { return world1::Rope(*p); };
    w.planks = [p] { return world1::Planks(*p); };
    w.mural = [p](int motif, int size) { return world1::Mural(motif, size, *p); };
    w.backBig = [n] { return screen::LoadingScene(n); };
    w.clouds = [p] { return world1::Clouds(*p); };
    w.flatMaps = world1::FlatMaps;
    // One swatch grid serves every object of the world (the seeds only moved the grain):
    // baked once, on the one thread that writes this world.
    auto atlas = std::make_shared<std::optional<TextureSet>>();
    auto objects = [p, n, atlas](int) {
      if (!*atlas) *atlas = BakeAtlas(world1::ObjectMaterials(*p), 1000 + uint32_t(n) * 100);
      return **atlas;
    };
    w.torch = [objects](uint32_t) { return objects(0); };
    w.rock = [p](uint32_t seed) { return world1::Rock(seed, *p); };
    w.decoration = DecorationObject;
    w.decorationTexture = objects;
    w.front = FrontObject;
    w.frontTexture = objects;
    w.crematory = [p](ContentTree& tree, const WorldStyle& style) { WriteWorldCrematory(tree, style.number, *p); };
    v.push_back(std::move(w));
  }
  return v;
}

void WriteWorldMonsters(ContentTree& tree, const std::vector<MonsterFile>& monsters) {
  for (const LaterWorld& row : Table()) {
    const int n = row.number;
    // The kinds loaded from the world's folder; the flyer is the world's own kind.
    const std::string flyer = n == 6 ? "Biene" : n == 3 ? "Skully" : "Flydemon";
    for (const char* name : {"spike", "spinne", "ghost", "Mumie", "kroete", "kroetegross", "zauberer", flyer.c_str()}) {
      auto it = std::find_if(monsters.begin(), monsters.end(), [&](const MonsterFile& m) { return m.name == name; });
      if (it == monsters.end()) {
        tree.Fail(std::string("no monster ") + name);
        continue;
      }
      const std::string stem = "Data\\Welt" + std::to_string(n) + "\\" + it->name;
      tree.WritePNG(stem + ".png", Recolour(it->texture.diffuse, PaletteOf(n), 0.35f));
      tree.WritePNG(stem + "-bump.png", it->texture.bump);
      tree.WritePNG(stem + "-mask.png", it->texture.mask);
    }
  }
}

}  // namespace content
