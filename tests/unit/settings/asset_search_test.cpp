#include "game/core/asset_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

// A data tree with the letter case of a real install differing from what the game asks.
class AssetTree : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::path(PELMORA_TEST_OUTPUT) / "asset_search" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    for (const char* f : {"DATA/welt2/Back01.JPG", "DATA/HIRES/Only-Hires.png", "DATA/lores/stone.jpg",
                          "DATA/welt2/LoRes/Wall.PNG", "DATA/Particles/Smoke.png", "DATA/smoke.png",
                          "DATA/Common.png", "DATA/welt2/Tor.X", "DATA/Player.x", "DATA/marble.png",
                          "DATA/marble-bump.jpg"}) {
      fs::create_directories((dir / f).parent_path());
      std::ofstream(dir / f) << "x";
    }
    files = std::make_unique<platform::FileSystem>(dir.string());
    log = std::make_unique<ErrorLog>(*files);
  }
  bool Logged(const std::string& msg) {
    IniFile doc;
    doc.Load(*files, "Errorlog.txt");
    return doc.KeyExists("Pelmora2", msg);
  }
  // The native file a game path lands on, relative to the tree.
  std::string Native(const std::string& gamePath) {
    return fs::relative(files->Resolve(gamePath), dir).generic_string();
  }
  fs::path dir;
  std::unique_ptr<platform::FileSystem> files;
  std::unique_ptr<ErrorLog> log;
};

TEST_F(AssetTree, TextureSearchOrder) {
  struct {
    int textures;
    const char* welt;
    const char* name;
    const char* want;  // native file found, "" for none
  } cases[] = {
      {1, "Welt2", "back01.png", "DATA/welt2/Back01.JPG"},       // the .jpg twin in the world folder
      {1, "Welt2", "common.jpg", "DATA/Common.png"},             // the common folder, as the other twin
      {2, "Welt2", "only-hires.png", "DATA/HIRES/Only-Hires.png"},  // a Hires-only texture inside a world
      {0, "Welt2", "wall.png", "DATA/welt2/LoRes/Wall.PNG"},     // the world's own low-resolution set
      {0, "Welt2", "stone.png", "DATA/lores/stone.jpg"},
      {0, "", "stone.jpg", "DATA/lores/stone.jpg"},              // no world chosen yet
      {2, "Welt2", "back01.jpg", "DATA/welt2/Back01.JPG"},       // a set without it falls back to the world
      {1, "Welt1", "particles\\smoke.png", "DATA/Particles/Smoke.png"},  // keeps its folder
      {2, "Welt1", "particles\\smoke.png", "DATA/Particles/Smoke.png"},
      {1, "Welt1", "sub\\common.png", "DATA/Common.png"},        // other folders are dropped at the end
      {1, "Welt1", "marble-bump.png", "DATA/marble-bump.jpg"},   // a companion stored in the other format
      {1, "Welt1", "nowhere.png", ""},
  };
  for (auto& c : cases) {
    AssetFile f = find_texture(*files, *log, c.textures, c.welt, c.name, false);
    EXPECT_EQ(f.exists, *c.want != 0) << c.name;
    if (f.exists) {
      EXPECT_EQ(Native(f.path), c.want) << c.name << " -> " << f.path;
    }
  }
  EXPECT_TRUE(Logged("File not found load_texture Data\\nowhere.png"));
  find_texture(*files, *log, 1, "", "gone.jpg", true);
  EXPECT_TRUE(Logged("File not found load_texturetemp Data\\gone.jpg"));
}

TEST_F(AssetTree, MeshSearchAndPlaceholder) {
  AssetFile tor = find_mesh(*files, *log, "Welt2", "tor.x", false);
  ASSERT_TRUE(tor.exists);
  EXPECT_EQ(Native(tor.path), "DATA/welt2/Tor.X");
  AssetFile player = find_mesh(*files, *log, "Welt2", "player.x", false);
  EXPECT_EQ(Native(player.path), "DATA/Player.x");
  AssetFile missing = find_mesh(*files, *log, "Welt2", "ghost.x", false);
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(Logged("File not found load_mesh Data\\ghost.x"));
  find_mesh(*files, *log, "Welt2", "ghost.x", true);
  EXPECT_TRUE(Logged("File not found load_meshtemp Data\\ghost.x"));
  EXPECT_STREQ(kPlaceholderMesh, "editor.x");
}

}  // namespace
