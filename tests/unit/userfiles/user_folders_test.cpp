/*
 * Checks which folder the game runs from, and what gets copied or linked when the shipped folder
 * cannot be written. The fixture builds a small shipped tree and an empty home on disk, then the
 * tests pass PickGameFolder a made-up environment and a fixed answer to the question of whether a
 * folder is writable. They compare the returned paths with what is then on disk. The environment
 * map is shared by the tests, so SetUp has to reset it before a test changes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace {

// The environment the folder choice sees, per test.
std::map<std::string, std::string> g_env;
// Gives nullptr for an unset name, as getenv does. The pointer belongs to the string in g_env and
// goes stale once that entry is changed or the map is cleared.
const char* Env(const char* name) {
  auto it = g_env.find(name);
  return it == g_env.end() ? nullptr : it->second.c_str();
}
bool ReadOnly(const std::string&) { return false; }
bool Writable(const std::string&) { return true; }

// A file that cannot be opened reads as "", so comparing with non-empty text also proves that the
// file exists.
std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class UserFolders : public ::testing::Test {
protected:
  fs::path root, shipped, home;
  void SetUp() override {
    root = fs::path(PELMORA_TEST_OUTPUT) / "userfiles" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Nothing is removed after a test, so the folders of an earlier run would otherwise count as
    // already seeded.
    fs::remove_all(root);
    shipped = root / "share" / "pelmora2";
    home = root / "home";
    Write(shipped / "Ini" / "Game.ini", "[Pelmora2]\r\nVolSound=80\r\n");
    Write(shipped / "Data" / "logo.png", "png");
    Write(shipped / "userlevel" / "mine", "level");
    Write(shipped / "pelmora", "binary");
    fs::permissions(shipped / "pelmora", fs::perms::owner_all);
    Write(shipped / "G2Log.txt", "someone else's log");
    // Must come after the Write above, which needs write access. With the source read-only, a copy
    // that kept its permissions could not be opened for writing.
    fs::permissions(shipped / "Ini" / "Game.ini", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directories(home);
    // Replaces the whole map, so XDG variables set by another test do not carry over.
    g_env = {{"HOME", home.string()}};
  }
  std::string Shipped() const { return shipped.string() + "/"; }
};

}  // namespace

TEST_F(UserFolders, AWritableGameFolderIsUsedAsItIs) {
  const platform::GameFolder f = platform::PickGameFolder(Shipped(), Env, Writable);
  EXPECT_EQ(f.base, Shipped());
  EXPECT_FALSE(f.perUser);
  EXPECT_FALSE(fs::exists(home / ".local"));
}

TEST_F(UserFolders, AReadOnlyGameFolderSeedsThePlayersFoldersOnce) {
  platform::GameFolder f = platform::PickGameFolder(Shipped(), Env, ReadOnly);
  ASSERT_TRUE(f.perUser) << f.error;
  EXPECT_TRUE(f.error.empty()) << f.error;
  const fs::path data = home / ".local/share/pelmora2", config = home / ".config/pelmora2";
  EXPECT_EQ(f.base, data.string() + "/");
  EXPECT_EQ(f.config, config.string() + "/");
  // Settings in the config folder, reached from the data folder as "Ini"; data linked;
  // user levels copied; the binary and foreign logs left out.
  EXPECT_EQ(Read(config / "Game.ini"), "[Pelmora2]\r\nVolSound=80\r\n");
  EXPECT_TRUE(fs::is_symlink(data / "Ini"));
  EXPECT_TRUE(fs::is_symlink(data / "Data"));
  EXPECT_EQ(Read(data / "Data" / "logo.png"), "png");
  EXPECT_FALSE(fs::is_symlink(data / "userlevel"));
  EXPECT_EQ(Read(data / "userlevel" / "mine"), "level");
  EXPECT_FALSE(fs::exists(data / "pelmora"));
  EXPECT_FALSE(fs::exists(data / "G2Log.txt"));

  // The game's own writer can replace the seeded settings (the copy is writable, the
  // temp file lands beside it in the config folder).
  platform::FileSystem files(f.base);
  // The backslash and the odd case must still lead to Ini/Game.ini, through the link into the
  // config folder.
  ASSERT_TRUE(files.WriteTextAtomic("ini\\game.INI", "[Pelmora2]\r\nVolSound=20\r\n"));
  EXPECT_EQ(Read(config / "Game.ini"), "[Pelmora2]\r\nVolSound=20\r\n");
  EXPECT_TRUE(fs::is_symlink(data / "Ini"));

  // The next start keeps the player's files and adds what a newer copy ships.
  Write(shipped / "Ini" / "Monster.ini", "new");
  f = platform::PickGameFolder(Shipped(), Env, ReadOnly);
  ASSERT_TRUE(f.perUser);
  EXPECT_EQ(Read(config / "Game.ini"), "[Pelmora2]\r\nVolSound=20\r\n");
  EXPECT_EQ(Read(config / "Monster.ini"), "new");
}

TEST_F(UserFolders, XdgVariablesWinAndRelativeOnesAreIgnored) {
  g_env["XDG_DATA_HOME"] = (root / "xdata").string();
  // Only the data path moves to xdata; the config path falls back to .config under HOME.
  g_env["XDG_CONFIG_HOME"] = "relative/config";
  const platform::GameFolder f = platform::PickGameFolder(Shipped(), Env, ReadOnly);
  ASSERT_TRUE(f.perUser) << f.error;
  EXPECT_EQ(f.base, (root / "xdata" / "pelmora2").string() + "/");
  EXPECT_EQ(f.config, (home / ".config" / "pelmora2").string() + "/");
}

TEST_F(UserFolders, WithoutAHomeTheShippedFolderStaysAndSaysWhy) {
  // With HOME gone too, there is no place for a per-user folder.
  g_env.clear();
  const platform::GameFolder f = platform::PickGameFolder(Shipped(), Env, ReadOnly);
  EXPECT_FALSE(f.perUser);
  EXPECT_EQ(f.base, Shipped());
  EXPECT_FALSE(f.error.empty());
}
