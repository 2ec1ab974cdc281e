/*
 * Checks how texture and mesh names become real files when the letter case on disk differs, and
 * what is logged when nothing is found. Each test writes its own tree, searches it through
 * FileSystem, then compares the native path or looks for the message in the error log.
 */
#include "game/core/asset_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "platform/file_system.h"
#include "support/asset_tree.h"

namespace fs = std::filesystem;

namespace {

// A data tree with the letter case of a real install differing from what the game asks.
class AssetTree : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::path(PELMORA_TEST_OUTPUT) / "asset_search" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    assettree::Write(dir);
    files = std::make_unique<platform::FileSystem>(dir.string());
    log = std::make_unique<ErrorLog>(*files);
  }
  // The log is read back as an INI file in which each message is a key of the section Pelmora2.
  // Loading it anew on each call picks up messages written since the last one.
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
  for (const auto& c : assettree::kTextureCases) {
    AssetFile f = find_texture(*files, *log, c.textures, c.welt, c.name, false);
    // An empty file name in the table marks a texture that must not be found.
    EXPECT_EQ(f.exists, *c.file != 0) << c.name;
    if (f.exists) {
      EXPECT_EQ(Native(f.path), c.file) << c.name << " -> " << f.path;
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
  // The world folder is tried before Data, as tor.x and player.x show. For a missing mesh the
  // message names the Data path, not the Welt2 one, and the last argument switches the name in it
  // to load_meshtemp.
  AssetFile missing = find_mesh(*files, *log, "Welt2", "ghost.x", false);
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(Logged("File not found load_mesh Data\\ghost.x"));
  find_mesh(*files, *log, "Welt2", "ghost.x", true);
  EXPECT_TRUE(Logged("File not found load_meshtemp Data\\ghost.x"));
  EXPECT_STREQ(kPlaceholderMesh, "editor.x");
}

}  // namespace
