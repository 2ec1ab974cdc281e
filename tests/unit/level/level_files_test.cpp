/*
 * Tests saving and loading a level as five files: three cell layers (.lev, .le1, .le3), the doors
 * (.doo) and the settings (.cfg). Each fixture test works in its own folder on the real disk,
 * mostly saving a patterned level, damaging or replacing files, loading again and comparing
 * memory, files and error log. Later tests stop a save part-way, with a blocked path, a size
 * limit, a kill or a failing rename, and check that old and new files never mix. Files changed
 * behind the FileSystem need InvalidateCache, and replaced system calls must be reset before the
 * next test.
 */
#include "game/level/level_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "game/level/grid_queries.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

// nwelt and editstate stand in for the game's own values. LevelIo refers to them, so a load
// changes the fixture's fields and the tests read the outcome there.
class LevelFiles : public ::testing::Test {
protected:
  // The folder carries the test's name and is emptied first, so files left by an earlier run
  // cannot make a check pass or fail.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(PELMORA_TEST_OUTPUT) / "level_files" / info->name();
    fs::remove_all(dir);
    // Mixed-case folders as a player's copy may have them.
    fs::create_directories(dir / "LEVEL");
    fs::create_directories(dir / "UserLevel");
    files = std::make_unique<platform::FileSystem>(dir.string());
    log = std::make_unique<ErrorLog>(*files);
  }

  // Both mode flags start as false; a test that needs the menu or the editor sets mainMenu or
  // inEditor on the object it gets. The result refers to files and log, so it must be fetched
  // again after log is replaced.
  LevelIo Io() { return LevelIo{*files, *log, nwelt, editstate, false, false}; }

  // Fills each layer by its own formula, so swapped layers, swapped axes or a shifted cell show up
  // in a comparison. With seed 1, levelmitte at (37, 58) is (259 + 174 + 1) % 200 = 34. Two small
  // seeds that differ give different values in every cell, which makes leftovers of another level
  // visible.
  static void Pattern(LevelState& lv, int seed) {
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) {
        lv.levelmitte.set(x, y, uint8_t((x * 7 + y * 3 + seed) % 200));
        lv.levelvorne.set(x, y, uint8_t((x * 5 + y + seed) % 199 + 1));
        lv.levelhinten.set(x, y, uint8_t((x + y * 11 + seed) % 197));
      }
    // The first and the last of the 20 records are used, the last with the grid's limits 0 and 99,
    // so a table cut short or shifted is noticed.
    lv.doortable[0] = {10, 5, 40, 6};
    lv.doortable[19] = {99, 0, 0, 99};
  }

  // Reads past the FileSystem, so the path must match the case on disk. A file that is missing
  // gives an empty string, the same as an empty file.
  std::string Bytes(const std::string& rel) {
    std::ifstream in(dir / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The stream is a temporary that closes at the end of its statement, so the bytes are written
  // before the cache is dropped. Without the second step, files could go on answering from what it
  // knew before.
  void Put(const std::string& rel, const std::string& bytes) {
    std::ofstream(dir / rel, std::ios::binary) << bytes;
    files->InvalidateCache();
  }
  // The error log is an ini file with the messages as keys of one section. When nothing was logged
  // there is no file, and the answer is false.
  bool Logged(const std::string& msg) {
    IniFile doc;
    doc.Load(*files, "Errorlog.txt");
    return doc.KeyExists("Pelmora2", msg);
  }
  // Saves a patterned level under userlevel\<name> and returns it.
  LevelState SavedUserLevel(const std::string& name, int seed, bool edited) {
    LevelState lv;
    Pattern(lv, seed);
    if (edited) set_edited_marker(lv);
    auto io = Io();
    // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and cannot be used in
    // a function that returns one.
    EXPECT_TRUE(save_level(lv, io, user_level_name(name)).loaded);
    return lv;
  }
  // Copies the five files on disk without going through save_level. This is how a user level gets
  // into a campaign slot, or a damaged copy is made whole again.
  void CopyLevel(const std::string& from, const std::string& to) {
    for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"})
      fs::copy_file(dir / (from + ext), dir / (to + ext), fs::copy_options::overwrite_existing);
    files->InvalidateCache();
  }

  fs::path dir;
  std::unique_ptr<platform::FileSystem> files;
  std::unique_ptr<ErrorLog> log;
  int nwelt = 3;
  int editstate = 0;
};

// The number after the dash runs from 1 to 5 and starts again for each world: 12 % 5 = 2 and 41 %
// 5 = 1, while a remainder of 0, as for 10 or 0, is written as 5. The world has at least two
// digits.
TEST(LevelNames, CampaignAndUser) {
  EXPECT_EQ(campaign_level_name(3, 12), "Level\\tomb03-2");
  EXPECT_EQ(campaign_level_name(2, 10), "Level\\tomb02-5");
  EXPECT_EQ(campaign_level_name(9, 41), "Level\\tomb09-1");
  EXPECT_EQ(campaign_level_name(1, 0), "Level\\tomb01-5");
  EXPECT_EQ(campaign_level_name(12, 3), "Level\\tomb12-3");
  EXPECT_EQ(user_level_name("abc"), "userlevel\\abc");
}

// A good name is one of the two level folders in any case, one separator of either kind, and a
// single plain file name. Further separators, a colon, control characters and the names "." and
// ".." are refused; "..." is an ordinary name.
TEST(LevelNames, OnlyPlainNamesInsideTheLevelFolders) {
  const char* good[] = {"userlevel\\abc", "UserLevel/my level", "Level\\tomb01-1", "userlevel\\a.b", "userlevel\\..."};
  const char* bad[] = {"userlevel\\..",   "userlevel\\.",          "userlevel\\..\\Ini\\Game", "userlevel\\a/b",
                       "userlevel\\a\tb", "userlevel\\C:x",        "/etc/passwd",             "..\\abc",
                       "abc",             "Ini\\Game",             "userlevel\\",             "\\userlevel\\abc",
                       "userlevel\\a\x7f"};
  for (const char* n : good) EXPECT_TRUE(is_safe_level_name(n)) << n;
  for (const char* n : bad) EXPECT_FALSE(is_safe_level_name(n)) << n;
}

TEST_F(LevelFiles, SaveAndLoadByteForByte) {
  nwelt = 6;
  LevelState saved = SavedUserLevel("abc", 1, false);
  EXPECT_EQ(saved.nlevelname, "userlevel\\abc");

  // Written into the existing folder whatever its case, cell (x, y) at x * 100 + y.
  std::string lev = Bytes("UserLevel/abc.lev");
  ASSERT_EQ(lev.size(), 10000u);
  // Cell (37, 58) lies at byte 3758. The two coordinates differ, so a file written row by row
  // would fail here.
  EXPECT_EQ(uint8_t(lev[37 * 100 + 58]), saved.levelmitte.at(37, 58));
  EXPECT_EQ(Bytes("UserLevel/abc.le1").size(), 10000u);
  EXPECT_EQ(Bytes("UserLevel/abc.le3").size(), 10000u);
  std::string doo = Bytes("UserLevel/abc.doo");
  ASSERT_EQ(doo.size(), 320u);
  // A door is four 32-bit numbers, lowest byte first: 10, 5, 40, 6 become 0a, 05, 28, 06 with
  // three zero bytes after each. The last record starts at 19 * 16 = 304.
  EXPECT_EQ(doo.substr(0, 16), std::string("\x0a\0\0\0\x05\0\0\0\x28\0\0\0\x06\0\0\0", 16));
  EXPECT_EQ(doo.substr(304, 16), std::string("\x63\0\0\0\0\0\0\0\0\0\0\0\x63\0\0\0", 16));
  // The colon belongs to the key and the section has an empty name. Environment carries the value
  // nwelt had at the save.
  EXPECT_EQ(Bytes("UserLevel/abc.cfg"), "[]\r\nEnvironment:=6\r\nNextLevel:=\r\n");

  LevelState loaded;
  Pattern(loaded, 2);  // a different level in memory before
  loaded.bolUserLevel = true;
  nwelt = 1;
  auto io = Io();
  // The name differs in case from the file and already has its extension; both must still lead to
  // the same five files.
  LevelResult r = load_level(loaded, io, "userlevel\\ABC.lev");
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.screen, LevelScreen::None);
  EXPECT_EQ(loaded.levelmitte, saved.levelmitte);
  EXPECT_EQ(loaded.levelvorne, saved.levelvorne);
  EXPECT_EQ(loaded.levelhinten, saved.levelhinten);
  EXPECT_EQ(loaded.doortable, saved.doortable);
  // The load replaced the 1 set just before with the world from the .cfg file. That happens for
  // user levels only.
  EXPECT_EQ(nwelt, 6);
  EXPECT_EQ(editstate, 1);
  EXPECT_FALSE(loaded.bolLoadFailed);

  // Saving what was loaded gives the same five files.
  std::string before[5];
  const char* exts[] = {".lev", ".le1", ".le3", ".doo", ".cfg"};
  for (int i = 0; i < 5; ++i) before[i] = Bytes(std::string("UserLevel/abc") + exts[i]);
  auto io2 = Io();
  ASSERT_TRUE(save_level(loaded, io2, "userlevel\\abc").loaded);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Bytes(std::string("UserLevel/abc") + exts[i]), before[i]) << exts[i];
  for (auto& e : fs::directory_iterator(dir / "UserLevel"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// One marked level is loaded in four ways. The marker counts against it only under a campaign
// name; under a userlevel name it loads with or without bolUserLevel.
TEST_F(LevelFiles, EditedMarkerRefusedOnlyForCampaignLevels) {
  LevelState lv;
  Pattern(lv, 4);
  auto io = Io();
  // An empty name writes nothing. It asks for the chooser and puts the marker into the level in
  // memory, which the next save then carries to disk.
  LevelResult chooser = save_level(lv, io, "");  // saving through the chooser marks the level
  EXPECT_EQ(chooser.screen, LevelScreen::FileChooser);
  EXPECT_TRUE(chooser.saveMode);
  ASSERT_TRUE(has_edited_marker(lv));
  ASSERT_TRUE(save_level(lv, io, "userlevel\\mine").loaded);
  // campaign_level_name(2, 10) gives tomb02-5, so the copy lands where that load will look.
  CopyLevel("UserLevel/mine", "LEVEL/tomb02-5");

  LevelState campaign;
  LevelResult refused = load_level(campaign, io, campaign_level_name(2, 10));
  EXPECT_FALSE(refused.loaded);
  EXPECT_EQ(refused.screen, LevelScreen::Refusal);
  EXPECT_TRUE(campaign.bolLoadFailed);

  LevelState user;
  user.bolUserLevel = true;
  LevelResult played = load_level(user, io, "userlevel\\mine");
  EXPECT_TRUE(played.loaded);
  EXPECT_FALSE(user.bolLoadFailed);
  EXPECT_EQ(user.levelmitte, lv.levelmitte);

  // The chooser names levels with the game's folder in front.
  LevelState chosen;
  chosen.bolUserLevel = true;
  EXPECT_TRUE(load_level(chosen, io, files->BaseDir() + "userlevel\\mine").loaded);
  // The base folder is taken off before the name is checked, so what follows it must still begin
  // with a level folder. Here "../" follows, and the load is refused.
  EXPECT_FALSE(load_level(chosen, io, files->BaseDir() + "../userlevel\\mine").loaded);

  // The editor opens its own levels without bolUserLevel.
  LevelState editor;
  LevelResult opened = load_level(editor, io, "userlevel\\mine.lev");
  EXPECT_TRUE(opened.loaded);
  EXPECT_FALSE(editor.bolLoadFailed);
}

// After a failed load the three layers are still those from before and the door table is empty,
// whichever file was damaged. A user level leads back to the main menu, a campaign level to the
// refusal screen.
TEST_F(LevelFiles, DamagedFilesNeverMixTwoLevels) {
  SavedUserLevel("good", 5, false);
  struct Case {
    const char* name;
    const char* ext;  // file to cut short, or remove when `remove`
    bool remove;
    bool user;
    LevelScreen screen;
  } cases[] = {
      {"short le1, campaign", ".le1", false, false, LevelScreen::Refusal},
      {"short doo, campaign", ".doo", false, false, LevelScreen::Refusal},
      {"missing le3, campaign", ".le3", true, false, LevelScreen::Refusal},
      {"missing lev, campaign", ".lev", true, false, LevelScreen::Refusal},
      {"short lev, user level", ".lev", false, true, LevelScreen::MainMenu},
      {"missing doo, user level", ".doo", true, true, LevelScreen::MainMenu},
      {"empty le3, user level", ".le3", false, true, LevelScreen::MainMenu},
  };
  for (const Case& c : cases) {
    // A fresh log for each row, so the check below cannot be met by the message of the row before.
    fs::remove(dir / "Errorlog.txt");
    log = std::make_unique<ErrorLog>(*files);
    std::string target = c.user ? "UserLevel/broken" : "LEVEL/tomb01-1";
    // Copies all five files anew, which also repairs the damage done by the row before.
    CopyLevel("UserLevel/good", target);
    fs::path damaged = dir / (target + c.ext);
    // A cut file loses just its last byte, for example 10000 down to 9999, so a size check has to
    // be exact. Rows whose name begins with "empty" are cut to 0 instead.
    if (c.remove)
      fs::remove(damaged);
    else
      fs::resize_file(damaged, std::string(c.name).rfind("empty", 0) == 0 ? 0 : fs::file_size(damaged) - 1);
    files->InvalidateCache();

    LevelState lv;
    // Seed 9 against seed 5 on disk: even one layer taken over from the damaged level would differ
    // from before.
    Pattern(lv, 9);
    const LevelState before = lv;
    lv.bolUserLevel = c.user;
    auto io = Io();
    LevelResult r = load_level(lv, io, c.user ? "userlevel\\broken" : "Level\\tomb01-1");
    EXPECT_FALSE(r.loaded) << c.name;
    EXPECT_EQ(r.screen, c.screen) << c.name;
    EXPECT_TRUE(lv.bolLoadFailed) << c.name;
    EXPECT_TRUE(Logged("Error loading level")) << c.name;
    EXPECT_EQ(lv.levelmitte, before.levelmitte) << c.name;
    EXPECT_EQ(lv.levelvorne, before.levelvorne) << c.name;
    EXPECT_EQ(lv.levelhinten, before.levelhinten) << c.name;
    EXPECT_EQ(lv.doortable, LevelState{}.doortable) << c.name;
  }
}

// A user level with none of its files is not treated as an error: the log file is not even
// created. With only some of the files missing, the load is logged.
TEST_F(LevelFiles, MissingUserLevelGoesBackToTheMenuQuietly) {
  LevelState lv;
  lv.bolUserLevel = true;
  auto io = Io();
  LevelResult r = load_level(lv, io, "userlevel\\nothere");
  EXPECT_EQ(r.screen, LevelScreen::MainMenu);
  EXPECT_TRUE(lv.bolLoadFailed);
  EXPECT_FALSE(fs::exists(dir / "Errorlog.txt"));
}

TEST_F(LevelFiles, DoorRecordsOutsideTheGridAreFreed) {
  SavedUserLevel("doors", 1, false);
  // 20 records of 16 bytes, all zero until put writes the first four.
  std::string doo(320, '\0');
  auto put = [&](int rec, int32_t a, int32_t b, int32_t c, int32_t d) {
    int32_t v[4] = {a, b, c, d};
    // Spells out the bytes, lowest first, whatever the machine's own order. 5000 becomes 88 13 00
    // 00, and -7 becomes f9 ff ff ff through the unsigned cast.
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) doo[size_t(rec * 16 + i * 4 + k)] = char(uint32_t(v[i]) >> (8 * k));
  };
  // Record 0 has a valid source and a target outside, record 2 a source outside. Record 3 uses the
  // highest valid coordinate, 99, and must be kept.
  put(0, 10, 5, 5000, -7);
  put(1, 10, 5, 40, 6);
  put(2, -1, 3, 4, 4);
  put(3, 99, 99, 0, 0);
  // Bytes after the 320th do no harm, whereas a file that is too short makes the whole load fail.
  Put("UserLevel/doors.doo", doo + "trailing bytes are ignored");
  LevelState lv;
  lv.bolUserLevel = true;
  auto io = Io();
  ASSERT_TRUE(load_level(lv, io, "userlevel\\doors").loaded);
  EXPECT_EQ(lv.doortable[0], DoorRecord{});
  EXPECT_EQ(lv.doortable[1], (DoorRecord{10, 5, 40, 6}));
  EXPECT_EQ(lv.doortable[2], DoorRecord{});
  EXPECT_EQ(lv.doortable[3], (DoorRecord{99, 99, 0, 0}));
  int tx, ty;
  // Records 0 and 1 share the source (10, 5), and the lookup takes the first match. Only because
  // record 0 was freed does record 1 answer with (40, 6).
  transport_target(lv, 10, 5, tx, ty);  // the broken record no longer answers
  EXPECT_EQ(tx, 40);
  EXPECT_EQ(ty, 6);
  EXPECT_TRUE(Logged("Door record outside the level ignored"));
}

// A number outside 1 to 8 is moved to the nearer end and logged. Text that is no number, a missing
// key or a different section leaves nwelt as it was, without a message.
TEST_F(LevelFiles, EnvironmentClampedIntoTheWorlds) {
  SavedUserLevel("env", 1, false);
  struct {
    const char* cfg;
    int want;
    bool logged;
  } cases[] = {
      {"[]\r\nEnvironment:=5\r\n", 5, false},      {"[]\r\nEnvironment:=0\r\n", 1, true},
      {"[]\r\nEnvironment:=9\r\n", 8, true},       {"[]\r\nEnvironment:=-2000000000\r\n", 1, true},
      {"[]\r\nEnvironment:=abc\r\n", 3, false},    {"[]\r\nNextLevel:=x\r\n", 3, false},
      {"[other]\r\nEnvironment:=4\r\n", 3, false}, {"", 3, false},
  };
  for (auto& c : cases) {
    fs::remove(dir / "Errorlog.txt");
    log = std::make_unique<ErrorLog>(*files);
    Put("UserLevel/env.cfg", c.cfg);
    // Set back for each row; otherwise a row that must keep the old world would see the result of
    // the row before.
    nwelt = 3;
    LevelState lv;
    lv.bolUserLevel = true;
    auto io = Io();
    EXPECT_TRUE(load_level(lv, io, "userlevel\\env").loaded) << c.cfg;
    EXPECT_EQ(nwelt, c.want) << c.cfg;
    EXPECT_EQ(Logged("Level environment out of range"), c.logged) << c.cfg;
  }
  // A campaign level keeps the world of the campaign.
  CopyLevel("UserLevel/env", "LEVEL/tomb03-1");
  // 7 is a valid world, so only the campaign name can be the reason why nwelt stays 3.
  Put("LEVEL/tomb03-1.cfg", "[]\r\nEnvironment:=7\r\n");
  nwelt = 3;
  LevelState lv;
  auto io = Io();
  EXPECT_TRUE(load_level(lv, io, "Level\\tomb03-1").loaded);
  EXPECT_EQ(nwelt, 3);
}

TEST_F(LevelFiles, BadNamesReadAndWriteNothing) {
  fs::create_directories(dir / "Ini");
  // A full-size layer file lies where the bad name would lead. If the name were followed, there
  // would be something to read or overwrite, and the comparisons would show it.
  Put("Ini/Game.lev", std::string(10000, '\x01'));
  LevelState lv;
  Pattern(lv, 3);
  const LevelState before = lv;
  for (bool user : {true, false}) {
    lv.bolUserLevel = user;
    auto io = Io();
    LevelResult r = load_level(lv, io, "userlevel\\..\\Ini\\Game");
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.screen, user ? LevelScreen::MainMenu : LevelScreen::Refusal);
    EXPECT_EQ(lv.levelmitte, before.levelmitte);
  }
  auto io = Io();
  // Both names start with a level folder, but one climbs out of it and the other goes into a
  // subfolder. Neither may create a file or a folder.
  EXPECT_FALSE(save_level(lv, io, "userlevel\\..\\Ini\\Game").loaded);
  EXPECT_FALSE(save_level(lv, io, "userlevel\\sub\\x").loaded);
  EXPECT_EQ(Bytes("Ini/Game.lev"), std::string(10000, '\x01'));
  EXPECT_FALSE(fs::exists(dir / "Ini/Game.le1"));
  EXPECT_FALSE(fs::exists(dir / "UserLevel/sub"));
  EXPECT_TRUE(Logged("Refused level name outside the level folders"));
  EXPECT_EQ(load_levelstat(lv, *files, *log, "userlevel\\..\\Ini\\Game"),
            "Hearts:0 Treasures:0 Monster: 0 Bonus:0 LevelUp:0");
}

// A save that fails on any one of its five files (here a folder stands where the third
// file's temporary copy goes, which stops root too) keeps the whole old level: no file of
// the new one replaces its old counterpart, no temporary file is left, and it says so.
// One field out of the grid at a time, each of the four at -1 and at 100: the record is
// freed, the valid record beside it kept.
TEST_F(LevelFiles, EachDoorFieldOutsideTheGridFreesItsRecord) {
  SavedUserLevel("doors", 1, false);
  for (int field = 0; field < 4; ++field)
    for (int32_t bad : {-1, 100}) {
      SCOPED_TRACE("field " + std::to_string(field) + " = " + std::to_string(bad));
      int32_t v[2][4] = {{10, 5, 40, 6}, {20, 7, 30, 8}};
      // Spoils one field of the first record only. Field 2 with 100, for instance, gives {10, 5,
      // 100, 6}, a door whose target column is just past the last one, 99.
      v[0][field] = bad;
      std::string doo(320, '\0');
      for (int rec = 0; rec < 2; ++rec)
        for (int i = 0; i < 4; ++i)
          for (int k = 0; k < 4; ++k) doo[size_t(rec * 16 + i * 4 + k)] = char(uint32_t(v[rec][i]) >> (8 * k));
      Put("UserLevel/doors.doo", doo);
      LevelState lv;
      lv.bolUserLevel = true;
      auto io = Io();
      ASSERT_TRUE(load_level(lv, io, "userlevel\\doors").loaded);
      EXPECT_EQ(lv.doortable[0], DoorRecord{});
      EXPECT_EQ(lv.doortable[1], (DoorRecord{20, 7, 30, 8}));
    }
}

TEST_F(LevelFiles, AFailedSaveKeepsTheWholeOldLevel) {
  SavedUserLevel("mine", 1, false);
  std::map<std::string, std::string> old;
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"}) old[ext] = Bytes(std::string("UserLevel/mine") + ext);
  // A temporary file is named after its target plus ".tmp" and the process id, so this is the path
  // the save will want to write. A folder cannot be opened as a file, not even by root.
  const fs::path blocker = dir / ("UserLevel/mine.le3.tmp" + std::to_string(::getpid()));
  fs::create_directories(blocker);
  files->InvalidateCache();

  LevelState lv;
  Pattern(lv, 2);
  nwelt = 5;
  auto io = Io();
  EXPECT_FALSE(save_level(lv, io, user_level_name("mine")).loaded);
  EXPECT_TRUE(Logged("Error saving level"));
  for (const auto& [ext, bytes] : old) EXPECT_EQ(Bytes("UserLevel/mine" + ext), bytes) << ext << " was replaced";
  // The blocker has ".tmp" in its own name and must go before the search for leftovers, or the
  // search would find it.
  fs::remove(blocker);
  for (auto& e : fs::directory_iterator(dir / "UserLevel"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A full disk, as a file size limit in a child process: the write fails part-way into
// the temporary file (root is bound by the limit too). The old file and the old level
// stay whole, nothing temporary is left, and the level save says it failed.
TEST_F(LevelFiles, AFullDiskKeepsTheOldFileAndTheOldLevel) {
  SavedUserLevel("mine", 1, false);
  Put("Big.bin", "old contents");
  std::map<std::string, std::string> old;
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"}) old[ext] = Bytes(std::string("UserLevel/mine") + ext);

  // The limit is set in a child because it holds for the whole process and, once lowered, cannot
  // be raised again without privileges. The parent stays unlimited and looks at the files
  // afterwards.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 6000 bytes are less than one layer's 10000 and than the 64 KiB block, so both writes stop
    // part-way. SIGXFSZ is ignored above; by default it would end the child instead of letting
    // write return an error.
    const rlimit small{6000, 6000};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::vector<uint8_t> big(64 * 1024, 0x5a);
    const bool fileWritten = files->WriteFileAtomic("Big.bin", big.data(), big.size());
    LevelState lv;
    Pattern(lv, 2);
    auto io = Io();
    const bool levelSaved = save_level(lv, io, user_level_name("mine")).loaded;
    ::_exit((fileWritten ? 1 : 0) | (levelSaved ? 2 : 0));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The exit status carries both results: bit 0 for the single file, bit 1 for the level. Each
  // must be clear, since a set bit means success was reported.
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a write over the limit was reported as done";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a level save over the limit was reported as done";
  EXPECT_EQ(Bytes("Big.bin"), "old contents");
  for (const auto& [ext, bytes] : old) EXPECT_EQ(Bytes("UserLevel/mine" + ext), bytes) << ext << " was replaced";
  // The child wrote this entry. Its copy of log is gone, but the message reached the disk, where
  // the parent reads it.
  EXPECT_TRUE(Logged("Error saving level"));
  for (const fs::path& folder : {dir, dir / "UserLevel"})
    for (auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The save stopped at every step of its renames: by a kill (as a crash or a power cut
// would), or by a rename that fails. The journal's own rename is step 0, the five files'
// are steps 1-5, step 6 is the journal's removal. The next start finds the whole old
// level or the whole new one, and nothing temporary is left.
TEST_F(LevelFiles, ASaveStoppedBetweenItsRenamesIsFinishedOrUndoneAtTheNextStart) {
  const char* exts[] = {".lev", ".le1", ".le3", ".doo", ".cfg"};
  auto read_set = [&] {
    std::map<std::string, std::string> m;
    for (const char* ext : exts) m[ext] = Bytes(std::string("UserLevel/mine") + ext);
    return m;
  };
  SavedUserLevel("mine", 2, false);
  // What a complete new save looks like, taken before the loop. It uses the same seed and the same
  // nwelt as the interrupted saves, so the files can be compared byte for byte.
  const auto fresh = read_set();
  for (int stop = 0; stop <= 6; ++stop)
    for (bool kill : {true, false}) {
      // In the failing mode step 6 has no rename to refuse, since it is a removal, so only steps 1
      // to 5 are run.
      if (!kill && (stop == 0 || stop == 6)) continue;  // a failing journal write is the failed-save case
      SCOPED_TRACE(std::string(kill ? "killed" : "failed") + " at step " + std::to_string(stop));
      // Each round starts from the whole old level, because the round before may have finished the
      // new one.
      SavedUserLevel("mine", 1, false);
      const auto old = read_set();
      auto stopper = [stop, kill] {
        // Shared, because the hook uses the counter after stopper has returned. The count starts
        // at 0 with the journal's rename, matching the step numbers.
        auto calls = std::make_shared<int>(0);
        platform::CurrentFileCalls().rename = [calls, stop, kill](const char* from, const char* to) {
          if ((*calls)++ == stop) {
            // SIGKILL cannot be caught, so no destructor or cleanup code tidies up, just as in a
            // crash. In the other mode the call reports EIO and the save goes on to its own error
            // handling.
            if (kill) ::raise(SIGKILL);
            errno = EIO;
            return -1;
          }
          return ::rename(from, to);
        };
        // Removing the journal is an unlink and not a rename, so step 6 needs a hook of its own.
        // Other removals pass through unchanged.
        platform::CurrentFileCalls().unlink = [stop](const char* path) {
          if (stop == 6 && std::string(path).find("Pelmora.journal") != std::string::npos) ::raise(SIGKILL);
          return ::unlink(path);
        };
      };
      LevelState lv;
      Pattern(lv, 2);
      if (kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The hooks are installed inside the child, so the parent's file calls stay as they were.
        if (child == 0) {
          stopper();
          auto io = Io();
          save_level(lv, io, user_level_name("mine"));
          ::_exit(0);
        }
        int status = 0;
        // Waiting also clears the dead child's process id, so the recovery below does not meet it
        // as a process that still exists.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save never reached the step";
      } else {
        stopper();
        auto io = Io();
        const bool saved = save_level(lv, io, user_level_name("mine")).loaded;
        // The recovery renames files itself and needs the real calls back.
        platform::ResetFileCalls();
        EXPECT_FALSE(saved);
      }
      // The next start.
      platform::FileSystem next(dir.string());
      // Recovery comes first because the temporary files hold the new level's data. Removing them
      // earlier would leave the journal with nothing to put in place.
      const auto recovery = next.FinishInterruptedSave();
      next.RemoveStaleTemporaries();
      // Before step 0 is done no journal stands, so nothing is finished and the old level remains.
      // From step 1 on the journal is in place and the save is completed, even where save_level
      // itself returned false.
      EXPECT_EQ(recovery, stop == 0 ? platform::FileSystem::Recovery::Nothing : platform::FileSystem::Recovery::Finished);
      EXPECT_EQ(read_set(), stop == 0 ? old : fresh) << "a mix of old and new files";
      for (const fs::path& folder : {dir, dir / "UserLevel"})
        for (auto& e : fs::directory_iterator(folder)) {
          const std::string name = e.path().filename().string();
          EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
          EXPECT_EQ(name.find("journal"), std::string::npos) << name;
        }
    }
}

// Another copy of the game saving in the same folder: its journal and temporary files are
// its own until it ends, and a start leaves them alone.
TEST_F(LevelFiles, AJournalOfARunningProcessIsLeftAlone) {
  SavedUserLevel("mine", 1, false);
  // The parent process is certain to be running and is not this one, so its id serves as that of
  // the other copy.
  const std::string live = std::to_string(::getppid());
  Put("UserLevel/mine.lev.tmp" + live, "the other copy's new layer");
  // The journal names a temporary file and its target, divided by a tab, and closes with "end".
  // The temporary file exists too, so carrying the journal out would change mine.lev.
  Put("Pelmora.journal." + live, "UserLevel/mine.lev.tmp" + live + "\tUserLevel/mine.lev\nend\n");
  const std::string before = Bytes("UserLevel/mine.lev");
  EXPECT_EQ(files->FinishInterruptedSave(), platform::FileSystem::Recovery::Nothing);
  files->RemoveStaleTemporaries();
  EXPECT_EQ(Bytes("UserLevel/mine.lev"), before);
  EXPECT_TRUE(fs::exists(dir / ("Pelmora.journal." + live)));
  EXPECT_TRUE(fs::exists(dir / ("UserLevel/mine.lev.tmp" + live)));
}

// Every temporary file is on disk before it is renamed over the old one: without the sync,
// a power cut after the rename can leave an empty file where the old one was.
TEST_F(LevelFiles, EveryTemporaryFileIsSyncedBeforeItsRename) {
  // Ties each file descriptor to the path it was opened with, since fsync and write see only the
  // number. A number used again is simply overwritten by the next open.
  std::map<int, std::string> open;
  std::set<std::string> synced;
  std::vector<std::string> unsynced;
  size_t renames = 0;
  platform::FileCalls& sys = platform::CurrentFileCalls();
  // The hooks note the call and pass it on to the system, so real files are written while the
  // order is recorded.
  sys.open = [&](const char* path, int flags, int mode) {
    const int fd = ::open(path, flags, mode);
    if (fd >= 0) open[fd] = path;
    return fd;
  };
  sys.fsync = [&](int fd) {
    synced.insert(open[fd]);
    return ::fsync(fd);
  };
  sys.write = [&](int fd, const void* data, size_t size) {
    synced.erase(open[fd]);  // a write after the sync is not on disk
    return long(::write(fd, data, size));
  };
  sys.rename = [&](const char* from, const char* to) {
    ++renames;
    // The source of the rename has to be in the synced set at this moment; a sync that came later
    // would be too late.
    if (!synced.count(from)) unsynced.push_back(from);
    return ::rename(from, to);
  };
  const std::string text = "one file";
  const bool one = files->WriteFileAtomic("Single.txt", text.data(), text.size());
  LevelState lv;
  Pattern(lv, 3);
  auto io = Io();
  const bool set = save_level(lv, io, user_level_name("synced")).loaded;
  // The hooks refer to local variables of this test, so they must be gone before it returns.
  platform::ResetFileCalls();
  EXPECT_TRUE(one);
  EXPECT_TRUE(set);
  // The exact count also proves that the renames went through the hook. With none seen, the list
  // of unsynced files would be empty and prove nothing.
  EXPECT_EQ(renames, 7u) << "one file, the journal and the level's five";
  // gtest evaluates the message only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(unsynced.empty()) << unsynced.front() << " renamed before it was synced";
}

// What killed writes leave behind goes at the next start; a write of a process that still
// runs (another copy of the game) is left alone.
TEST_F(LevelFiles, StaleTemporaryFilesAreRemovedAtTheNextStart) {
  // Only ".tmp" followed by digits to the end of the name is a temporary file, and only one whose
  // number is no running process is removed. That leaves two of the five.
  Put("Pelmora.HSC.tmp999999", "half");
  Put("UserLevel/mine.lev.tmp4194300", "half");
  Put("UserLevel/mine.lev.tmp" + std::to_string(::getppid()), "a live writer's");
  Put("UserLevel/notes.tmp", "not ours");
  Put("UserLevel/mine.tmp12x", "not ours");
  EXPECT_EQ(files->RemoveStaleTemporaries(), 2u);
  EXPECT_FALSE(fs::exists(dir / "Pelmora.HSC.tmp999999"));
  EXPECT_FALSE(fs::exists(dir / "UserLevel/mine.lev.tmp4194300"));
  EXPECT_TRUE(fs::exists(dir / ("UserLevel/mine.lev.tmp" + std::to_string(::getppid()))));
  EXPECT_TRUE(fs::exists(dir / "UserLevel/notes.tmp"));
  EXPECT_TRUE(fs::exists(dir / "UserLevel/mine.tmp12x"));
}

TEST_F(LevelFiles, DerivedValuesAfterLoad) {
  LevelState lv;
  // Walls stand in columns 0 and 40, rows 1 to 30. The level was saved for world 3, where the
  // width ends one column before the last wall, so nlevelmaxx is 39 and nlevelmaxy is 30.
  for (int y = 1; y <= 30; ++y) {
    lv.levelmitte.set(0, y, 200);
    lv.levelmitte.set(40, y, 200);
  }
  lv.levelmitte.set(3, 4, 152);
  // It comes after (3, 4) although its row is lower, so the scan goes column by column. Cursor and
  // camera both end up here.
  lv.levelmitte.set(7, 2, 152);  // the last in scan order wins
  lv.levelmitte.set(12, 9, 255);
  lv.levelmitte.set(55, 70, 1);  // beyond the walls: only the map extent sees it
  auto io = Io();
  ASSERT_TRUE(save_level(lv, io, "userlevel\\derived").loaded);

  LevelState loaded;
  loaded.bolUserLevel = true;
  nwelt = 1;
  // Loading for the main menu asks for a centred view at half the level's size in whole numbers:
  // 39 / 2 = 19 and 30 / 2 = 15.
  io.mainMenu = true;
  LevelResult r = load_level(loaded, io, "userlevel\\derived");
  ASSERT_TRUE(r.loaded);
  EXPECT_FLOAT_EQ(loaded.ncursorx, 7);
  EXPECT_FLOAT_EQ(loaded.ncursory, 2);
  EXPECT_FLOAT_EQ(r.camerax, 7);
  EXPECT_FLOAT_EQ(r.cameray, 2);
  EXPECT_EQ(loaded.nstartx, 12);
  EXPECT_EQ(loaded.nstarty, 9);
  EXPECT_EQ(loaded.nlevelmaxx, 39);
  EXPECT_EQ(loaded.nlevelmaxy, 30);
  EXPECT_EQ(loaded.nmapmaxx, 55);
  EXPECT_EQ(loaded.nmapmaxy, 70);
  EXPECT_TRUE(r.centreView);
  EXPECT_FLOAT_EQ(r.viewx, 19);
  EXPECT_FLOAT_EQ(r.viewy, 15);
}

TEST_F(LevelFiles, ChooserNames) {
  LevelState lv;
  lv.nlevelfile = "old";
  auto io = Io();
  LevelResult r = load_level(lv, io, "");
  EXPECT_EQ(r.screen, LevelScreen::FileChooser);
  EXPECT_FALSE(r.saveMode);
  // Opening the chooser to load clears the name left from earlier use, so it starts without a
  // proposal.
  EXPECT_TRUE(lv.nlevelfile.empty());

  io.inEditor = true;
  struct {
    const char* levelname;
    const char* proposed;
  } cases[] = {{"userlevel\\abc.lev", "abc"}, {"NEW", ""}, {"userlevel\\x.LEV.lev", "x"}};
  // The proposed name is the level's without its folder and without ".lev", in any case and even
  // when it appears twice. NEW gives no proposal at all.
  for (auto& c : cases) {
    lv.nlevelname = c.levelname;
    save_level(lv, io, "");
    EXPECT_EQ(lv.nlevelfile, c.proposed) << c.levelname;
  }
}

TEST_F(LevelFiles, StatisticsFromFileOrMemory) {
  LevelState lv;
  lv.levelmitte.set(1, 1, 155);
  lv.levelmitte.set(2, 1, 155);
  lv.levelmitte.set(3, 1, 152);
  lv.levelmitte.set(4, 1, 50);
  auto io = Io();
  ASSERT_TRUE(save_level(lv, io, "userlevel\\stats").loaded);
  // An empty level, so the counts that follow can only come from the file.
  LevelState other;
  EXPECT_EQ(load_levelstat(other, *files, *log, "userlevel\\stats.lev"),
            "Hearts:2 Treasures:1 Monster: 1 Bonus:0 LevelUp:0");
  // With an empty name the level in memory is counted. A file that is missing gives zeros and a
  // log entry, and does not fall back on the filled lv.
  EXPECT_EQ(load_levelstat(lv, *files, *log, ""), "Hearts:2 Treasures:1 Monster: 1 Bonus:0 LevelUp:0");
  EXPECT_EQ(load_levelstat(lv, *files, *log, "userlevel\\gone"), "Hearts:0 Treasures:0 Monster: 0 Bonus:0 LevelUp:0");
  EXPECT_TRUE(Logged("Error loading levelstat"));
}

}  // namespace
