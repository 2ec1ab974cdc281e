/*
 * Loads generated meshes from the game's data folder, draws them through the engine's own renderer
 * into a small window and saves the pictures as PNG contact sheets for people to look at. The
 * fixture brings up window, core, texture manager and renderer before each test and takes them
 * down in dependency order. A test only builds a list of cells, each a group of mesh, texture and
 * frame entries, and hands it to Sheet. Sheet has DrawCell load, frame and render one cell at a
 * time, then checks that enough pixels differ from the background. The automatic check therefore
 * covers files that load and meshes that show up; whether they look right is left to the viewer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_loader_x.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_mgr.h"
#include "engine/g2_transforms.h"
#include "platform/file_system.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/test_window.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// Defined only in address-sanitizer builds that have the leak checker's header; it switches on the
// disable and enable pair in DrawCell.
#define CONTENT_LSAN 1
#endif

// The generated meshes drawn through the engine's own mesh renderer, with their textures,
// back-face culling on as in the game: contact sheets under test-output/content-engine/.
namespace {

namespace fs = std::filesystem;
// Side in pixels of the window, the graphics size and each square of a sheet. DrawCell reads the
// whole window back as one cell, so the three have to stay equal.
constexpr int kCell = 256;

// One mesh to draw. The pointers are not owned, so their strings must live until Sheet returns:
// literals do, and names built at run time need a holder, as in LaterWorldSheets.
struct Item {
  const char* mesh;     // game path under Data\ .
  const char* texture;  // game path under Data\ .
  float frame;          // -1: not animated
};

// Shared set-up for the sheets. The skip or a failed ASSERT in SetUp keeps the test body from
// running, but TearDown still runs, so it has to cope with members that were never filled.
class ContentRenderE2E : public ::testing::Test {
protected:
  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<TG2Core> core;
  std::unique_ptr<platform::FileSystem> files;
  // Obtained from the core with RequestMod and given back with ReleaseMod, hence a plain pointer
  // and no delete.
  TG2TextureMgr* textures = nullptr;
  std::unique_ptr<TG2MeshRenderer> renderer;
  TG2Transforms xf;
  TG2Lights lights;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    std::string error;
    window = OpenTestWindow(kCell, kCell, &error);
    ASSERT_NE(window, nullptr) << error;
    fs::path out = fs::path(PELMORA_TEST_OUTPUT) / "content-engine";
    fs::create_directories(out);
    TG2CoreSetup s;
    s.logPath = (out / "G2Log.txt").string();
    core = std::make_unique<TG2Core>(s);
    core->SetHandle(window.get());
    // Set to the window's size before Initialize, so that the picture read back fills exactly one
    // cell.
    core->Graphics()->InitParams.m_Width = kCell;
    core->Graphics()->InitParams.m_Height = kCell;
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_TRUE(core->Graphics()->CanRender());
    ASSERT_EQ(core->RequestMod(textures), grOk);
    // Root for game paths such as "Data\key.x". The texture manager is given only a raw pointer to
    // it, and TearDown leaves it alone, so it outlives the manager.
    files = std::make_unique<platform::FileSystem>(std::string(PELMORA_BIN_DIR) + "/");
    textures->SetFileSystem(files.get());
    renderer = std::make_unique<TG2MeshRenderer>(*core->Graphics());
    std::string log;
    ASSERT_EQ(renderer->Initialize(&log), grOk) << log;
    // Set once here and relied on by each DrawCell, which changes only the camera transforms and
    // clears the picture. A test that alters a state would alter the cells drawn after it.
    auto& rs = core->Graphics()->RenderStates;
    rs.SetAmbient(TG2Color(90, 90, 96));
    rs.SetLighting(true);
    rs.SetZEnable(true);
    rs.SetZWriteEnable(true);
    rs.SetCullMode(cullCCW);
    rs.SetAlphaTestEnable(true);
    rs.SetAlphaRef(16);
    // The vector points roughly the way the camera looks at the yaw Sheet uses, about 19 degrees
    // off it.
    lights.Lights(0).SetDirectional(TG2Color(235, 225, 210), G2Vec3Normalize({0.5f, -0.6f, 0.7f}));
    lights.Lights(0).SetEnabled(true);
    lights.Lights(0).Apply();
  }

  void TearDown() override {
    // The renderer was built on the core's graphics, so it goes first; then the texture module is
    // handed back while the core still exists. The window goes last because the core was given its
    // pointer.
    renderer.reset();
    if (core) {
      if (textures) core->ReleaseMod(textures);
      core.reset();
    }
    window.reset();
  }

  // Draws the items together into one cell and returns the picture.
  platform::ImageRGBA DrawCell(const std::vector<Item>& items, float yaw) {
    // All that one item needs until it is drawn. Members are destroyed in reverse order, so the
    // instance goes before the mesh that created it.
    struct Loaded {
      TG2MeshData data;
      std::unique_ptr<TG2Mesh> mesh;
      std::unique_ptr<TG2MeshInst> inst;
      TG2MeshGpu gpu;
    };
    // Loading and drawing are separate passes: the camera distance depends on the box around all
    // items, which is known only after the last one is loaded.
    std::vector<std::unique_ptr<Loaded>> loaded;
    TG2AABox box;
    for (const Item& it : items) {
      auto l = std::make_unique<Loaded>();
      TG2MeshLoaderX loader(nullptr);
      // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value.
      // After a failure the code carries on with whatever was loaded.
      EXPECT_TRUE(G2ResOk(loader.LoadFile(files->Resolve(std::string("Data\\") + it.mesh)))) << it.mesh;
      EXPECT_TRUE(G2ResOk(loader.ExportMesh(l->data))) << it.mesh;
      l->mesh = std::make_unique<TG2Mesh>();
      EXPECT_TRUE(G2ResOk(l->mesh->LoadData(l->data))) << it.mesh;
      l->inst = l->mesh->InstanceCreate();
      // Any negative frame skips this, while 0 is a real frame. It has to come before
      // ComputeTransforms, so that the transforms are worked out for the chosen frame.
      if (it.frame >= 0) l->inst->FrameSet("NoName", it.frame);
      l->inst->ComputeTransforms();
      EXPECT_TRUE(l->gpu.Create(*core->Graphics()->Device(), l->data)) << it.mesh;
      // The game's texture search serves a ".jpg" request from the ".png" file.
      std::string texName = std::string("Data\\") + it.texture;
      // "Data\Welt1\vorne1.jpg" becomes "Data\Welt1\vorne1.png" if the first is absent. The lookup
      // and the creation below both use the final name, so one file isn't registered under two
      // names.
      if (!files->Exists(texName)) texName = texName.substr(0, texName.rfind('.')) + ".png";
      TG2Texture2DBase* tex = textures->FindTexture(texName);
      if (!tex) tex = textures->CreateTexture2DFromFile(texName, texName);
      EXPECT_NE(tex, nullptr) << it.texture;
      // Every material of the mesh gets the one listed texture, whatever the mesh file itself asks
      // for.
      for (auto& m : l->inst->Materials) m.MapDiffuse = tex;
      box.Add(l->inst->BBox());
      loaded.push_back(std::move(l));
    }
    TG2Vec3 c = box.Center();
    TG2Vec3 ext = box.Max - box.Min;
    // Half the box's diagonal, the radius of a sphere around all items, so the fit holds from any
    // yaw.
    float radius = 0.5f * std::sqrt(ext.x * ext.x + ext.y * ext.y + ext.z * ext.z);
    // 0.35 is half of the 0.7 field of view below; change them together. A box of 2 x 2 x 1 has
    // radius 1.5 and gives a distance of about 4.3. The eye is also raised by 0.3 of that, which
    // puts it about 3.0 radii away, just over the 2.92 at which the sphere fits the view.
    float dist = radius / std::tan(0.35f) * 1.05f;
    // Yaw 0 looks from the -z side; a negative yaw moves the eye towards -x.
    TG2Vec3 eye{c.x + std::sin(yaw) * dist, c.y + dist * 0.3f, c.z - std::cos(yaw) * dist};
    xf.SetV(G2MatLookAtLH(eye, c, {0, 1, 0}));
    // The planes scale with the distance, so tiny items and large tiles are both kept clear of
    // clipping.
    xf.SetP(G2MatPerspectiveFovLH(0.7f, 1.0f, dist * 0.05f, dist * 4));
    xf.SetW(0, TG2Mat());
    xf.ApplyV();
    xf.ApplyP();
    xf.ApplyW(0);
    auto* dev = core->Graphics()->Device();
    // The colour's bytes 2E, 32, 3C are what Coverage takes for background; change both together.
    dev->Clear(true, 0xFF2E323Cu, true, 1.0f, false, 0);
#ifdef CONTENT_LSAN
    // The GL driver keeps a little state per bound texture for the life of the process
    // (seen with Mesa's software drivers, whose frames the leak checker cannot name).
    __lsan_disable();
#endif
    for (auto& l : loaded) renderer->Draw(*l->inst, l->gpu, xf, lights);
    platform::ImageRGBA img;
    img.width = kCell;
    img.height = kCell;
    // Read before the swap, because the back buffer's contents are undefined after it.
    EXPECT_TRUE(dev->ReadPixels({0, 0, kCell, kCell}, img.pixels));
    window->SwapBuffers();
#ifdef CONTENT_LSAN
    // Must balance the disable above, so no return may be put between them.
    __lsan_enable();
#endif
    return img;
  }

  // Share of pixels, 0 to 1, that differ from the clear colour. Alpha is ignored, and a mesh pixel
  // of exactly that colour counts as background.
  static double Coverage(const platform::ImageRGBA& img) {
    size_t n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.at(x, y);
        n += !(p[0] == 0x2E && p[1] == 0x32 && p[2] == 0x3C);
      }
    return double(n) / (double(img.width) * img.height);
  }

  // Draws the cells row by row, left to right, into one picture. Each cell needs at least one
  // item: an empty one would fail the coverage check, whose message reads the cell's first item.
  void Sheet(const std::string& name, const std::vector<std::vector<Item>>& cells, int cols, double minCoverage,
             const std::string& folder = "content-engine") {
    // Rounds up: 52 cells in 8 columns give (52 + 7) / 8 = 7 rows. Squares left over in the last
    // row stay opaque white from the fill below.
    int rows = int((cells.size() + size_t(cols) - 1) / size_t(cols));
    platform::ImageRGBA sheet;
    sheet.width = cols * kCell;
    sheet.height = rows * kCell;
    sheet.pixels.assign(size_t(sheet.width) * sheet.height * 4, 255);
    for (size_t i = 0; i < cells.size(); ++i) {
      platform::ImageRGBA img = DrawCell(cells[i], -0.55f);
      // With 0.01, a cell of 65536 pixels needs at least 656 that aren't background. A miss
      // doesn't stop the sheet from being written, so the bad cell can be looked at.
      EXPECT_GT(Coverage(img), minCoverage) << name << " cell " << i << " (" << cells[i][0].mesh << ")";
      // Cell 9 in 5 columns goes to column 4, row 1, so its corner is at (1024, 256).
      int ox = int(i % size_t(cols)) * kCell, oy = int(i / size_t(cols)) * kCell;
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) std::copy_n(img.at(x, y), 4, sheet.at(ox + x, oy + y));
    }
    fs::create_directories(fs::path(PELMORA_TEST_OUTPUT) / folder);
    EXPECT_TRUE(platform::WritePNGFile((fs::path(PELMORA_TEST_OUTPUT) / folder / (name + ".png")).string(), sheet));
  }
};

TEST_F(ContentRenderE2E, HeroSheet) {
  // Body and backpack are separate meshes posed at the same frame so that they fit together; an
  // extra item has to be given that frame too.
  auto hero = [](float f, std::vector<Item> extra = {}) {
    std::vector<Item> v = {{"viruzav.x", "viruzav.png", f}, {"backpack.x", "backpack.jpg", f}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  // The same pairing for the other body mesh, which has its own backpack and weapon meshes.
  auto rak = [](float f, std::vector<Item> extra) {
    std::vector<Item> v = {{"viruzavrak.x", "viruzav.png", f}, {"rucksackrak.x", "backpack.jpg", f}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  Sheet("hero",
        {hero(300), hero(675), hero(1600), hero(2100, {{"pistole.x", "waffen.jpg", 2100}}), hero(2775), hero(3375),
         hero(4000), rak(120, {{"raketenwerferrak.x", "raketenwerfer.png", 120}}),
         rak(550, {{"gewehrrak.x", "gewehrrak.jpg", 550}}), rak(1100, {})},
        5, 0.03);
}

TEST_F(ContentRenderE2E, World1Sheet) {
  std::vector<std::vector<Item>> cells;
  const Item tiles[] = {
      {"Welt1\\stein1.x", "Welt1\\stein1.png", -1},   {"Welt1\\stein2.x", "Welt1\\stein2.png", -1},
      {"Welt1\\stein3.x", "Welt1\\stein3.png", -1},   {"Welt1\\vorne1.x", "Welt1\\vorne1.jpg", -1},
      {"Welt1\\vorne2.x", "Welt1\\vorne2.jpg", -1},   {"Welt1\\vorne3.x", "Welt1\\vorne3.jpg", -1},
      {"Welt1\\eckelv.x", "Welt1\\eckelv.jpg", -1},   {"Welt1\\eckerh.x", "Welt1\\eckerh.jpg", -1},
      {"Welt1\\tor-rahmen.x", "Welt1\\stein1.png", -1},
      {"Welt1\\treppeuntenrechts.x", "Welt1\\treppeur.jpg", -1},
      {"Welt1\\treppeobenrechts.x", "Welt1\\treppeor.jpg", -1}, {"Welt1\\seilmitte.x", "Welt1\\seil.jpg", -1},
      {"Welt1\\holzsteg.x", "Welt1\\holzsteg.png", -1}, {"Welt1\\fackel.x", "Welt1\\fackel.jpg", -1},
      {"Welt1\\objvorne02.x", "Welt1\\objvorne02.png", -1}, {"Welt1\\objvorne03.x", "Welt1\\objvorne03.png", -1},
      {"Welt1\\obj01.x", "Welt1\\obj01.png", -1},   {"Welt1\\obj05.x", "Welt1\\obj05.png", -1},
      {"Welt1\\obj17.x", "Welt1\\obj17.png", -1},   {"editor.x", "box.png", -1},
  };
  // One tile to a cell, each framed by its own box, so sizes can't be compared between cells.
  for (const Item& t : tiles) cells.push_back({t});
  Sheet("world1", cells, 5, 0.01);
}

// The second delivery through the engine: items, shots, traps, gates, shrine and switch.
TEST_F(ContentRenderE2E, GameDataSheet) {
  // A mesh is listed again where another texture or frame changes its look, such as "tor.x" with
  // three textures.
  const Item items[] = {
      {"feuerschale001.x", "feuerschale001.png", -1}, {"feuerschale002.x", "feuerschale002.png", -1},
      {"bottle.x", "bottle-skull.png", -1},          {"bottle.x", "bottle-shield.png", -1},
      {"chest.x", "chest.jpg", -1},                  {"gold1.x", "gold1.jpg", -1},
      {"gold1.x", "golden.jpg", -1},                 {"itemheart.x", "itemheart.png", -1},
      {"treasure.x", "treasure.png", -1},            {"coinjar.x", "coinjar.png", -1},
      {"3bullets.x", "3bullets.png", -1},            {"bulletbox.x", "bulletbox.png", -1},
      {"muenze1.x", "muenze1.png", -1},              {"diamant.x", "diamant.png", -1},
      {"key.x", "key.png", -1},                      {"map.x", "map.png", -1},
      {"rakete.x", "rakete.png", -1},                {"gewehritem.x", "gewehrrak.jpg", -1},
      {"rune.x", "rune.png", -1},                    {"tor.x", "torleer.jpg", 0},
      {"tor.x", "torgruft.jpg", 2},                  {"tor.x", "gitter.jpg", 0},
      {"tor-bretter.x", "tor-bretterzu.png", -1},    {"tor-bretter.x", "tor-bretteroffen.png", -1},
      {"sperrtorbogen.x", "stein1.png", -1},         {"sperrtorlinks.x", "metal.png", 0},
      {"sperrtorlinks.x", "metal.png", 300},         {"sperrtorrechts.x", "metal.png", 200},
      {"sperrtorschild.x", "sperrtorschild-key.png", -1}, {"sperrtorschild.x", "sperrtorschild-rune.png", -1},
      {"gitter.x", "metal.png", -1},                 {"doorsarko.x", "doorsarko.png", -1},
      {"doortreasure.x", "doortreasure.png", -1},    {"door-skull.x", "door-skull.png", -1},
      {"bullet.x", "bullet.png", -1},                {"geschossrakete.x", "rakete.png", -1},
      {"bacidball.x", "bacidball.png", -1},          {"blavarock.x", "blavarock.png", -1},
      {"blavarock.x", "magicsphere.png", -1},        {"spikes.x", "metal.png", -1},
      {"cobra.x", "cobra.png", -1},                  {"saw_shaft.x", "metal.png", -1},
      {"saw_blade.x", "metal.png", -1},              {"twinsnake.x", "twinsnake.png", -1},
      {"dragon.x", "dragon.png", -1},                {"walze.x", "walze.png", -1},
      {"islandhead.x", "islandhead.jpg", -1},        {"monsterbase.x", "monsterbase.png", 0},
      {"monsterbase.x", "monsterbase.png", 120},     {"upgradebogen.x", "upgradebogen.png", -1},
      {"levelup.x", "levelup.png", -1},              {"schalter.x", "schalter.jpg", 0},
      {"schalter.x", "schalter.jpg", 100},           {"rand1.x", "rand.jpg", -1},
      {"rand2.x", "rand.jpg", -1},                   {"rand3.x", "rand.jpg", -1},
      {"rand4.x", "rand.jpg", -1},                   {"rand5.x", "rand.jpg", -1},
      {"rand6.x", "rand.jpg", -1},
  };
  std::vector<std::vector<Item>> cells;
  for (const Item& t : items) cells.push_back({t});
  Sheet("game-data", cells, 8, 0.01);
}

// Every monster at the start of its idle, walk, run or attack segment, and dead.
TEST_F(ContentRenderE2E, MonsterSheet) {
  // One monster and the frames to show; each frame becomes a cell of its own.
  struct Shot {
    const char* mesh;
    const char* texture;
    std::vector<float> frames;
  };
  const Shot shots[] = {
      {"spike.x", "spike.jpg", {0, 700, 1500, 3800}},      {"fledermaus.x", "fledermaus.jpg", {0, 45, 150, 300}},
      {"spinne.x", "spinne.jpg", {0, 30, 60, 120}},        {"ghost.x", "ghost.jpg", {100, 400, 1000, 1900}},
      {"Biene.x", "Biene.jpg", {100, 400, 1000, 1900}},    {"Skully.x", "Skully.jpg", {0, 400, 450, 1200}},
      {"Flydemon.x", "Flydemon.jpg", {100, 400, 1000, 1900}}, {"Maus.x", "Maus.jpg", {0, 100, 120, 670}},
      {"Goblin.x", "Goblin.jpg", {10, 170, 400, 1130}},    {"Mumie.x", "Mumie.jpg", {250, 390, 530, 810}},
      {"kroete.x", "kroete.jpg", {0, 200, 380, 460}},      {"kroetegross.x", "kroetegross.jpg", {0, 200, 380, 460}},
      {"zauberer.x", "zauberer.jpg", {200, 600, 1600, 2250}},
  };
  std::vector<std::vector<Item>> cells;
  for (const Shot& s : shots)
    for (float f : s.frames) cells.push_back({{s.mesh, s.texture, f}});
  // Each monster has four frames, so 8 columns put two monsters on a row; another number of frames
  // would shift the rows after it.
  Sheet("monsters", cells, 8, 0.02);
}

// Worlds 2-8 through the same renderer, one sheet each: tiles, objects and the world's own
// monsters (its flyer kind among them), so each world can be looked at beside world 1.
TEST_F(ContentRenderE2E, LaterWorldSheets) {
  // Names without their folder, which the loop puts in front, so each listed file has to exist for
  // all seven worlds (a ".jpg" may be a ".png").
  const char* tiles[][2] = {
      {"stein1.x", "stein1.png"},   {"stein2.x", "stein2.png"},   {"stein3.x", "stein3.png"},
      {"vorne1.x", "vorne1.jpg"},   {"vorne2.x", "vorne2.jpg"},   {"vorne3.x", "vorne3.jpg"},
      {"eckelv.x", "eckelv.jpg"},   {"eckerh.x", "eckerh.jpg"},   {"tor-rahmen.x", "stein1.png"},
      {"tor-tunnel.x", "tor-tunnel.jpg"}, {"treppeuntenrechts.x", "treppeur.jpg"}, {"treppeobenrechts.x", "treppeor.jpg"},
      {"seilmitte.x", "seil.jpg"},  {"holzsteg.x", "holzsteg.png"}, {"fackel.x", "fackel.jpg"},
      {"objvorne02.x", "objvorne02.png"}, {"obj01.x", "obj01.png"}, {"obj05.x", "obj05.png"},
      {"obj17.x", "obj17.png"},     {"bodenplatte.x", "marble.png"},
  };
  for (int w = 2; w <= 8; ++w) {
    const std::string dir = "Welt" + std::to_string(w) + "\\";
    const std::string flyer = w == 6 ? "Biene" : w == 3 ? "Skully" : "Flydemon";
    // A deque keeps its elements in place on push_back. A vector would move the strings as it
    // grew, and the pointers already stored in cells would dangle.
    std::deque<std::string> names;  // the items point into it
    std::vector<std::vector<Item>> cells;
    auto add = [&](const std::string& mesh, const std::string& tex, float frame) {
      names.push_back(mesh);
      // Taken before the second push_back, which is fine only because of the deque.
      const char* m = names.back().c_str();
      names.push_back(tex);
      cells.push_back({{m, names.back().c_str(), frame}});
    };
    for (const auto& t : tiles) add(dir + t[0], dir + t[1], -1);
    // Monster meshes come from the shared folder and only their textures from the world's, unlike
    // the tiles, where both are the world's.
    add("spike.x", dir + "spike.jpg", 700);
    add("spinne.x", dir + "spinne.jpg", 30);
    add("ghost.x", dir + "ghost.jpg", 400);
    add(flyer + ".x", dir + flyer + ".jpg", 400);
    add("Mumie.x", dir + "Mumie.jpg", 390);
    add("zauberer.x", dir + "zauberer.jpg", 600);
    SCOPED_TRACE("world " + std::to_string(w));
    Sheet("world" + std::to_string(w), cells, 6, 0.01, "content-sheets");
  }
}

}  // namespace
