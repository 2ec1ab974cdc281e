#include "game/core/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class IniFolder : public ScratchFolderTest {
protected:
  void SetUp() override {
    MakeFolder("ini", {"Ini"});
  }
};

const char* kGame =
    "; settings\r\n"
    "[Pelmora2]\r\n"
    "Resolution=800x600\r\n"
    "Lights = 12 \r\n"
    "Lang=abc\r\n"
    "Fullscreen=7\r\n"
    "Scale=1,5\r\n"
    "Dotted=1.5\r\n"
    "Quoted=\"a b\"\r\n"
    "\r\n"
    "[SOUND]\r\n"
    "VolMusic=40\r\n"
    "\r\n"
    "[]\r\n"
    "Environment:=3\r\n"
    "NextLevel:=\r\n";

TEST(IniRead, ValuesFollowProfileRules) {
  IniFile doc(kGame);
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* want;
  } cases[] = {
      {"pelmora2", "RESOLUTION", "x", "800x600"},  // names ignore case
      {"Pelmora2", "Lights", "x", "12"},           // blanks around name and value trimmed
      {"Pelmora2", "Quoted", "x", "a b"},          // one pair of quotes dropped
      {"Sound", "VolMusic", "x", "40"},            // "SOUND" written as "Sound"
      {"Sound", "VolSound", "90", "90"},           // missing key
      {"GFX", "AmbLight", "70", "70"},             // missing section
      {"", "Environment:", "x", "3"},              // the empty section "[]"
      {"", "NextLevel:", "x", ""},                 // present but empty is not the default
      {"Pelmora2", "Environment:", "d", "d"},      // a key of another section
  };
  for (const auto& c : cases)
    EXPECT_EQ(doc.ReadString(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;
}

TEST(IniRead, NumbersAndBooleans) {
  IniFile doc(kGame);
  EXPECT_EQ(doc.ReadInteger("Pelmora2", "Lights", 8), 12);
  EXPECT_EQ(doc.ReadInteger("Pelmora2", "Lang", 4), 4);         // "abc" is not an integer
  EXPECT_EQ(doc.ReadInteger("Pelmora2", "Resolution", 4), 4);   // "800x600" neither
  EXPECT_EQ(doc.ReadInteger("Pelmora2", "Missing", -3), -3);
  EXPECT_TRUE(doc.ReadBool("Pelmora2", "Fullscreen", false));   // any non-zero integer
  EXPECT_FALSE(doc.ReadBool("Pelmora2", "Lang", false));        // non-integer: default
  EXPECT_TRUE(doc.ReadBool("Pelmora2", "Lang", true));
  EXPECT_DOUBLE_EQ(doc.ReadFloat("Pelmora2", "Scale", 0), 1.5);
  EXPECT_DOUBLE_EQ(doc.ReadFloat("Pelmora2", "Dotted", 2), 2);  // only the comma separates
}

TEST(IniNumbers, ParseTable) {
  struct {
    const char* text;
    bool ok;
    int value;
  } ints[] = {{"0", true, 0},       {"-17", true, -17},          {"+5", true, 5},
              {" 42 ", true, 42},   {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
              {"2147483648", false, 0}, {"", false, 0},          {"-", false, 0},
              {"1,5", false, 0},    {"12abc", false, 0},         {"0x10", false, 0}};
  for (const auto& c : ints) {
    int v = 99;
    EXPECT_EQ(ini::ParseInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  struct {
    const char* text;
    bool ok;
    double value;
  } floats[] = {{"1,5", true, 1.5}, {"-0,25", true, -0.25}, {"3", true, 3},   {"1,5E2", true, 150},
                {",5", true, 0.5},  {"1.5", false, 0},      {"", false, 0},   {"1,5x", false, 0},
                {"1e", false, 0},   {"1e999", false, 0},    {"nan", false, 0}};
  for (const auto& c : floats) {
    double v = 99;
    EXPECT_EQ(ini::ParseFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(ini::FormatFloat(1.5), "1,5");
  EXPECT_EQ(ini::FormatFloat(-3), "-3");
  EXPECT_EQ(ini::FormatFloat(0.1), "0,1");
}

// A German locale, from the system or compiled for this test alone (LOCPATH), so the
// check runs wherever the locale sources are, not only where de_DE was generated.
bool SetGermanNumbers() {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE")) return true;
  const fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "ini" / "locales";
  fs::create_directories(dir);
  const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (!fs::exists(dir / "de_DE.UTF-8") && std::system(cmd.c_str()) != 0 && !fs::exists(dir / "de_DE.UTF-8"))
    return false;
  setenv("LOCPATH", dir.c_str(), 1);
  const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return ok;
}

TEST(IniNumbers, CommaWhateverTheLocale) {
  // A C locale with a comma decimal point must not change what is read or written.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (!SetGermanNumbers()) GTEST_SKIP() << "no German locale and no locale sources to make one";
  ASSERT_EQ(*std::localeconv()->decimal_point, ',');
  double v = 0;
  EXPECT_TRUE(ini::ParseFloat("1,5", v));
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_EQ(ini::FormatFloat(2.25), "2,25");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(IniCase, Windows1252LettersFold) {
  EXPECT_TRUE(ini::EqualNoCase("\xC4pfel", "\xE4PFEL"));  // Ä / ä in Windows-1252
  EXPECT_FALSE(ini::EqualNoCase("\xD7", "\xF7"));          // × and ÷ are not a pair
  EXPECT_FALSE(ini::EqualNoCase("ab", "abc"));
}

// Hand-edited files repeat keys and sections and carry notes; reading takes the first key
// of the first section of a name, a write changes that same line, and a note holding "="
// is never mistaken for the key it mentions.
TEST(IniDuplicates, FirstKeyOfFirstSectionWinsAndIsTheOneWritten) {
  const std::string text =
      "[GFX]\r\n; AmbLight=90 was too bright\r\nAmbLight=60\r\nambLIGHT=70\r\n"
      "[Sound]\r\nVolMusic=40\r\n[gfx]\r\nAmbLight=80\r\nShadows=1\r\n";
  IniFile doc(text);
  EXPECT_EQ(doc.ReadInteger("GFX", "AmbLight", 0), 60) << "the first key of the first section";
  EXPECT_EQ(doc.ReadInteger("GFX", "Shadows", 0), 0) << "a repeated section is not searched";
  EXPECT_FALSE(doc.KeyExists("GFX", "; AmbLight"));
  EXPECT_EQ(doc.Keys("gfx"), (std::vector<std::string>{"AmbLight", "ambLIGHT"}));

  doc.WriteInteger("gfx", "AMBLIGHT", 65);
  std::string want = text;
  want.replace(want.find("AmbLight=60"), 11, "AmbLight=65");
  EXPECT_EQ(doc.Text(), want) << "only the first key's line changes; the note and the copies stay";
}

TEST(IniWrite, ChangesOnlyItsLine) {
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::string want;
  } cases[] = {
      {"replace keeps the file's spelling", "sound", "VOLMUSIC", "55",
       std::string(kGame).replace(std::string(kGame).find("VolMusic=40"), 11, "VolMusic=55")},
      {"new key after the last entry of its section", "Sound", "VolSound", "90",
       std::string(kGame).replace(std::string(kGame).find("VolMusic=40\r\n") + 13, 0, "VolSound=90\r\n")},
      {"new section at the end", "GFX", "AmbLight", "70", std::string(kGame) + "[GFX]\r\nAmbLight=70\r\n"},
      {"empty section", "", "NextLevel:", "x",
       std::string(kGame).replace(std::string(kGame).find("NextLevel:="), 11, "NextLevel:=x")},
  };
  for (const auto& c : cases) {
    IniFile doc(kGame);
    doc.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(doc.Text(), c.want) << c.name;
  }
}

TEST(IniWrite, LineEndingsAndMissingFinalNewline) {
  IniFile lf("[a]\nx=1");
  lf.WriteString("a", "y", "2");
  EXPECT_EQ(lf.Text(), "[a]\nx=1\ny=2\n");
  IniFile empty;
  empty.WriteString("", "Environment:", "3");
  empty.WriteString("", "NextLevel:", "");
  EXPECT_EQ(empty.Text(), "[]\r\nEnvironment:=3\r\nNextLevel:=\r\n");
  IniFile bools;
  bools.WriteBool("s", "On", true);
  bools.WriteBool("s", "Off", false);
  bools.WriteFloat("s", "F", 0.75);
  EXPECT_EQ(bools.Text(), "[s]\r\nOn=1\r\nOff=0\r\nF=0,75\r\n");
}

TEST(IniWrite, EightBitTextUntouched) {
  std::string text = "[De]\r\n#MainMenu=Hauptmen\xFC\r\n";
  IniFile doc(text);
  EXPECT_EQ(doc.ReadString("de", "#mainmenu", ""), "Hauptmen\xFC");
  doc.WriteString("De", "#Quit", "Schlie\xDF" "en");
  EXPECT_EQ(doc.Text(), text + "#Quit=Schlie\xDF" "en\r\n");
}

TEST(IniDamaged, GarbageGivesDefaultsAndKeepsItsBytes) {
  const std::string cases[] = {
      std::string("\0\x01\xFF[Pelmora2\r\nLights=5", 22),  // torn header, NUL bytes
      "[Pelmora2]\r\nLights=5\r\n[GFX",                      // cut off in a header
      std::string(5000, '[') + "\n=\n==\n",                   // long junk lines
      "\r\r\n\n\r",                                         // only line ends
  };
  for (const std::string& text : cases) {
    IniFile doc(text);
    EXPECT_EQ(doc.Text(), text);
    EXPECT_EQ(doc.ReadInteger("GFX", "AmbLight", 70), 70);
    doc.WriteInteger("GFX", "AmbLight", 60);
    EXPECT_EQ(doc.ReadInteger("GFX", "AmbLight", 70), 60);
    EXPECT_EQ(doc.Text().substr(0, text.size()), text);  // the old bytes stay in front
  }
  IniFile cut("[Pelmora2]\r\nLights=5\r\n[GFX");
  EXPECT_EQ(cut.ReadInteger("Pelmora2", "Lights", 8), 5);
}

TEST(IniDamaged, ByteOrderMarkOfAnEditor) {
  std::string text = "\xEF\xBB\xBF[Pelmora2]\r\nLights=5\r\n";
  IniFile doc(text);
  EXPECT_EQ(doc.ReadInteger("Pelmora2", "Lights", 8), 5);
  doc.WriteInteger("Pelmora2", "Lang", 1);
  EXPECT_EQ(doc.Text(), text + "Lang=1\r\n");
}

TEST_F(IniFolder, OneShotOverMixedCaseFiles) {
  Put("Ini/game.INI", kGame);
  EXPECT_EQ(ini::ReadString(*files, "Ini\\Game.ini", "Pelmora2", "Resolution", "1024x768"), "800x600");
  EXPECT_EQ(ini::ReadInteger(*files, "INI\\GAME.INI", "Sound", "VolMusic", 70), 40);
  EXPECT_EQ(ini::ReadInteger(*files, "Ini\\Missing.ini", "Sound", "VolMusic", 70), 70);
  EXPECT_FALSE(ini::KeyExists(*files, "Ini\\Game.ini", "Sound", "VolSound"));

  ASSERT_TRUE(ini::WriteInteger(*files, "Ini\\Game.ini", "Sound", "VolMusic", 12));
  std::string want = kGame;
  want.replace(want.find("VolMusic=40"), 11, "VolMusic=12");
  EXPECT_EQ(Get("Ini/game.INI"), want);  // written over the existing file, not beside it
  EXPECT_FALSE(fs::exists(dir / "Ini/Game.ini"));

  ASSERT_TRUE(ini::WriteString(*files, "Ini\\New.ini", "S", "k", "v"));
  EXPECT_EQ(Get("Ini/New.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(IniFolder, WriteOverADirectoryFailsAndSaysSo) {
  // A folder where the file should be: the rename fails even for root.
  fs::create_directories(dir / "Ini/Game.ini");
  files->InvalidateCache();
  EXPECT_FALSE(ini::WriteInteger(*files, "Ini\\Game.ini", "Sound", "VolMusic", 1));
  EXPECT_TRUE(fs::is_directory(dir / "Ini/Game.ini"));
  for (auto& e : fs::directory_iterator(dir / "Ini")) EXPECT_EQ(e.path().filename(), "Game.ini");
}

// Runs `check` where file permissions bind: directly for an ordinary user; as root (CI
// containers), in a child that gives up root for "nobody", since root reads and writes
// through any permission. 0 passed, 1 failed, 2 the folder is out of the child's reach.
int AsUnprivileged(const fs::path& folder, const std::function<bool()>& check) {
  if (::geteuid() != 0) return check() ? 0 : 1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    if (::access(folder.c_str(), R_OK | X_OK) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

TEST_F(IniFolder, FailedWriteLeavesFileAndReportsIt) {
  Put("Ini/Game.ini", kGame);
  ::chmod((dir / "Ini").c_str(), 0555);
  const int r = AsUnprivileged(dir, [&] { return !ini::WriteInteger(*files, "Ini\\Game.ini", "Sound", "VolMusic", 1); });
  ::chmod((dir / "Ini").c_str(), 0755);
  if (r == 2) GTEST_SKIP() << "the test folder is out of reach of an unprivileged user";
  EXPECT_EQ(r, 0) << "a write into a read-only folder reported success";
  EXPECT_EQ(Get("Ini/Game.ini"), kGame);
  for (auto& e : fs::directory_iterator(dir / "Ini")) EXPECT_EQ(e.path().filename(), "Game.ini");
}

TEST_F(IniFolder, BlockedTemporaryFileFailsTheWriteForEveryUser) {
  // A folder where the temporary copy must go stops the write even for root, so this
  // runs where the permission test above cannot.
  Put("Ini/Game.ini", kGame);
  const fs::path blocker = dir / ("Ini/Game.ini.tmp" + std::to_string(::getpid()));
  fs::create_directories(blocker);
  EXPECT_FALSE(ini::WriteInteger(*files, "Ini\\Game.ini", "Sound", "VolMusic", 1));
  EXPECT_EQ(Get("Ini/Game.ini"), kGame);
  EXPECT_TRUE(fs::is_directory(blocker));
  fs::remove(blocker);
}

TEST_F(IniFolder, UnreadableFileIsNotOverwritten) {
  // The folder lets anyone write (the temporary copy could be renamed over the file);
  // only the file cannot be read.
  Put("Ini/Game.ini", kGame);
  ::chmod((dir / "Ini").c_str(), 0777);
  ::chmod((dir / "Ini/Game.ini").c_str(), 0200);
  const int r = AsUnprivileged(dir, [&] { return !ini::WriteInteger(*files, "Ini\\Game.ini", "Sound", "VolMusic", 1); });
  ::chmod((dir / "Ini/Game.ini").c_str(), 0644);
  ::chmod((dir / "Ini").c_str(), 0755);
  if (r == 2) GTEST_SKIP() << "the test folder is out of reach of an unprivileged user";
  EXPECT_EQ(r, 0) << "a file that could not be read was written over";
  EXPECT_EQ(Get("Ini/Game.ini"), kGame);
}

}  // namespace
