#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "content_test_util.h"
#include "loaded_mesh.h"
#include "engine/g2_log.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_loader_x.h"
#include "tools/content/hero_model.h"
#include "tools/content/x_writer.h"

namespace fs = std::filesystem;
using namespace content_test;

namespace {

// One cell is 8 model units at the tomb's draw scale of 0.125; the hero is drawn at 0.11.
constexpr float kCellAtHeroScale = 1.0f / 0.11f;

// Every mesh we generate must load through the game's own loader without a warning.
TEST(MeshContent, EveryMeshLoadsWithoutWarnings) {
  auto files = FilesWithExtension(BinDir() / "Data", ".x");
  ASSERT_GE(files.size(), 100u);
  for (const auto& f : files) {
    Loaded m = LoadX(f);
    EXPECT_TRUE(m.ok) << f;
    EXPECT_EQ(m.log.find("(W)"), std::string::npos) << f << ":\n" << m.log;
    EXPECT_EQ(m.log.find("(E)"), std::string::npos) << f << ":\n" << m.log;
    EXPECT_GE(m.data.GeomCount(), 1u) << f;
  }
}

struct AnimCase {
  const char* file;
  uint32_t frames;
};

TEST(MeshContent, PlayerFilesCarryOneSetNamedNoNameWithTheFullTimeline) {
  const AnimCase cases[] = {{"viruzav.x", 4001},    {"backpack.x", 4001},         {"pistole.x", 4001},
                            {"backpackbonus.x", 4001}, {"viruzavrak.x", 1201},   {"rucksackrak.x", 1201},
                            {"raketenwerferrak.x", 1201}, {"gewehrrak.x", 1201}};
  for (const AnimCase& c : cases) {
    Loaded m = LoadX(BinDir() / "Data" / c.file);
    ASSERT_TRUE(m.ok) << c.file;
    ASSERT_EQ(m.data.Anims.size(), 1u) << c.file;
    EXPECT_EQ(m.data.Anims[0].Name, "NoName") << c.file;
    EXPECT_EQ(m.data.Anims[0].FrameCount, c.frames) << c.file;
  }
  // Looping objects wrap at their last frame, which equals the first.
  for (const AnimCase& c : {AnimCase{"Welt1/objvorne01.x", 241}, AnimCase{"Welt1/obj18.x", 321}}) {
    Loaded m = LoadX(BinDir() / "Data" / c.file);
    ASSERT_EQ(m.data.Anims.size(), 1u) << c.file;
    EXPECT_EQ(m.data.Anims[0].FrameCount, c.frames) << c.file;
  }
}

// Tiles stay light so a level draws fast, and the hero stays under 2,000 triangles.
TEST(MeshContent, TriangleBudgets) {
  for (int w = 1; w <= 8; ++w)
  for (const auto& f : FilesWithExtension(BinDir() / "Data" / ("Welt" + std::to_string(w)), ".x")) {
    Loaded m = LoadX(f);
    uint64_t faces = 0;
    for (const auto& g : m.data.Geoms) faces += g.FCount();
    EXPECT_LE(faces, 700u) << f;
  }
  Loaded hero = LoadX(BinDir() / "Data/viruzav.x");
  uint64_t faces = 0;
  for (const auto& g : hero.data.Geoms) faces += g.FCount();
  EXPECT_LT(faces, 2000u);
}

// Collision uses the body's current pose box: the jump must carry the feet over a mouse
// (0.3 cell) and the duck must bring the top under an acid ball (0.4 cell).
TEST(HeroPoses, JumpLiftsAndDuckLowersTheBodysBox) {
  Posed body("viruzav.x");
  TG2AABox rest = body.At(300);
  EXPECT_NEAR(rest.Min.y, 0.0f, 0.05f);
  EXPECT_GT(rest.Max.y, 7.0f);
  EXPECT_LT(rest.Max.y, 8.0f);
  for (float f : {2750.0f, 2775.0f, 2800.0f}) {
    TG2AABox b = body.At(f);
    EXPECT_GE(b.Min.y - rest.Min.y, 0.3f * kCellAtHeroScale) << "frame " << f;
  }
  for (float f : {1480.0f, 1550.0f, 1600.0f}) {
    TG2AABox b = body.At(f);
    EXPECT_LT(b.Max.y, 3.2f) << "frame " << f;  // 0.4 cell even at the larger scale 0.125
    EXPECT_GE(b.Min.y, -0.1f) << "frame " << f;
  }
}

// The same rules from the generator's own skeleton, exact and per-bone-box, with the
// backpack included: whatever box a reader builds, the numbers hold.
TEST(HeroPoses, RigAgreesWithAndWithoutTheBackpack) {
  using namespace content::hero;
  auto tl = PlantedBodyTimeline();
  BoneMeshes body = BodyMeshes(), withPack = BodyMeshes(), pack = BackpackMeshes();
  for (int b = 0; b < kBoneCount; ++b) withPack[size_t(b)].Append(pack[size_t(b)]);
  struct Case {
    uint32_t frame;
    bool jump;
  };
  for (const Case& c : {Case{2750, true}, Case{2800, true}, Case{1480, false}, Case{1600, false}}) {
    const Pose* p = PoseAtKey(tl, c.frame);
    ASSERT_NE(p, nullptr) << c.frame;
    for (const BoneMeshes* m : {&body, &withPack})
      for (bool exact : {true, false}) {
        content::Box3 b = PoseBox(*m, *p, exact);
        if (c.jump) {
          EXPECT_GE(b.lo.y, 0.3f * kCellAtHeroScale) << c.frame;
        } else {
          EXPECT_LT(b.hi.y, 3.2f) << c.frame;
        }
      }
  }
  // Standing keys rest on the floor.
  for (const Key& k : tl) {
    if (k.grounded) {
      EXPECT_NEAR(PoseBox(withPack, k.pose, true).lo.y, 0.0f, 1e-3f) << k.frame;
    }
  }
}

// Attachments ride on the same skeleton: the pistol is in the hand, forward of the body
// while aiming and at the hip when drawn; the packs sit on the back.
TEST(HeroPoses, AttachmentsFollowTheHandsAndTheBack) {
  Posed body("viruzav.x"), pistol("pistole.x"), pack("backpack.x"), rakBody("viruzavrak.x"), rifle("gewehrrak.x"),
      launcher("raketenwerferrak.x"), rakPack("rucksackrak.x");
  TG2AABox aim = pistol.At(2100), drawn = pistol.At(1800), bodyAim = body.At(2100);
  EXPECT_LT(aim.Max.z, -1.5f);  // held out toward the facing side (-z)
  EXPECT_GT(aim.Min.y, 3.5f);   // at chest height
  EXPECT_LT(aim.Max.y, 6.5f);
  EXPECT_GT(aim.Max.z, bodyAim.Min.z);  // it starts inside the body's reach: the hand holds it
  EXPECT_GT(drawn.Min.y, 1.5f);  // at the hip when it is drawn
  EXPECT_LT(drawn.Max.y, 4.5f);
  for (float f : {300.0f, 1000.0f, 3800.0f}) {
    TG2AABox p = pack.At(f), b = body.At(f);
    EXPECT_GT(p.Center().z, b.Center().z) << "backpack behind the hero at " << f;
    EXPECT_GT(p.Min.y, 2.0f) << f;
    EXPECT_LT(p.Max.y, b.Max.y) << f;
  }
  // The flap opens for the tally between frames 25 and 50.
  EXPECT_GT(pack.At(50).Max.z, pack.At(25).Max.z + 0.2f);
  TG2AABox r = rifle.At(550), l = launcher.At(120), rp = rakPack.At(550);
  EXPECT_LT(r.Min.z, -2.5f);  // rifle pointing forward
  EXPECT_LT(l.Min.z, -1.5f);  // launcher shouldered, pointing forward
  EXPECT_GT(l.Max.y, 5.0f);
  EXPECT_GT(rp.Center().z, rakBody.At(550).Center().z);
}

// Stair pieces carry the hero at the heights the controller gives him: a lower piece rises
// from its centre to half a cell at its edge, the upper piece on to a full cell.
TEST(TileMeshes, StairsMatchTheHeightsTheHeroWalksAt) {
  struct Case {
    const char* file;
    float leftEdge, rightEdge;  // top of the geometry within 1 unit of each side
  };
  const Case cases[] = {{"treppeuntenrechts.x", 4, 0},
                        {"treppeobenrechts.x", 8, 5},
                        {"treppeuntenlinks.x", 0, 4},
                        {"treppeobenlinks.x", 5, 8}};
  for (int w = 1; w <= 8; ++w)
  for (const Case& c : cases) {
    SCOPED_TRACE("world " + std::to_string(w));
    Loaded m = LoadX(BinDir() / "Data" / ("Welt" + std::to_string(w)) / c.file);
    ASSERT_TRUE(m.ok) << c.file;
    float left = 0, right = 0;
    for (const auto& g : m.data.Geoms)
      for (const auto& v : g.Vertices) {
        if (v.Position.x < -3.2f) left = std::max(left, v.Position.y);
        if (v.Position.x > 3.2f) right = std::max(right, v.Position.y);
      }
    EXPECT_NEAR(left, c.leftEdge, 0.05f) << c.file;
    EXPECT_NEAR(right, c.rightEdge, 0.05f) << c.file;
  }
}

// Blocks are one cell, bottom-centred: x and z in -4..4, y in 0..8 (front pieces may
// stand a little proud of the face toward the camera).
TEST(TileMeshes, BlocksFillExactlyOneCell) {
  for (const char* f : {"stein1.x", "stein2.x", "stein3.x", "vorne1.x", "vorne2.x", "vorne3.x", "eckelv.x", "eckerv.x",
                        "eckelh.x", "eckerh.x", "editor.x"})
  for (int w = 1; w <= 8; ++w) {
    SCOPED_TRACE("world " + std::to_string(w));
    fs::path p = BinDir() / "Data" / (std::string(f) == "editor.x" ? "" : "Welt" + std::to_string(w)) / f;
    Loaded m = LoadX(p);
    ASSERT_TRUE(m.ok) << f;
    TG2AABox box;
    for (const auto& g : m.data.Geoms)
      for (const auto& v : g.Vertices) box.Add(v.Position);
    EXPECT_NEAR(box.Min.x, -4, 0.01f) << f;
    EXPECT_NEAR(box.Max.x, 4, 0.01f) << f;
    EXPECT_NEAR(box.Min.y, 0, 0.01f) << f;
    EXPECT_NEAR(box.Max.y, 8, 0.01f) << f;
    EXPECT_NEAR(box.Max.z, 4, 0.01f) << f;
    EXPECT_LE(box.Min.z, -4 + 0.01f) << f;
    EXPECT_GE(box.Min.z, -5.0f) << f;
  }
}

// The binary writer's output reads back the same as the text writer's.
TEST(XWriter, BinaryAndTextGiveTheSameMesh) {
  using namespace content::hero;
  content::XScene sc = BuildAnimatedFile(PistolMeshes(), RocketRifleTimeline());
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT);
  fs::path txt = dir / "content-roundtrip-text.x", bin = dir / "content-roundtrip-bin.x";
  {
    std::string t = content::WriteXText(sc);
    std::ofstream(txt, std::ios::binary) << t;
    auto b = content::WriteXBinary(sc);
    std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  Loaded a = LoadX(txt), b = LoadX(bin);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok) << b.log;
  EXPECT_EQ(b.log.find("(W)"), std::string::npos) << b.log;
  ASSERT_EQ(a.data.NodeCount(), b.data.NodeCount());
  ASSERT_EQ(a.data.GeomCount(), b.data.GeomCount());
  ASSERT_EQ(a.data.Anims.size(), b.data.Anims.size());
  EXPECT_EQ(a.data.Anims[0].FrameCount, b.data.Anims[0].FrameCount);
  for (size_t g = 0; g < a.data.Geoms.size(); ++g) {
    ASSERT_EQ(a.data.Geoms[g].VCount(), b.data.Geoms[g].VCount());
    for (size_t i = 0; i < a.data.Geoms[g].Vertices.size(); ++i) {
      EXPECT_NEAR(a.data.Geoms[g].Vertices[i].Position.x, b.data.Geoms[g].Vertices[i].Position.x, 1e-5f);
      EXPECT_NEAR(a.data.Geoms[g].Vertices[i].TexCoords[0].y, b.data.Geoms[g].Vertices[i].TexCoords[0].y, 1e-5f);
    }
  }
  fs::remove(txt);
  fs::remove(bin);
}

}  // namespace
