#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content_test_util.h"
#include "game/creatures/mesh_tor.h"
#include "loaded_mesh.h"

// The second content delivery read back from the data tree: monsters, items, shots, traps,
// gates and the animated pieces, checked against the sizes the game's collision relies on.
namespace fs = std::filesystem;
using namespace content_test;

namespace {

struct MonsterCase {
  const char* file;
  float scale;          // draw scale: model units per cell = 1 / scale
  uint32_t frames;      // last death frame + 400 held + 1
  uint32_t minFrames;   // what the monster code reaches
  std::vector<std::pair<float, float>> live;  // frames the living monster plays
};

const std::vector<MonsterCase>& Monsters() {
  static const std::vector<MonsterCase> cases = {
      {"spike.x", 0.125f, 4201, 3801, {{0, 400}, {400, 700}, {700, 1400}, {1500, 2600}}},
      {"fledermaus.x", 0.125f, 701, 301, {{0, 90}}},
      {"spinne.x", 0.125f, 521, 121, {{0, 120}}},
      {"ghost.x", 0.125f, 2301, 1901, {{100, 300}, {400, 800}, {1000, 1400}}},
      {"Biene.x", 0.133f, 2301, 1901, {{100, 300}, {400, 800}, {1000, 1400}}},
      {"Skully.x", 0.133f, 1601, 1201, {{0, 400}, {400, 1200}}},
      {"Flydemon.x", 0.133f, 2301, 1901, {{100, 300}, {400, 800}, {1000, 1400}}},
      {"Maus.x", 0.125f, 671, 271, {{0, 100}, {100, 120}, {120, 270}}},
      {"Goblin.x", 0.125f, 1531, 1131, {{10, 330}, {400, 730}}},
      {"Mumie.x", 0.125f, 1211, 811, {{250, 810}}},
      {"kroete.x", 0.125f, 1021, 621, {{0, 200}, {200, 300}, {300, 620}}},
      {"kroetegross.x", 0.125f, 1021, 621, {{0, 200}, {200, 300}, {300, 620}}},
      {"zauberer.x", 0.125f, 3401, 3001, {{200, 400}, {600, 1200}, {1400, 1900}, {2100, 2400}}},
  };
  return cases;
}

// Pistol shots fly at 0.54 cell above the entity's floor.
constexpr float kBulletCell = 0.54f;

TEST(MonsterFiles, CarryTheSegmentsAndTheHeldDeathPose) {
  for (const MonsterCase& c : Monsters()) {
    Loaded m = LoadX(BinDir() / "Data" / c.file);
    ASSERT_TRUE(m.ok) << c.file;
    ASSERT_EQ(m.data.Anims.size(), 1u) << c.file;
    EXPECT_EQ(m.data.Anims[0].Name, "NoName") << c.file;
    EXPECT_EQ(m.data.Anims[0].FrameCount, c.frames) << c.file;
    EXPECT_GE(m.data.Anims[0].FrameCount, c.minFrames + 400) << c.file;
    EXPECT_LT(FaceCount(m.data), 2000u) << c.file;
    // The texture and its maps sit beside it under the monster's name.
    std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 2);
    for (const char* suffix : {".png", "-bump.png", "-mask.png"})
      EXPECT_TRUE(fs::exists(BinDir() / "Data" / (stem + suffix))) << stem << suffix;
    // The last 400 frames hold one pose: a dying monster keeps advancing.
    Posed p(c.file);
    TG2AABox a = p.At(float(c.frames - 401)), b = p.At(float(c.frames - 1));
    EXPECT_NEAR(a.Min.y, b.Min.y, 1e-3f) << c.file;
    EXPECT_NEAR(a.Max.y, b.Max.y, 1e-3f) << c.file;
  }
}

// Shared instances collide with whatever pose was drawn last, so each kind's box must do
// its job in every frame it plays alive, and stay nearly the same size.
TEST(MonsterFiles, BoxesKeepTheGameplaySizesThroughTheirAnimation) {
  for (const MonsterCase& c : Monsters()) {
    Posed p(c.file);
    std::string name = c.file;
    float bulletY = kBulletCell / c.scale;
    TG2AABox first = p.At(c.live.front().first);
    float h0 = first.Max.y - first.Min.y;
    for (const auto& [from, to] : c.live)
      for (float f = from; f <= to; f += 5) {
        TG2AABox b = p.At(f);
        if (name == "Maus.x") {
          EXPECT_LE(b.Max.y, 2.2f) << name << " frame " << f << ": shots must fly over mice";
        } else {
          EXPECT_LE(b.Min.y, bulletY) << name << " frame " << f;
          EXPECT_GE(b.Max.y, bulletY + 0.2f) << name << " frame " << f << ": a bullet at 0.54 cell must hit";
        }
        if (name == "spinne.x") {
          EXPECT_GE(b.Min.y, 3.5f) << "the spider hangs in the upper part of its cell, frame " << f;
          EXPECT_GE(b.Max.y, 7.0f) << f;
          EXPECT_LE(b.Max.y, 8.2f) << f;
        }
        if (name == "zauberer.x") {
          EXPECT_GE(b.Max.y, 6.0f) << f;
        }
        EXPECT_NEAR(b.Max.y - b.Min.y, h0, 0.2f * h0) << name << " frame " << f;
        EXPECT_LT(std::max(std::abs(b.Min.x), std::abs(b.Max.x)), 4.8f) << name << " frame " << f;
      }
  }
  // The goblin is also drawn at 0.12 and 0.17.
  Posed goblin("Goblin.x");
  for (float scale : {0.12f, 0.17f}) {
    TG2AABox b = goblin.At(10);
    EXPECT_LE(b.Min.y, kBulletCell / scale);
    EXPECT_GE(b.Max.y, kBulletCell / scale + 0.2f);
  }
}

// Items sit on the floor, fit a cell with room to spin, and stay light.
TEST(GameData, ItemsStandOnTheFloorAndFitTheirCell) {
  for (const char* f : {"bottle.x", "chest.x", "gold1.x", "itemheart.x", "treasure.x", "coinjar.x", "3bullets.x",
                        "bulletbox.x", "muenze1.x", "diamant.x", "key.x", "map.x", "rakete.x", "gewehritem.x", "rune.x"}) {
    Loaded m = LoadX(BinDir() / "Data" / f);
    ASSERT_TRUE(m.ok) << f;
    TG2AABox b;
    for (const auto& g : m.data.Geoms)
      for (const auto& v : g.Vertices) b.Add(v.Position);
    EXPECT_GE(b.Min.y, -0.05f) << f;
    EXPECT_LE(b.Min.y, 0.5f) << f;
    EXPECT_LE(b.Max.y, 4.2f) << f;
    EXPECT_GE(b.Max.y, 1.0f) << f << ": readable at play size";
    EXPECT_LE(b.Max.x - b.Min.x, 4.6f) << f;
    EXPECT_LE(b.Max.z - b.Min.z, 4.6f) << f;
    EXPECT_LE(FaceCount(m.data), 700u) << f;
  }
}

TEST(GameData, ShotsHaveTheirSizesAndPointTheWayTheyFly) {
  struct Case {
    const char* file;
    float scale;
    float lengthCells;  // longest side in cells
    char axis;          // the long axis
  };
  const Case cases[] = {{"bullet.x", 0.3f, 0.1f, 'x'},
                        {"geschossrakete.x", 0.1f, 0.3f, 'z'},
                        {"bacidball.x", 0.1f, 0.15f, 0},
                        {"blavarock.x", 0.14f, 0.2f, 0}};
  for (const Case& c : cases) {
    Loaded m = LoadX(BinDir() / "Data" / c.file);
    ASSERT_TRUE(m.ok) << c.file;
    TG2AABox b;
    for (const auto& g : m.data.Geoms)
      for (const auto& v : g.Vertices) b.Add(v.Position);
    TG2Vec3 e = b.Max - b.Min;
    float longest = std::max({e.x, e.y, e.z}) * c.scale;
    EXPECT_NEAR(longest, c.lengthCells, 0.3f * c.lengthCells) << c.file;
    if (c.axis == 'x') {
      EXPECT_EQ(longest, e.x * c.scale) << c.file;
    }
    if (c.axis == 'z') {
      EXPECT_EQ(longest, e.z * c.scale) << c.file;
    }
    // Centred on the shot's position.
    EXPECT_NEAR(b.Center().y, 0, 0.2f * longest / c.scale) << c.file;
  }
  // The bullet's tip is its narrow -x end; the rocket's nose is at -z.
  Loaded bullet = LoadX(BinDir() / "Data/bullet.x"), rocket = LoadX(BinDir() / "Data/geschossrakete.x");
  auto radiusNear = [](const Loaded& m, bool useX, float at) {
    float r = 0;
    for (const auto& g : m.data.Geoms)
      for (const auto& v : g.Vertices)
        if (std::abs((useX ? v.Position.x : v.Position.z) - at) < 0.02f * (useX ? 1 : 10))
          r = std::max(r, std::abs(v.Position.y));
    return r;
  };
  EXPECT_LT(radiusNear(bullet, true, -0.17f), 0.5f * radiusNear(bullet, true, 0.17f));
  EXPECT_LT(radiusNear(rocket, false, -1.5f), 0.5f * radiusNear(rocket, false, 1.3f));
}

TEST(GameData, TrapsAndGatesKeepTheGeometryTheCodeAssumes) {
  auto box = [](const char* f) {
    Loaded m = LoadX(BinDir() / "Data" / f);
    EXPECT_TRUE(m.ok) << f;
    EXPECT_LE(FaceCount(m.data), 700u) << f;
    return Posed(f).Rest();  // the pieces of rigged files sit in their bones' space
  };
  // Hanging traps are drawn upside down and retract by 0.7 cell: no taller than that.
  for (const char* f : {"spikes.x", "saw_shaft.x"}) {
    TG2AABox b = box(f);
    EXPECT_NEAR(b.Min.y, 0, 0.05f) << f;
    EXPECT_LE(b.Max.y, 5.6f) << f;
  }
  TG2AABox blade = box("saw_blade.x");
  EXPECT_LE(std::max({-blade.Min.x, blade.Max.x, -blade.Min.y, blade.Max.y}), 3.0f);
  EXPECT_NEAR(blade.Center().x, 0, 0.05f);
  EXPECT_NEAR(blade.Center().y, 0, 0.05f);
  // The sphere of the shrine floats about five units up.
  TG2AABox sphere = box("levelup.x");
  EXPECT_NEAR(sphere.Center().y, 5, 0.3f);
  for (const char* f : {"tor.x", "gitter.x", "sperrtorbogen.x", "upgradebogen.x", "rand1.x", "rand6.x", "islandhead.x",
                        "cobra.x", "twinsnake.x", "dragon.x", "walze.x", "feuerschale001.x", "feuerschale002.x"}) {
    TG2AABox b = box(f);
    EXPECT_GE(b.Min.x, -5.0f) << f;
    EXPECT_LE(b.Max.x, 5.0f) << f;
    EXPECT_GE(b.Min.y, -0.05f) << f;
    EXPECT_LE(b.Max.y, 9.5f) << f;
  }
  // Fire bowls: the flame sits on the rim, 0.4 and 0.2 cell up.
  EXPECT_NEAR(box("feuerschale001.x").Max.y, 3.2f, 0.4f);
  EXPECT_NEAR(box("feuerschale002.x").Max.y, 1.6f, 0.4f);
}

// The hero stands in a doorway at a level's start and its exit: the gate's leaf, whatever
// its frame, and the bars stand behind all of him, facing the camera or turned sideways.
TEST(GameData, GateLeafAndBarsStandBehindTheHeroInTheDoorway) {
  constexpr float kGateScale = 0.125f, kHeroScale = 0.11f;
  TG2AABox hero = Posed("viruzav.x").Rest();
  const float heroBack = kHeroScale * std::max({hero.Max.z, -hero.Min.z, hero.Max.x, -hero.Min.x});
  ASSERT_GT(heroBack, 0.05f);
  for (const char* f : {"tor.x", "gitter.x"}) {
    Posed gate(f);
    for (float frame : {0.0f, 1.0f, 2.0f}) {
      const float front = kGateScale * gate.At(frame).Min.z + kGateRecess;
      EXPECT_GT(front, heroBack) << f << " at frame " << frame;
      EXPECT_LT(kGateScale * gate.At(frame).Max.z + kGateRecess, 1.5f) << f << ": inside the tunnel";
    }
  }
  // The planked door is a tile drawn in the cell's plane: between its posts and under its
  // lintel, nothing of it stands before the hero.
  Loaded planks = LoadX(BinDir() / "Data" / "tor-bretter.x");
  ASSERT_TRUE(planks.ok);
  // Sight lines straight into the opening: every triangle one meets lies behind the hero.
  size_t hits = 0;
  for (float sx = -2.5f; sx <= 2.5f; sx += 0.5f)
    for (float sy = 0.5f; sy <= 7.0f; sy += 0.5f)
      for (const auto& g : planks.data.Geoms)
        for (const auto& f : g.Faces) {
          const TG2Vec3& a = g.Vertices[f.Indices[0]].Position;
          const TG2Vec3& b = g.Vertices[f.Indices[1]].Position;
          const TG2Vec3& c = g.Vertices[f.Indices[2]].Position;
          const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
          if (std::fabs(d) < 1e-6f) continue;  // edge-on
          const float u = ((b.y - c.y) * (sx - c.x) + (c.x - b.x) * (sy - c.y)) / d;
          const float v = ((c.y - a.y) * (sx - c.x) + (a.x - c.x) * (sy - c.y)) / d;
          if (u < 0 || v < 0 || u + v > 1) continue;
          ++hits;
          const float z = u * a.z + v * b.z + (1 - u - v) * c.z;
          EXPECT_GT(kGateScale * z, heroBack) << "tor-bretter.x at " << sx << "," << sy;
        }
  EXPECT_GT(hits, 0u) << "the planks fill the opening";
}

// Animated pieces carry the frames the code poses, and move between them.
TEST(GameData, AnimatedPiecesMoveOverTheirFrames) {
  struct Case {
    const char* file;
    uint32_t frames;
  };
  for (const Case& c : {Case{"monsterbase.x", 121}, Case{"schalter.x", 101}, Case{"sperrtorlinks.x", 301},
                        Case{"sperrtorrechts.x", 201}, Case{"tor.x", 3}}) {
    Loaded m = LoadX(BinDir() / "Data" / c.file);
    ASSERT_TRUE(m.ok) << c.file;
    ASSERT_EQ(m.data.Anims.size(), 1u) << c.file;
    EXPECT_EQ(m.data.Anims[0].FrameCount, c.frames) << c.file;
    // Some part moves (the leaf's bolt lifts inside the leaf's own box, so look per part).
    Posed p(c.file);
    float moved = 0;
    for (size_t g = 0; g < m.data.Geoms.size(); ++g) {
      TG2AABox a = p.PartAt(g, 0), b = p.PartAt(g, float(c.frames - 1));
      moved = std::max(moved, std::abs(a.Min.z - b.Min.z) + std::abs(a.Max.z - b.Max.z) + std::abs(a.Max.y - b.Max.y) +
                                  std::abs(a.Min.y - b.Min.y));
    }
    EXPECT_GT(moved, 0.5f) << c.file << " does not move";
  }
  // Wings swing away from the camera (+z) as they open.
  Posed left("sperrtorlinks.x"), right("sperrtorrechts.x");
  EXPECT_GT(left.At(300).Max.z, left.At(0).Max.z + 2.0f);
  EXPECT_GT(right.At(200).Max.z, right.At(0).Max.z + 2.0f);
}

// Every texture the pieces ask for exists (".jpg" requests are served as ".png"), and each
// one a model is drawn with has the "-bump" and "-mask" companions the shader asks for.
TEST(GameData, EveryNamedTextureExists) {
  for (const char* t : {"feuerschale001.png", "feuerschale001-bump.png", "feuerschale001-MASK.png", "feuerschale002-MASK.png",
                        "bottle-skull.png", "bottle-shield.png", "chest.png", "gold1.png", "golden.png", "itemheart.png",
                        "treasure.png", "coinjar.png", "3bullets.png", "bulletbox.png", "muenze1.png", "diamant.png",
                        "key.png", "map.png", "rakete.png", "gewehrrak.png", "torleer.png", "torleer-bump.png",
                        "torleer-mask.png", "torgruft.png", "gitter.png", "tor-bretterzu.png", "tor-bretteroffen.png",
                        "stein1.png", "metal.png", "sperrtorschild-key.png", "sperrtorschild-rune.png", "door-skull.png",
                        "doorsarko.png", "doortreasure.png", "bullet.png", "bacidball.png", "blavarock.png",
                        "magicsphere.png", "cobra.png", "twinsnake.png", "dragon.png", "walze.png", "upgradebogen.png",
                        "levelup.png", "schalter.png", "schalter-bump.png", "schalter-mask.png", "rand.png",
                        "rand-bump.png", "rand-mask.png", "islandhead.png", "islandhead-bump.png", "monsterbase.png",
                        "monsterbase-mask.png", "rune.png", "rune-bump.png", "rune-mask.png"})
    EXPECT_TRUE(fs::exists(BinDir() / "Data" / t)) << t;
  for (const char* stem : {"bottle-skull", "bottle-shield", "chest", "gold1", "golden", "itemheart", "treasure",
                           "coinjar", "3bullets", "bulletbox", "muenze1", "diamant", "key", "map", "rakete", "rune",
                           "bullet", "bacidball", "blavarock", "magicsphere", "metal", "cobra", "twinsnake", "dragon",
                           "islandhead", "monsterbase", "torleer", "sperrtorschild-key", "sperrtorschild-rune",
                           "doorsarko", "doortreasure", "door-skull", "schalter", "upgradebogen", "levelup", "walze"})
    for (const char* suffix : {".png", "-bump.png", "-mask.png"})
      EXPECT_TRUE(fs::exists(BinDir() / "Data" / (std::string(stem) + suffix))) << stem << suffix;
}

}  // namespace
