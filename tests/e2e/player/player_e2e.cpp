/*
 * Runs the player's controller and animation against a hand-built level and checks both the end
 * state and the rendered pixels. SetUp opens a window, the engine core, the texture manager, the
 * mesh renderer and a Game; Load then hands out mesh instances that the fixture owns. The test
 * fills the level grid from text rows, feeds scripted key sets to the hero one step at a time, and
 * at chosen steps draws the scene without and with him. The captured frames end up side by side in
 * one picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_loader_x.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_mgr.h"
#include "engine/g2_transforms.h"
#include "game/core/game.h"
#include "game/core/key_queries.h"
#include "game/creatures/mesh_player.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"
#include "platform/file_system.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/test_window.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// Set just for address-sanitizer builds that have the leak interface header, so other builds
// compile without the calls in render.
#define PLAYER_LSAN 1
#endif

// The hero in a small tomb of boxes: he walks, jumps on the spot, walks to a rope and
// climbs it, driven by his own controller and animation and drawn with the generated
// models. Frames go to test-output/player-e2e/.
namespace {

namespace fs = std::filesystem;
constexpr int kW = 320, kH = 240;

// The joystick readings are constant, so input changes solely through the key set, which the test
// swaps between phases.
struct Keys : InputReader {
  std::set<int> keys;
  bool KeyDown(int code) const override { return keys.count(code) != 0; }
  int32_t JoyX() const override { return 32767; }
  int32_t JoyY() const override { return 32767; }
  bool JoyButton(int) const override { return false; }
};

// Members are destroyed in reverse order: the instance goes before the mesh it was created from,
// and the mesh before its data.
struct Model {
  TG2MeshData data;
  std::unique_ptr<TG2Mesh> mesh;
  std::unique_ptr<TG2MeshInst> inst;
};

class PlayerE2E : public ::testing::Test {
protected:
  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<TG2Core> core;
  std::unique_ptr<platform::FileSystem> files;
  TG2TextureMgr* textures = nullptr;
  std::unique_ptr<TG2MeshRenderer> renderer;
  std::vector<std::unique_ptr<Model>> models;
  std::unique_ptr<Game> game;
  fs::path out;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    std::string error;
    window = OpenTestWindow(kW, kH, &error);
    ASSERT_NE(window, nullptr) << error;
    out = fs::path(PELMORA_TEST_OUTPUT) / "player-e2e";
    fs::create_directories(out);
    TG2CoreSetup s;
    s.logPath = (out / "G2Log.txt").string();
    core = std::make_unique<TG2Core>(s);
    core->SetHandle(window.get());
    // The size has to be in place before Initialize, which creates the device from these
    // parameters.
    core->Graphics()->InitParams.m_Width = kW;
    core->Graphics()->InitParams.m_Height = kH;
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(core->RequestMod(textures), grOk);
    files = std::make_unique<platform::FileSystem>(std::string(PELMORA_BIN_DIR) + "/");
    textures->SetFileSystem(files.get());
    renderer = std::make_unique<TG2MeshRenderer>(*core->Graphics());
    std::string log;
    ASSERT_EQ(renderer->Initialize(&log), grOk) << log;
    game = std::make_unique<Game>((out / "game").string() + "/");
  }

  // Runs even when SetUp skipped or failed halfway, hence the null checks. The game goes first
  // because its hero uses instances owned by models; meshes, renderer and textures go while the
  // core still exists, and the window the core was given goes last. The file system the textures
  // point to outlives them all as a fixture member.
  void TearDown() override {
    game.reset();
    models.clear();
    renderer.reset();
    if (core) {
      if (textures) core->ReleaseMod(textures);
      core.reset();
    }
    window.reset();
  }

  // The returned pointer stays owned by models and is valid until TearDown. Each Model sits on the
  // heap, so growing the vector doesn't move it.
  TG2MeshInst* Load(const std::string& mesh, const std::string& texture) {
    auto m = std::make_unique<Model>();
    TG2MeshLoaderX loader(nullptr);
    EXPECT_TRUE(G2ResOk(loader.LoadFile(files->Resolve("Data\\" + mesh)))) << mesh;
    EXPECT_TRUE(G2ResOk(loader.ExportMesh(m->data))) << mesh;
    m->mesh = std::make_unique<TG2Mesh>();
    EXPECT_TRUE(G2ResOk(m->mesh->LoadData(m->data, core->Graphics()->Device()))) << mesh;
    m->inst = m->mesh->InstanceCreate();
    std::string tex = "Data\\" + texture;
    // A texture absent under its given name is tried as a PNG: Data\backpack.jpg becomes
    // Data\backpack.png. The lookup that follows uses the final name, so the two hero bodies share
    // one texture.
    if (!files->Exists(tex)) tex = tex.substr(0, tex.rfind('.')) + ".png";
    TG2Texture2DBase* t = textures->FindTexture(tex);
    if (!t) t = textures->CreateTexture2DFromFile(tex, tex);
    EXPECT_NE(t, nullptr) << texture;
    for (auto& mat : m->inst->Materials) mat.MapDiffuse = t;
    models.push_back(std::move(m));
    return models.back()->inst.get();
  }
};

TEST_F(PlayerE2E, HeroWalksJumpsAndClimbs) {
  PlayerMeshes meshes;
  meshes.body = Load("viruzav.x", "viruzav.png");
  meshes.backpack = Load("backpack.x", "backpack.jpg");
  meshes.rakbody = Load("viruzavrak.x", "viruzav.png");
  meshes.rakbackpack = Load("rucksackrak.x", "backpack.jpg");
  meshes.pistol = Load("pistole.x", "waffen.jpg");
  TG2MeshInst* box = Load("Welt1\\stein1.x", "Welt1\\stein1.png");
  TG2MeshInst* rope = Load("Welt1\\seilmitte.x", "Welt1\\seil.jpg");
  box->ComputeTransforms();
  rope->ComputeTransforms();
  const TG2AABox boxBox = box->BBox();
  // Scales the box to one cell wide and the rope to one cell high: a width of 2 gives 0.5. The
  // 0.01 floor prevents a division by zero on a flat or empty box.
  const float boxScale = 1.0f / std::max(0.01f, boxBox.Max.x - boxBox.Min.x);
  const TG2AABox ropeBox = rope->BBox();
  const float ropeScale = 1.0f / std::max(0.01f, ropeBox.Max.y - ropeBox.Min.y);

  // The tomb: a floor, a rope from the floor up three rows, a ledge beside its top.
  const std::vector<std::string> rows = {
      "            ",
      "       |    ",
      "       |####",
      "  P    |    ",
      "############",
  };
  LevelState& lv = game->level;
  for (int r = 0; r < int(rows.size()); ++r)
    for (int x = 0; x < int(rows[size_t(r)].size()); ++x) {
      // Text runs top down while y runs upward, so row 4 is the floor at y 0 and the rope covers y
      // 1 to 3 at x 7. The P is not read; it marks the start cell set by hand further down.
      const int y = int(rows.size()) - 1 - r;
      const char c = rows[size_t(r)][size_t(x)];
      if (c == '#') lv.levelmitte.set(x, y, tile::kWall);
      if (c == '|') lv.levelmitte.set(x, y, tile::kRopeTop);
    }
  // Every rope cell was written with the same code, so this runs after the whole grid is filled.
  recode_ropes(lv.levelmitte);
  lv.nlevelmaxx = 11;
  game->flow.nstate = StateAction;
  game->clock.nroundtime = 5;

  Keys keys;
  MeshPlayer* hero = add_player(*game, meshes);
  ASSERT_NE(hero, nullptr);
  hero->input = &keys;
  // Position and destination are set to the same cell, so he has no pending move when the script
  // starts.
  hero->x = hero->nDestX = 2, hero->y = hero->nDesty = 1, hero->yreihe = 1;
  hero->richt = rechts;
  hero->nrotatey = hero->nrotateto = 0;
  hero->z = 1.3f;  // he comes in through the entrance

  TG2Graphics& gfx = *core->Graphics();
  auto& rs = gfx.RenderStates;
  rs.SetLighting(true);
  rs.SetZEnable(true);
  rs.SetZWriteEnable(true);
  rs.SetCullMode(cullCCW);
  rs.SetAlphaTestEnable(true);
  rs.SetAlphaRef(16);

  // The camera follows the hero's x and y in both modes, so two calls within one step differ by
  // the hero alone.
  auto render = [&](bool withHero) {
    const TG2Vec3 eye{hero->x, hero->y + 1.0f, -3.6f};
    const TG2Vec3 at{hero->x, hero->y + 0.6f, 0.0f};
    gfx.Transforms.SetV(G2MatLookAtLH(eye, at, {0, 1, 0}));
    gfx.Transforms.SetP(G2MatPerspectiveFovLH(0.8f, float(kW) / kH, 0.1f, 50.0f));
    gfx.Transforms.ApplyV();
    gfx.Transforms.ApplyP();
    rs.SetAmbient(TG2Color(70, 64, 60));
    gfx.Lights.Lights(1).SetDirectional(TG2Color(230, 205, 170), G2Vec3Normalize({0.4f, -0.5f, 0.8f}));
    gfx.Lights.Lights(1).SetEnabled(true);
    gfx.Lights.Lights(1).Apply();
    auto* dev = gfx.Device();
    dev->Clear(true, 0xFF1C1814u, true, 1.0f, false, 0);
#ifdef PLAYER_LSAN
    // Allocations made until the matching enable are left out of the leak report. The checks
    // between are EXPECT, which doesn't return early and leave the pair unbalanced.
    __lsan_disable();
#endif
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) {
        const uint8_t c = lv.levelmitte.at(x, y);
        if (c == 0) continue;
        TG2MeshInst* inst = tile::IsRope(c) ? rope : box;
        const float sc = tile::IsRope(c) ? ropeScale : boxScale;
        const TG2AABox& bb = tile::IsRope(c) ? ropeBox : boxBox;
        const TG2Vec3 centre = bb.Center();
        // Moves the mesh's centre to the origin, scales it there, then places it on its cell;
        // scaling first would make the centre offset wrong. Boxes sit 0.1 further from the camera
        // than ropes.
        TG2Mat m = G2MatTranslation(-centre.x, -centre.y, -centre.z) * G2MatScaling(sc, sc, sc) *
                   G2MatTranslation(float(x), float(y), tile::IsRope(c) ? 0.0f : 0.1f);
        gfx.Transforms.SetW(0, m);
        gfx.Transforms.ApplyW(0);
        renderer->Draw(*inst, inst->Mesh()->Gpu());
      }
    if (withHero) hero->draw(*renderer, gfx);
    platform::ImageRGBA img;
    img.width = kW;
    img.height = kH;
    // Read before the swap, since the back buffer's content is not guaranteed afterwards.
    EXPECT_TRUE(dev->ReadPixels({0, 0, kW, kH}, img.pixels));
    window->SwapBuffers();
#ifdef PLAYER_LSAN
    __lsan_enable();
#endif
    return img;
  };

  // The script: in, right two cells, a jump on the spot, right to the rope, up it.
  struct Shot {
    const char* name;
    int step;
  };
  struct Phase {
    std::set<int> keys;
    int steps;
  };
  // The phases end at steps 70, 110, 150, 151, 231, 321, 341 and 551. Key 200 is held for a single
  // step to jump, then for 210 steps to climb.
  const std::vector<Phase> script = {{{}, 70}, {{205}, 40}, {{}, 40}, {{200}, 1}, {{}, 80}, {{205}, 90},
                                     {{}, 20}, {{200}, 210}};
  // Steps must ascend and stay within 551, because just the next shot is compared, by equality.
  // Jump at 181 falls 30 steps after the key press.
  const std::vector<Shot> shots = {{"coming in", 30},   {"walking", 95},   {"jump", 181}, {"walking again", 260},
                                   {"at the rope", 340}, {"climbing", 420}, {"up", 550}};
  std::vector<platform::ImageRGBA> frames;
  std::set<TStatus> seen;
  int step = 0;
  size_t next = 0;
  for (const Phase& ph : script) {
    keys.keys = ph.keys;
    for (int i = 0; i < ph.steps; ++i) {
      game->engine->Update();
      hero->animate(0.02f);
      seen.insert(hero->status);
      ++step;
      if (next < shots.size() && step == shots[next].step) {
        platform::ImageRGBA bare = render(false);
        platform::ImageRGBA img = render(true);
        size_t changed = 0;
        // Counts pixels whose red or green differs; blue is ignored. The threshold of 500 is under
        // one percent of the 76800 pixels.
        for (size_t p = 0; p < img.pixels.size(); p += 4)
          changed += img.pixels[p] != bare.pixels[p] || img.pixels[p + 1] != bare.pixels[p + 1];
        EXPECT_GT(changed, 500u) << shots[next].name << ": the hero is on screen";
        frames.push_back(std::move(img));
        ++next;
      }
    }
  }
  EXPECT_EQ(next, shots.size());
  // Exact comparison: he must have come to rest on the rope's column and its top cell, not near
  // them.
  EXPECT_EQ(hero->x, 7.0f);
  EXPECT_EQ(hero->y, 3.0f) << "he climbed to the top of the rope";
  // The statuses were gathered at every step, so a short one counts even if no shot caught it.
  for (TStatus s : {reinkommen, Gehen, springen, klettern}) EXPECT_TRUE(seen.count(s)) << int(s);

  // One sheet, four frames a row.
  const int cols = 4, rowsN = int((frames.size() + cols - 1) / cols);
  platform::ImageRGBA sheet;
  sheet.width = cols * kW;
  sheet.height = rowsN * kH;
  sheet.pixels.assign(size_t(sheet.width) * sheet.height * 4, 0);
  // Makes the sheet opaque black, so the unused eighth place doesn't come out transparent.
  for (size_t p = 3; p < sheet.pixels.size(); p += 4) sheet.pixels[p] = 255;
  for (size_t i = 0; i < frames.size(); ++i) {
    // Frame 5 lands in column 1 of row 1, at offset 320, 240.
    const int ox = int(i % cols) * kW, oy = int(i / cols) * kH;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) std::copy_n(frames[i].at(x, y), 4, sheet.at(ox + x, oy + y));
  }
  EXPECT_TRUE(platform::WritePNGFile((out / "hero_walk_jump_climb.png").string(), sheet));
}

}  // namespace
