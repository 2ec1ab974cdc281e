/*
 * Runs the texture and mesh loaders on a real folder of files with an in-memory graphics device.
 * Each fixture test writes the shared tree, starts a core and requests the managers, then asks for
 * assets by name. Results are judged by the pointer returned, the image size, what the managers
 * hold, the lines in the error log and the number of images alive on the device. The world folder
 * and the texture setting are game state that steers the search, so tests set them before loading.
 * The last test uses a bare game with no core at all.
 */
#include "game/core/asset_loaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_mgr.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"
#include "game/core/game_resources.h"
#include "platform/clock.h"
#include "platform/image_io.h"
#include "platform/null_gpu_device.h"
#include "support/asset_tree.h"
#include "support/fake_window.h"

namespace fs = std::filesystem;

namespace {

// A game on a data tree spelled in other letter cases than the game asks for, with its
// four managers on a core that draws on the in-memory device.
class AssetLoaders : public ::testing::Test {
protected:
  // The tree is written first because that wipes the folder, an error log from an earlier run
  // included. The device must be in place before the core initializes, and the managers are
  // requested from a core that has started.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(PELMORA_TEST_OUTPUT) / "asset_loaders" / info->name();
    assettree::Write(dir);
    game = std::make_unique<Game>(dir.string() + "/", &clock);

    TG2CoreSetup setup;
    setup.logPath = (dir / "G2Log.txt").string();
    setup.clock = &clock;
    core = std::make_unique<TG2Core>(setup);
    core->SetHandle(&window);
    core->Graphics()->SetDevice(&gpu);
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(request_resource_managers(game->res, *core, game->files), grOk);
  }
  // Takes things down in the reverse order of SetUp: the managers are released while the core
  // still exists, and the game that holds them goes last.
  void TearDown() override {
    if (core) release_resource_managers(game->res, *core);
    core.reset();
    game.reset();
  }

  std::string ErrorLogText() const {
    std::ifstream f(dir / "Errorlog.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The line break in front and the equals sign behind pin the whole message, so a longer message
  // that merely contains this one does not count.
  bool Logged(const std::string& msg) const { return ErrorLogText().find("\n" + msg + "=") != std::string::npos; }

  // The clock, window and device stand ahead of the game and core, which get pointers to them, so
  // they are destroyed later.
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  fs::path dir;
  std::unique_ptr<Game> game;
  std::unique_ptr<TG2Core> core;
};

TEST_F(AssetLoaders, TexturesComeFromTheSearchedFileUnderTheAskedName) {
  for (const auto& c : assettree::kTextureCases) {
    game->settings.Textures = c.textures;
    game->res.sWelt = c.welt;
    TG2Texture2DBase* t = load_texture(*game, c.name);
    if (*c.file == 0) {
      EXPECT_EQ(t, nullptr) << c.name;
      continue;
    }
    const assettree::File* f = assettree::Find(c.file);
    ASSERT_NE(f, nullptr) << c.file;
    ASSERT_NE(t, nullptr) << c.name;
    // The size tells which file was read. For "particles\\smoke.png" the expected image is 4 x 4;
    // dropping the folder would find DATA/smoke.png, which is 2 x 2.
    EXPECT_EQ(t->Width(), f->w) << c.name;
    EXPECT_EQ(t->Height(), f->h) << c.name;
    // The name stays as asked, even when the twin format was read: "back01.png" keeps its name
    // though the file is Back01.JPG.
    EXPECT_EQ(t->Name(), c.name);
    EXPECT_EQ(game->res.textures->FindTexture(c.name), t) << c.name;
  }
  EXPECT_EQ(game->res.texturestemp->Count(), 0u);
  // Not found, then not loadable: both said, with the path reached.
  EXPECT_TRUE(Logged("File not found load_texture Data\\particles\\smoke2.png"));
  EXPECT_TRUE(Logged("Error load_texture Data\\particles\\smoke2.png"));
}

TEST_F(AssetLoaders, AskedToCloseLoadsNothingNewButKeepsWhatIsHeld) {
  TG2Texture2DBase* held = load_texture(*game, "Common.png");
  ASSERT_NE(held, nullptr);
  // The hook captures this flag by reference, so clearing it further down reopens loading without
  // installing another hook.
  bool closing = true;
  game->hooks.quit_requested = [&] { return closing; };
  EXPECT_EQ(load_texture(*game, "Common.png"), held);
  EXPECT_EQ(load_texture(*game, "Marble.png"), nullptr);
  EXPECT_EQ(load_texturetemp(*game, "Marble.png"), nullptr);
  EXPECT_EQ(load_mesh(*game, "welt2\\Tor.x"), nullptr);
  EXPECT_EQ(game->res.textures->Count(), 1u);
  const std::string log = ErrorLogText();
  const size_t first = log.find("Loading stopped: the game is closing");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("Loading stopped", first + 1), std::string::npos) << "said once";
  // The half-loaded game winding down misses what it skipped: that is no news.
  game->write_errorlog("Error load Menu");
  game->errorlog.write_errorlog_shared("Error loading monster");
  EXPECT_EQ(ErrorLogText(), log);
  closing = false;
  // A refusal is not remembered: the name turned away above loads once the game no longer wants to
  // close.
  EXPECT_NE(load_texture(*game, "Marble.png"), nullptr);
}

TEST_F(AssetLoaders, CompanionNamesFollowTheColourTexture) {
  // The suffix goes before the last dot of the file name. In "stone.wall.jpg" that is the second
  // dot; the dot in "dir.v2" belongs to a folder, so the suffix lands at the end.
  EXPECT_EQ(companion_name("marble.jpg", "-bump"), "marble-bump.jpg");
  EXPECT_EQ(companion_name("marble.png", "-mask"), "marble-mask.png");
  EXPECT_EQ(companion_name("Welt1\\stone.wall.jpg", "-bump"), "Welt1\\stone.wall-bump.jpg");
  EXPECT_EQ(companion_name("dir.v2\\plain", "-mask"), "dir.v2\\plain-mask");
  TG2Texture2DBase* bump = load_texture(*game, companion_name("marble.png", "-bump"));
  ASSERT_NE(bump, nullptr);
  // Width 6 is marble-BUMP.jpg; the colour texture Marble.png is 12 wide.
  EXPECT_EQ(bump->Width(), 6);
}

TEST_F(AssetLoaders, ASecondLoadReturnsTheHeldTextureUnlessForced) {
  TG2Texture2DBase* first = load_texture(*game, "Common.png");
  ASSERT_NE(first, nullptr);
  // Held names match without regard to letter case, so no second texture is made.
  EXPECT_EQ(load_texture(*game, "COMMON.PNG"), first);
  EXPECT_EQ(game->res.textures->Count(), 1u);

  TG2Texture2DBase* forced = load_texture(*game, "common.png", true);
  ASSERT_NE(forced, nullptr);
  EXPECT_NE(forced, first);
  EXPECT_EQ(game->res.textures->Count(), 2u);  // the first stays held, nothing leaks

  TG2Texture2DBase* temp = load_texturetemp(*game, "common.png");
  ASSERT_NE(temp, nullptr);
  EXPECT_NE(temp, first);  // the temporary manager keeps its own
  EXPECT_EQ(load_texturetemp(*game, "Common.png"), temp);
  EXPECT_EQ(game->res.texturestemp->Count(), 1u);
}

TEST_F(AssetLoaders, MeshesComeFromTheWorldOrFallBackToThePlaceholder) {
  // Once loaded, editor.x is the mesh handed out for files that cannot be found, by load_mesh and
  // load_meshtemp alike.
  TG2Mesh* placeholder = load_mesh(*game, "editor.x");
  ASSERT_NE(placeholder, nullptr);

  game->res.sWelt = "Welt2";
  TG2Mesh* tor = load_meshtemp(*game, "tor.x");
  ASSERT_NE(tor, nullptr);
  EXPECT_NE(tor, placeholder);
  EXPECT_EQ(tor->GeomCount(), 1u);
  EXPECT_EQ(game->res.meshestemp->FindMesh("TOR.X"), tor);
  EXPECT_EQ(load_meshtemp(*game, "Tor.x"), tor);
  EXPECT_EQ(game->res.meshestemp->Count(), 1u);
  // Diffuse, specular and emissive end opaque white (emissive starts black).
  ASSERT_EQ(tor->MaterialCount(), 1u);
  // The file's material is dark red with a weak specular, so white here shows that the loader
  // overwrote the colours.
  EXPECT_EQ(tor->Materials()[0].DiffuseColor, TG2Color(0xFFFFFFFFu));
  EXPECT_EQ(tor->Materials()[0].SpecularColor, TG2Color(0xFFFFFFFFu));
  EXPECT_EQ(tor->Materials()[0].EmmissiveColor, TG2Color(0xFFFFFFFFu));

  EXPECT_EQ(load_mesh(*game, "ghost.x"), placeholder);
  EXPECT_TRUE(Logged("File not found load_mesh Data\\ghost.x"));
  EXPECT_EQ(load_meshtemp(*game, "ghost2.x"), placeholder);
  EXPECT_TRUE(Logged("File not found load_meshtemp Data\\ghost2.x"));
  EXPECT_EQ(game->res.meshes->Count(), 1u);  // misses are not listed under their names

  // There, but no loader reads it.
  EXPECT_EQ(load_mesh(*game, "broken.x"), nullptr);
  // A file that exists but cannot be read gives null, not the placeholder, and is logged under the
  // bare name rather than the Data path.
  EXPECT_TRUE(Logged("Error load_mesh broken.x"));
}

TEST_F(AssetLoaders, MissingMeshBeforeThePlaceholderIsLoadedGivesNone) {
  EXPECT_EQ(load_mesh(*game, "ghost.x"), nullptr);
  EXPECT_TRUE(Logged("File not found load_mesh Data\\ghost.x"));
}

TEST_F(AssetLoaders, NamesClimbingOutOfTheDataFolderAreNotFollowed) {
  // Without the file really being there, the null results below would prove nothing about the
  // folder limit.
  ASSERT_TRUE(fs::exists(dir / "secret.png"));
  EXPECT_EQ(load_texture(*game, "..\\secret.png"), nullptr);
  EXPECT_TRUE(Logged("File not found load_texture Data\\..\\secret.png"));
  // Goes one folder down and two up, which also ends beside the data folder; forward slashes are
  // held to the same limit.
  EXPECT_EQ(load_texturetemp(*game, "particles/../../secret.png"), nullptr);
  EXPECT_EQ(game->res.textures->Count() + game->res.texturestemp->Count(), 0u);
  TG2Mesh* placeholder = load_mesh(*game, "editor.x");
  // This path leads back to a real file inside the data folder, yet leaving it on the way is
  // enough for refusal. The zero count below shows the mesh is the fallback and not a fresh load.
  EXPECT_EQ(load_meshtemp(*game, "..\\DATA\\editor.x"), placeholder);
  EXPECT_TRUE(Logged("File not found load_meshtemp Data\\..\\DATA\\editor.x"));
  EXPECT_EQ(game->res.meshestemp->Count(), 0u);
}

TEST_F(AssetLoaders, ClearGfxEmptiesOnlyTheTemporaryManagers) {
  TG2Mesh* keep = load_mesh(*game, "editor.x");
  TG2Texture2DBase* keepTex = load_texture(*game, "common.png");
  game->res.sWelt = "Welt2";
  ASSERT_NE(load_meshtemp(*game, "tor.x"), nullptr);
  ASSERT_NE(load_texturetemp(*game, "back01.jpg"), nullptr);
  ASSERT_NE(load_texturetemp(*game, "marble.png"), nullptr);
  // Counted after all loads, so it includes the two temporary images. Back01 and Marble differ in
  // size and thus cannot share one.
  const size_t liveBefore = gpu.LiveTextures();

  clear_GFX(*game);
  EXPECT_EQ(game->res.meshestemp->Count(), 0u);
  EXPECT_EQ(game->res.texturestemp->Count(), 0u);
  EXPECT_EQ(gpu.LiveTextures(), liveBefore - 2);  // their images are given back
  EXPECT_EQ(game->res.meshes->FindMesh("editor.x"), keep);
  EXPECT_EQ(game->res.textures->FindTexture("common.png"), keepTex);
  // A world loaded afterwards comes from the files again.
  TG2Mesh* again = load_meshtemp(*game, "tor.x");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(game->res.meshestemp->Count(), 1u);
}

TEST_F(AssetLoaders, OneImageUnderManyNamesIsOneTextureObject) {
  // Models name one atlas under a name of their own each: every name gets its texture,
  // the bytes decide which share one image on the device.
  platform::ImageRGBA img;
  img.width = img.height = 4;
  img.pixels.assign(64, 200);
  ASSERT_TRUE(platform::WritePNGFile((dir / "DATA" / "item_a.png").string(), img));
  ASSERT_TRUE(platform::WritePNGFile((dir / "DATA" / "item_b.png").string(), img));
  ASSERT_TRUE(platform::WritePNGFile((dir / "DATA" / "item_d.png").string(), img));
  // Changes one byte, the green of the second pixel. PNG keeps it exactly, so item_c differs from
  // the other three files.
  img.pixels[5] = 7;
  ASSERT_TRUE(platform::WritePNGFile((dir / "DATA" / "item_c.png").string(), img));
  const size_t liveBefore = gpu.LiveTextures();
  TG2Texture2DBase* a = load_texture(*game, "item_a.png");
  TG2Texture2DBase* b = load_texture(*game, "item_b.png");
  TG2Texture2DBase* c = load_texture(*game, "item_c.png");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(b->Name(), "item_b.png");
  EXPECT_EQ(game->res.textures->FindTexture("item_b.png"), b);
  EXPECT_EQ(b->Texture(), a->Texture());
  EXPECT_EQ(b->Width(), 4);
  EXPECT_NE(c->Texture(), a->Texture());
  // Three textures but two images: a and b share one, c has its own.
  EXPECT_EQ(gpu.LiveTextures(), liveBefore + 2);

  // Each manager keeps its own images. The first of a shared image going leaves it to
  // the others; the last takes it with it.
  TG2Texture2DBase* ta = load_texturetemp(*game, "item_a.png");
  TG2Texture2DBase* tb = load_texturetemp(*game, "item_b.png");
  ASSERT_TRUE(ta && tb);
  EXPECT_NE(ta->Texture(), a->Texture());
  EXPECT_EQ(tb->Texture(), ta->Texture());
  EXPECT_EQ(gpu.LiveTextures(), liveBefore + 3);
  // The texture is taken out of its manager before the test deletes it, so the later clear_GFX
  // does not meet it again.
  game->res.texturestemp->RemoveTexture(ta);
  delete ta;
  EXPECT_EQ(gpu.LiveTextures(), liveBefore + 3);
  TG2Texture2DBase* td = load_texturetemp(*game, "item_d.png");  // its first is gone: an image anew
  ASSERT_NE(td, nullptr);
  EXPECT_NE(td->Texture(), tb->Texture());
  // The four are the shared a/b image, c, the temporary b and the temporary d; clear_GFX then
  // drops the last two.
  EXPECT_EQ(gpu.LiveTextures(), liveBefore + 4);
  clear_GFX(*game);
  EXPECT_EQ(gpu.LiveTextures(), liveBefore + 2);
  // After clear_GFX the same bytes make an image anew rather than reach a freed one.
  TG2Texture2DBase* again = load_texturetemp(*game, "item_b.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(gpu.LiveTextures(), liveBefore + 3);
}

// With no core, no managers were requested. The loaders must turn the resulting exception into a
// null result and a log line instead of letting it reach the caller.
TEST(AssetLoadersWithoutEngine, EveryLoaderAnswersNoneAndSaysWhy) {
  const fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "asset_loaders" / "no_engine";
  // An old log left in the folder could satisfy the searches below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  Game game(dir.string() + "/");
  EXPECT_EQ(load_mesh(game, "hero.x"), nullptr);
  EXPECT_EQ(load_texturetemp(game, "hero.png"), nullptr);
  clear_GFX(game);  // nothing to free, nothing to fail
  std::ifstream f(dir / "Errorlog.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_NE(ss.str().find("\nException load_mesh hero.x="), std::string::npos);
  EXPECT_NE(ss.str().find("\nException load_texturetemp Data\\hero.png="), std::string::npos);
  EXPECT_EQ(ss.str().find("clear_GFX"), std::string::npos);
}

}  // namespace
