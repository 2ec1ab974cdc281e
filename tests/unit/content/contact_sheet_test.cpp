/*
 * Loads generated meshes and textures from the build's Data folder, poses them and rasterises them
 * in software into grids of cells, one sheet per test. Load turns an Item into a Posable,
 * Triangles flattens that into posed world triangles, and DrawCell fits a view around them, draws
 * them and pastes the result into the sheet. DrawCell also hands back coverage and front-facing
 * figures, which the tests compare with lower bounds. Particles skips the mesh path and copies
 * decoded images straight into its sheet. Each test ends in Save, which writes the PNG beside a
 * text index of its cell numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "content_test_util.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_loader_x.h"
#include "platform/file_system.h"
#include "soft_raster.h"

// Contact sheets of the generated meshes, drawn from the files through the engine's loader
// and pose code, so anyone can look at the content without playing: PNGs under
// test-output/content-sheets/. The same drawing checks that surfaces face outward.
namespace fs = std::filesystem;
using namespace content_test;

namespace {

// Holds bare pointers and owns no text, so a string built at run time must outlive the Item that
// points into it.
struct Item {
  const char* mesh;     // under Data/
  const char* texture;  // under Data/, "" for none
  float frame;          // -1 for a static mesh
};

// Keeps the loaded data next to the mesh made from it, because Triangles reads vertices and faces
// from data but node matrices from inst. Members are destroyed in reverse order, so inst goes
// before the mesh that created it.
struct Posable {
  TG2MeshData data;
  std::unique_ptr<TG2Mesh> mesh;
  std::unique_ptr<TG2MeshInst> inst;
  platform::ImageRGBA tex;
};

// Returns null when the file can't be read, exported or turned into a mesh; DrawCell reports that
// as a test failure naming the mesh.
std::unique_ptr<Posable> Load(const Item& it) {
  auto p = std::make_unique<Posable>();
  TG2MeshLoaderX loader(nullptr);
  if (!G2ResOk(loader.LoadFile((BinDir() / "Data" / it.mesh).string())) || !G2ResOk(loader.ExportMesh(p->data)))
    return nullptr;
  p->mesh = std::make_unique<TG2Mesh>();
  if (!G2ResOk(p->mesh->LoadData(p->data))) return nullptr;
  p->inst = p->mesh->InstanceCreate();
  // The frame has to be set before ComputeTransforms, since Triangles later reads the node
  // matrices as they were last computed. A negative frame skips this and leaves the instance in
  // the pose it was created with.
  if (it.frame >= 0) p->inst->FrameSet("NoName", it.frame);
  p->inst->ComputeTransforms();
  if (*it.texture) {
    auto bytes = ReadBytes(BinDir() / "Data" / it.texture);
    platform::DecodeImage(bytes.data(), bytes.size(), p->tex);
  }
  return p;
}

// Flattens all geometries into one triangle list, with positions already moved by their node's
// current matrix. The result is a snapshot: posing the instance again afterwards does not change
// it.
std::vector<RasterTri> Triangles(const Posable& p) {
  std::vector<RasterTri> out;
  for (const auto& g : p.data.Geoms) {
    // NodeID indexes NodeTransforms; a negative one means the geometry hangs on no node and gets a
    // default matrix instead of an out-of-range lookup.
    TG2Mat node = g.NodeID >= 0 ? p.inst->NodeTransforms[size_t(g.NodeID)].TransformRen : TG2Mat();
    for (const auto& f : g.Faces) {
      RasterTri t;
      for (int k = 0; k < 3; ++k) {
        const auto& v = g.Vertices[f.Indices[k]];
        t.p[k] = G2Vec3TransformCoord(v.Position, node);
        // Only the first texture coordinate set is used, and a vertex without one gets 0,0.
        t.uv[k] = v.TexCoords.empty() ? TG2Vec2{0, 0} : v.TexCoords[0];
      }
      out.push_back(t);
    }
  }
  return out;
}

// What the tests check for a drawn cell: Coverage and FrontShare as the rasteriser reports them
// after all items of the cell are drawn.
struct CellResult {
  double coverage = 0, front = 0;
};

// Draws the items together (a hero with his backpack and weapon) into one cell.
CellResult DrawCell(const std::vector<Item>& items, platform::ImageRGBA& sheet, int col, int row, int size,
                    float yaw = -0.5f, float pitch = -0.3f) {
  std::vector<std::unique_ptr<Posable>> loaded;
  // A mesh that fails to load marks the test as failed but is left out of the cell, so the other
  // items are still drawn and the sheet still gets written.
  for (const Item& it : items) {
    auto p = Load(it);
    EXPECT_NE(p, nullptr) << it.mesh;
    if (p) loaded.push_back(std::move(p));
  }
  SoftRaster r(size, size);
  // Fit the view to the posed geometry.
  TG2Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  // Built in the order of loaded, so index i pairs a triangle set with its own texture in the
  // drawing loop below.
  std::vector<std::vector<RasterTri>> tris;
  for (auto& p : loaded) tris.push_back(Triangles(*p));
  // The final bounds aren't known yet, so this first call passes a unit box just to set yaw and
  // pitch for ToView. The extent is then measured in view space, and the second SetView replaces
  // the box with it.
  r.SetView(yaw, pitch, {0, 0, 0}, {1, 1, 1});
  // The bounds start inverted at plus and minus 1e30, so the first vertex replaces both. All items
  // share one box, which keeps a weapon in its place relative to the hero instead of being scaled
  // on its own.
  for (const auto& set : tris)
    for (const auto& t : set)
      for (const auto& v : t.p) {
        TG2Vec3 q = r.ToView(v);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
  r.SetView(yaw, pitch, lo, hi);
  for (size_t i = 0; i < loaded.size(); ++i)
    for (const auto& t : tris[i]) r.Draw(t, &loaded[i]->tex, false);
  // col and row count cells, not pixels.
  Paste(sheet, r.Image(), col, row);
  return {r.Coverage(), r.FrontShare()};
}

// Makes an opaque white sheet: every byte, alpha included, is 255, so cells that nothing is pasted
// into stay white. Four columns and rows of 256 give 1024 x 1024 pixels, or 4194304 bytes. The
// size_t cast makes the whole product use that type rather than int.
platform::ImageRGBA NewSheet(int cols, int rows, int size) {
  platform::ImageRGBA s;
  s.width = cols * size;
  s.height = rows * size;
  s.pixels.assign(size_t(s.width) * s.height * 4, 255);
  return s;
}

// Writes name.png and name.txt side by side, replacing earlier ones. The index is what ties a cell
// number to a mesh or shot, counting from 0, left to right and then down.
void Save(const platform::ImageRGBA& sheet, const std::string& name, const std::string& index) {
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "content-sheets";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::WritePNGFile((dir / (name + ".png")).string(), sheet));
  std::ofstream(dir / (name + ".txt")) << index;
}

// Poses the hero at chosen frames from his two body meshes and checks each pose for size and
// outward-facing surfaces. The checks are EXPECTs, so a bad pose doesn't stop the others from
// being drawn.
TEST(ContactSheet, HeroThroughHisTimelines) {
  struct Shot {
    const char* label;
    std::vector<Item> items;
  };
  const char* body = "viruzav.x";
  const char* bodyTex = "viruzav.png";
  // Body and backpack get the same frame so that they match in pose. Extra items carry a frame of
  // their own, which the caller must set to the same value, as with the pistol at 1800.
  auto hero = [&](float f, std::vector<Item> extra = {}) {
    std::vector<Item> v = {{body, bodyTex, f}, {"backpack.x", "backpack.png", f}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  // The same idea for the second body mesh, which has its own backpack mesh but shares both
  // textures with the first.
  auto rak = [&](float f, std::vector<Item> extra) {
    std::vector<Item> v = {{"viruzavrak.x", bodyTex, f}, {"rucksackrak.x", "backpack.png", f}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  // The sixteen shots fill the 4 x 4 sheet exactly, so a seventeenth needs another row. The front
  // and side views must stay at positions 14 and 15, because the loop picks their camera by index.
  const std::vector<Shot> shots = {
      {"idle 300", hero(300)},
      {"walk 675", hero(675)},
      {"walk 825", hero(825)},
      {"duck 1600", hero(1600)},
      {"draw 1800", hero(1800, {{"pistole.x", "waffen.png", 1800}})},
      {"aim 2100", hero(2100, {{"pistole.x", "waffen.png", 2100}})},
      {"jump apex 2775", hero(2775)},
      {"climb 3375", hero(3375)},
      {"dead 4000", hero(4000)},
      {"tally flap 60", hero(60)},
      {"rocket 120", rak(120, {{"raketenwerferrak.x", "raketenwerfer.png", 120}})},
      {"rifle 550", rak(550, {{"gewehrrak.x", "gewehrrak.png", 550}})},
      {"switch 1000", rak(1000, {})},
      {"switch 1100", rak(1100, {})},
      {"front view", hero(300)},
      {"side view", hero(675)},
  };
  const int size = 256, cols = 4;
  platform::ImageRGBA sheet = NewSheet(cols, 4, size);
  std::string index;
  for (size_t i = 0; i < shots.size(); ++i) {
    // Shot 14 is seen straight on and shot 15 after a quarter turn (1.5708 radians), both without
    // pitch; the rest use the slanted default view.
    float yaw = i == 14 ? 0.0f : (i == 15 ? 1.5708f : -0.5f);
    CellResult c = DrawCell(shots[i].items, sheet, int(i % cols), int(i / cols), size, yaw, i >= 14 ? 0.0f : -0.3f);
    index += std::to_string(i) + ": " + shots[i].label + "\n";
    EXPECT_GT(c.coverage, 0.05) << shots[i].label;
    EXPECT_GT(c.front, 0.97) << shots[i].label << ": surfaces facing away from the viewer";
  }
  Save(sheet, "hero", index);
}

// Draws 28 mesh and texture pairs, which fill the 7 x 4 grid exactly. One mesh may appear with
// several textures, so the index names both.
TEST(ContactSheet, World1Tiles) {
  const std::vector<Item> items = {
      {"Welt1/stein1.x", "Welt1/stein1.png", -1},   {"Welt1/stein2.x", "Welt1/stein2.png", -1},
      {"Welt1/stein3.x", "Welt1/stein3.png", -1},   {"Welt1/stein1.x", "Welt1/stein1kaputt.png", -1},
      {"Welt1/vorne1.x", "Welt1/vorne1.png", -1},   {"Welt1/vorne2.x", "Welt1/vorne2.png", -1},
      {"Welt1/vorne3.x", "Welt1/vorne3.png", -1},   {"Welt1/eckelv.x", "Welt1/eckelv.png", -1},
      {"Welt1/eckerv.x", "Welt1/eckerv.png", -1},   {"Welt1/eckelh.x", "Welt1/eckelh.png", -1},
      {"Welt1/eckerh.x", "Welt1/eckerh.png", -1},   {"Welt1/tor-rahmen.x", "Welt1/stein1.png", -1},
      {"Welt1/tor-tunnel.x", "Welt1/tor-tunnel.png", -1},
      {"Welt1/treppeuntenrechts.x", "Welt1/treppeur.png", -1}, {"Welt1/treppeobenrechts.x", "Welt1/treppeor.png", -1},
      {"Welt1/treppeuntenlinks.x", "Welt1/treppeul.png", -1},  {"Welt1/treppeobenlinks.x", "Welt1/treppeol.png", -1},
      {"Welt1/seiloben.x", "Welt1/seil.png", -1},   {"Welt1/seilmitte.x", "Welt1/seil.png", -1},
      {"Welt1/seilunten.x", "Welt1/seil.png", -1},  {"Welt1/holzsteg.x", "Welt1/holzsteg.png", -1},
      {"Welt1/fackel.x", "Welt1/fackel.png", -1},   {"Welt1/plane.x", "Welt1/hwall01.png", -1},
      {"Welt1/plane.x", "Welt1/hwall04.png", -1},   {"Welt1/plane.x", "Welt1/back03.png", -1},
      {"Welt1/plane.x", "Welt1/backbig.png", -1},   {"Welt1/plane.x", "Welt1/clouds.png", -1},
      {"editor.x", "box.png", -1},
  };
  const int size = 192, cols = 7;
  platform::ImageRGBA sheet = NewSheet(cols, 4, size);
  std::string index;
  for (size_t i = 0; i < items.size(); ++i) {
    // Flat panels are viewed straight on. They are still held to the front check below, as only
    // names containing "tunnel" are exempt.
    bool plane = std::string(items[i].mesh).find("plane") != std::string::npos;
    CellResult c = DrawCell({items[i]}, sheet, int(i % cols), int(i / cols), size, plane ? 0.0f : -0.5f, plane ? 0.0f : -0.3f);
    index += std::to_string(i) + ": " + items[i].mesh + " with " + items[i].texture + "\n";
    EXPECT_GT(c.coverage, 0.01) << items[i].mesh;
    // The tunnel is seen from inside and the panel has one side; everything else is closed.
    bool open = std::string(items[i].mesh).find("tunnel") != std::string::npos;
    if (!open) {
      EXPECT_GT(c.front, 0.95) << items[i].mesh;
    }
  }
  Save(sheet, "world1-tiles", index);
}

// Builds the names objvorne01 to objvorne05 and obj01 to obj19, 24 in all for the 6 x 4 grid. Only
// coverage is checked here, not which way the surfaces face.
TEST(ContactSheet, World1Objects) {
  std::vector<std::string> names;
  for (int i = 1; i <= 5; ++i) names.push_back("objvorne0" + std::to_string(i));
  for (int i = 1; i <= 19; ++i) names.push_back(i < 10 ? "obj0" + std::to_string(i) : "obj" + std::to_string(i));
  const int size = 192, cols = 6;
  platform::ImageRGBA sheet = NewSheet(cols, 4, size);
  std::string index;
  for (size_t i = 0; i < names.size(); ++i) {
    // Named strings rather than temporaries, because the Item below keeps their c_str pointers
    // until DrawCell returns.
    std::string mesh = "Welt1/" + names[i] + ".x", tex = "Welt1/" + names[i] + ".png";
    // These two are posed at frame 60; the others are loaded as static meshes.
    float frame = (names[i] == "objvorne01" || names[i] == "obj18") ? 60.0f : -1.0f;
    CellResult c = DrawCell({{mesh.c_str(), tex.c_str(), frame}}, sheet, int(i % cols), int(i / cols), size);
    index += std::to_string(i) + ": " + mesh + "\n";
    EXPECT_GT(c.coverage, 0.01) << mesh;
  }
  Save(sheet, "world1-objects", index);
}

TEST(ContactSheet, Particles) {
  auto pngs = FilesWithExtension(BinDir() / "Data" / "particles", ".png");
  // The exact count fails as soon as a sprite is added or lost. The 5 x 4 grid has 20 cells, so 19
  // sprites leave one empty.
  ASSERT_EQ(pngs.size(), 19u);
  const int cell = 128, cols = 5;
  platform::ImageRGBA sheet = NewSheet(cols, 4, cell);
  // Replaces the white of NewSheet with zeros in all four channels; each drawn pixel then sets its
  // own alpha to 255, so just the unused cell stays transparent.
  std::fill(sheet.pixels.begin(), sheet.pixels.end(), 0);
  std::string index;
  for (size_t i = 0; i < pngs.size(); ++i) {
    auto bytes = ReadBytes(pngs[i]);
    platform::ImageRGBA img;
    ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img));
    // Shown as the renderer blends it: additively over black, alpha-tested at 16.
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        // Nearest-pixel scaling to the cell: for a sprite 64 wide, x = 100 reads column 100 * 64 /
        // 128 = 50. As x stays below cell, the result stays below the image width.
        const uint8_t* p = img.at(x * img.width / cell, y * img.height / cell);
        uint8_t* o = sheet.at(int(i % cols) * cell + x, int(i / cols) * cell + y);
        for (int k = 0; k < 3; ++k) o[k] = p[3] >= 16 ? p[k] : 0;
        o[3] = 255;
      }
    index += std::to_string(i) + ": " + pngs[i].filename().string() + "\n";
  }
  Save(sheet, "particles", index);
}

// The second delivery: every item, shot, trap, gate piece and the shrine, animated pieces
// shut and open.
const std::vector<Item>& GameDataItems() {
  // Built on the first call and kept for the whole run, so the reference returned stays valid.
  static const std::vector<Item> items = {
      {"feuerschale001.x", "feuerschale001.png", -1}, {"feuerschale002.x", "feuerschale002.png", -1},
      {"bottle.x", "bottle-skull.png", -1},          {"bottle.x", "bottle-shield.png", -1},
      {"chest.x", "chest.png", -1},                  {"gold1.x", "gold1.png", -1},
      {"gold1.x", "golden.png", -1},                 {"itemheart.x", "itemheart.png", -1},
      {"treasure.x", "treasure.png", -1},            {"coinjar.x", "coinjar.png", -1},
      {"3bullets.x", "3bullets.png", -1},            {"bulletbox.x", "bulletbox.png", -1},
      {"muenze1.x", "muenze1.png", -1},              {"diamant.x", "diamant.png", -1},
      {"key.x", "key.png", -1},                      {"map.x", "map.png", -1},
      {"rakete.x", "rakete.png", -1},                {"gewehritem.x", "gewehrrak.png", -1},
      {"rune.x", "rune.png", -1},                    {"tor.x", "torleer.png", 0},
      {"tor.x", "torgruft.png", 2},                  {"tor.x", "gitter.png", 0},
      {"tor-bretter.x", "tor-bretterzu.png", -1},    {"tor-bretter.x", "tor-bretteroffen.png", -1},
      {"sperrtorbogen.x", "stein1.png", -1},         {"sperrtorlinks.x", "metal.png", 0},
      {"sperrtorlinks.x", "metal.png", 300},         {"sperrtorrechts.x", "metal.png", 0},
      {"sperrtorrechts.x", "metal.png", 200},        {"sperrtorschild.x", "sperrtorschild-key.png", -1},
      {"sperrtorschild.x", "sperrtorschild-rune.png", -1}, {"gitter.x", "metal.png", -1},
      {"doorsarko.x", "doorsarko.png", -1},          {"doortreasure.x", "doortreasure.png", -1},
      {"door-skull.x", "door-skull.png", -1},        {"bullet.x", "bullet.png", -1},
      {"geschossrakete.x", "rakete.png", -1},        {"bacidball.x", "bacidball.png", -1},
      {"blavarock.x", "blavarock.png", -1},          {"blavarock.x", "magicsphere.png", -1},
      {"spikes.x", "metal.png", -1},                 {"cobra.x", "cobra.png", -1},
      {"saw_shaft.x", "metal.png", -1},              {"saw_blade.x", "metal.png", -1},
      {"twinsnake.x", "twinsnake.png", -1},          {"dragon.x", "dragon.png", -1},
      {"walze.x", "walze.png", -1},                  {"islandhead.x", "islandhead.png", -1},
      {"monsterbase.x", "monsterbase.png", 0},       {"monsterbase.x", "monsterbase.png", 60},
      {"monsterbase.x", "monsterbase.png", 120},     {"upgradebogen.x", "upgradebogen.png", -1},
      {"levelup.x", "levelup.png", -1},              {"schalter.x", "schalter.png", 0},
      {"schalter.x", "schalter.png", 100},           {"rand1.x", "rand.png", -1},
      {"rand2.x", "rand.png", -1},                   {"rand3.x", "rand.png", -1},
      {"rand4.x", "rand.png", -1},                   {"rand5.x", "rand.png", -1},
      {"rand6.x", "rand.png", -1},
      {"schalter_off.x", "schaltertex.png", -1},     {"schalter_on.x", "schaltertex.png", -1},
      {"sarko.x", "sarko.png", -1},                  {"sarkodeckel.x", "sarkodeckel.png", 0},
      {"sarkodeckel.x", "sarkodeckel.png", 56},      {"sarkodeckel.x", "sarkodeckel.png", 112},
      {"bogen.x", "marble.png", -1},
  };
  return items;
}

// Draws one item per cell in the slanted view and checks coverage for all of them, and facing for
// all but two textures.
TEST(ContactSheet, GameData) {
  const auto& items = GameDataItems();
  const int size = 160, cols = 8;
  // Rounds the row count up: 68 items in 8 columns give (68 + 7) / 8 = 9 rows, so the sheet grows
  // with the list.
  platform::ImageRGBA sheet = NewSheet(cols, int((items.size() + cols - 1) / cols), size);
  std::string index;
  for (size_t i = 0; i < items.size(); ++i) {
    CellResult c = DrawCell({items[i]}, sheet, int(i % cols), int(i / cols), size);
    index += std::to_string(i) + ": " + items[i].mesh + " with " + items[i].texture +
             (items[i].frame >= 0 ? " at " + std::to_string(int(items[i].frame)) : "") + "\n";
    EXPECT_GT(c.coverage, 0.01) << items[i].mesh;
    // Through the holes of bars and broken planks the leaf's far side shows, as it should.
    std::string tex = items[i].texture;
    // The exemption goes by texture, not mesh: tor.x with gitter.png is skipped, while gitter.x
    // with metal.png is still checked.
    if (tex != "gitter.png" && tex != "tor-bretteroffen.png") {
      EXPECT_GT(c.front, 0.9) << items[i].mesh << ": surfaces facing away from the viewer";
    }
  }
  Save(sheet, "game-data", index);
}

// Each monster at the start of its segments: idle, walk, run or attack, and dead.
struct MonsterShot {
  // Base name shared by the mesh and its texture; the test appends .x and .png.
  const char* file;
  // Must hold four entries, as the sheet's height is computed from four cells per monster.
  std::vector<float> frames;
};

// The frames differ because each mesh has its own timeline: the dead pose is taken at 120 for
// spinne but at 3800 for spike.
const std::vector<MonsterShot>& MonsterShots() {
  static const std::vector<MonsterShot> shots = {
      {"spike", {0, 700, 1500, 3800}},   {"fledermaus", {0, 45, 150, 300}}, {"spinne", {0, 30, 60, 120}},
      {"ghost", {100, 400, 1000, 1900}}, {"Biene", {100, 400, 1000, 1900}}, {"Skully", {0, 400, 450, 1200}},
      {"Flydemon", {100, 400, 1000, 1900}}, {"Maus", {0, 100, 120, 670}}, {"Goblin", {10, 170, 400, 1130}},
      {"Mumie", {250, 390, 530, 810}},   {"kroete", {0, 200, 380, 460}},    {"kroetegross", {0, 200, 380, 460}},
      {"zauberer", {200, 600, 1600, 2250}},
  };
  return shots;
}

TEST(ContactSheet, Monsters) {
  const int size = 160, cols = 8;
  const auto& shots = MonsterShots();
  // 13 monsters with four poses need 52 cells, and (52 + 7) / 8 gives 7 rows.
  platform::ImageRGBA sheet = NewSheet(cols, int((shots.size() * 4 + cols - 1) / cols), size);
  std::string index;
  // Runs on across monsters instead of restarting, so two monsters share a row: the third one
  // begins at cell 8, which is column 0 of row 1.
  size_t cell = 0;
  for (const MonsterShot& s : shots) {
    std::string mesh = std::string(s.file) + ".x", tex = std::string(s.file) + ".png";
    for (float f : s.frames) {
      CellResult c = DrawCell({{mesh.c_str(), tex.c_str(), f}}, sheet, int(cell % cols), int(cell / cols), size);
      index += std::to_string(cell) + ": " + mesh + " at " + std::to_string(int(f)) + "\n";
      EXPECT_GT(c.coverage, 0.03) << mesh << " at " << f;
      EXPECT_GT(c.front, 0.9) << mesh << " at " << f << ": surfaces facing away from the viewer";
      ++cell;
    }
  }
  Save(sheet, "monsters", index);
}

}  // namespace
