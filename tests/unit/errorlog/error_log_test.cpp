/*
 * Tests the error log against real files: each message becomes a key with an empty value in one
 * section, written once whatever its case. Main and shared entry points write to the same file but
 * count their calls separately. The tests write through the log and then read the file back,
 * either as raw bytes, where line ends and order matter, or through IniFile, where only the keys
 * do. Failures to write must stay inside the log, and guard turns exceptions into log entries.
 */
#include "game/core/error_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/core/guard.h"
#include "game/core/ini_file.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

class ErrorLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test has a folder named after itself, emptied first, because messages left from an
    // earlier run would count as already written.
    dir = fs::path(PELMORA_TEST_OUTPUT) / "errorlog" / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    files = std::make_unique<platform::FileSystem>(dir.string());
    log = std::make_unique<ErrorLog>(*files);
  }
  // Reads in binary so that \r\n is compared as written. A file that does not exist gives an empty
  // string.
  std::string Text() {
    std::ifstream in(dir / "Errorlog.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
  // Members are destroyed in reverse order, so the log goes before the file system it was built
  // on.
  std::unique_ptr<platform::FileSystem> files;
  std::unique_ptr<ErrorLog> log;
};

TEST_F(ErrorLogTest, EachMessageOnceWhateverItsCase) {
  log->write_errorlog("Error loading level");
  log->write_errorlog_shared("ERROR LOADING LEVEL");
  log->write_errorlog("Error start menu");
  log->write_errorlog("error loading level");
  EXPECT_EQ(Text(), "[Pelmora2]\r\nError loading level=\r\nError start menu=\r\n");
}

TEST_F(ErrorLogTest, NewMessagesGoToTheEndOfTheSectionOfAnOldFile) {
  // Name and section differ in case from what the log writes itself, and the lines end in \n. The
  // log must find both, keep the \n and put the new key before the blank line that closes the
  // section. The temporary stream is closed at the end of this statement, so the text is on disk
  // before the log looks.
  std::ofstream(dir / "ERRORLOG.TXT", std::ios::binary) << "[Other]\nx=1\n[pelmora2]\nOld=\n\n[Tail]\n";
  // The file was made without going through files, so whatever it remembers about the folder is
  // dropped.
  files->InvalidateCache();
  log->write_errorlog("New one");
  log->write_errorlog("OLD");
  std::ifstream in(dir / "ERRORLOG.TXT", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "[Other]\nx=1\n[pelmora2]\nOld=\nNew one=\n\n[Tail]\n");
}

TEST_F(ErrorLogTest, EachEntryPointHas999Writes) {
  // Duplicates use up the budget too.
  for (int i = 0; i < 998; ++i) log->write_errorlog("Engine Count 0");
  // After 998 duplicates this is call 999, the last one that writes; the next is dropped. The
  // shared entry point has its own count and still gets through, which makes three keys in all.
  log->write_errorlog("999th");
  log->write_errorlog("1000th");
  log->write_errorlog_shared("shared still writes");
  IniFile doc(Text());
  EXPECT_TRUE(doc.KeyExists("Pelmora2", "Engine Count 0"));
  EXPECT_TRUE(doc.KeyExists("Pelmora2", "999th"));
  EXPECT_FALSE(doc.KeyExists("Pelmora2", "1000th"));
  EXPECT_TRUE(doc.KeyExists("Pelmora2", "shared still writes"));
  EXPECT_EQ(doc.Keys("Pelmora2").size(), 3u);
}

TEST_F(ErrorLogTest, MarkersOnlyWhenSwitchedOn) {
  log->marker("Start Loadini");
  log->write_errorlog("Program starting...");
  // Switching markers on does not bring back the one sent before; it was dropped, not kept for
  // later.
  log->set_markers_enabled(true);
  log->marker_shared("End Loadini");
  IniFile doc(Text());
  EXPECT_FALSE(doc.KeyExists("Pelmora2", "Start Loadini"));
  EXPECT_TRUE(doc.KeyExists("Pelmora2", "Program starting..."));
  EXPECT_TRUE(doc.KeyExists("Pelmora2", "End Loadini"));
}

TEST_F(ErrorLogTest, AwkwardMessagesStayOneWellFormedEntry) {
  const char* msgs[] = {"a=b", "line1\nline2", "[not a section]", "; not a note", "  padded  ",
                        "File not found load_mesh Data\\x.x"};
  // The second round must recognise each message in its stored form; otherwise the awkward ones
  // would be added again and the number of keys would grow.
  for (int round = 0; round < 2; ++round)
    for (const char* m : msgs) log->write_errorlog(m);
  IniFile doc(Text());
  auto keys = doc.Keys("Pelmora2");
  ASSERT_EQ(keys.size(), std::size(msgs));  // written once each, found again the second time
  // ToKey gives the form a message is stored in, since text with "=" or a line break cannot stand
  // as a key unchanged.
  for (const char* m : msgs) EXPECT_TRUE(doc.KeyExists("Pelmora2", ErrorLog::ToKey(m))) << m;
  EXPECT_EQ(doc.Value("Pelmora2", "File not found load_mesh Data\\x.x"), "");
}

TEST_F(ErrorLogTest, UnwritablePlaceNeverThrowsAndLeavesNoDebris) {
  // A folder named like the log makes every rewrite fail, also for root.
  fs::create_directories(dir / "Errorlog.txt");
  files->InvalidateCache();
  EXPECT_NO_THROW(log->write_errorlog("Error loading level"));
  EXPECT_NO_THROW(log->write_errorlog_shared("Error writing settings"));
  EXPECT_TRUE(fs::is_directory(dir / "Errorlog.txt"));
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) ++entries, (void)e;
  // The one entry is the folder made above, so a temporary file left by a failed rewrite would
  // show up here.
  EXPECT_EQ(entries, 1);
  // Root may write regardless of the permission bits, so this part would prove nothing there.
  if (::geteuid() != 0) {
    fs::remove(dir / "Errorlog.txt");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    files->InvalidateCache();
    EXPECT_NO_THROW(log->write_errorlog("read-only folder"));
    // Gives the rights back so that the next run can empty the folder in SetUp.
    fs::permissions(dir, fs::perms::owner_all);
  }
}

TEST_F(ErrorLogTest, GuardWritesTheFixedMessageForAnyFailure) {
  int steps = 0;
  EXPECT_TRUE(guard(*log, "Error never", [&] { ++steps; }));
  EXPECT_FALSE(guard(*log, "Error init level", [&] { throw std::runtime_error("details"); }));
  // An int is thrown to show that guard_shared also catches what does not derive from
  // std::exception.
  EXPECT_FALSE(guard_shared(*log, "Error writing settings", [&] { throw 42; }));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(log->main_calls(), 1);
  EXPECT_EQ(log->shared_calls(), 1);
  EXPECT_EQ(Text(), "[Pelmora2]\r\nError init level=\r\nError writing settings=\r\n");
}

}  // namespace
