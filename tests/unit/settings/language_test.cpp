/*
 * Checks how a text is looked up in the INI file of a language and how unknown texts are collected
 * there. get_text turns the English text into a key and returns the translation if there is one;
 * otherwise it returns the English text and adds it to the file, so later runs and translators
 * find it.
 */
#include "game/core/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class LanguageFiles : public ScratchFolderTest {
protected:
  void SetUp() override {
    MakeFolder("language", {"INI"});
  }
};

// Indexes outside 0 to 11 give an empty code instead of reading past the list.
TEST(LanguageCodes, ByIndex) {
  const char* codes[] = {"En", "De", "Fr", "Nl", "It", "Es", "Bp", "Da", "Sl", "Cs", "Po", "Ni"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Language::code(i), codes[i]);
  EXPECT_EQ(Language::code(12), "");
  EXPECT_EQ(Language::code(99), "");
  EXPECT_EQ(Language::code(-1), "");
  EXPECT_EQ(Language::key_for("Loading Init Data"), "#LoadingInitData");
}

TEST_F(LanguageFiles, TranslatedMissingAndEmpty) {
  Put("INI/language_de.INI", "[De]\r\n#MainMenu=Hauptmen\xFC\r\n#Options=\r\n");
  Language lang(*files);
  EXPECT_EQ(lang.get_text(1, "Main Menu"), "Hauptmen\xFC");  // spaces removed: the same key
  EXPECT_EQ(lang.get_text(1, "MainMenu"), "Hauptmen\xFC");
  EXPECT_EQ(lang.get_text(1, "Options"), "Options");  // empty translation: the English text
  EXPECT_EQ(lang.get_text(1, "Quit Game"), "Quit Game");
  EXPECT_EQ(lang.get_text(1, "Quit Game"), "Quit Game");  // asked twice, written once
  EXPECT_EQ(lang.get_text(1, ""), "");
  // Only the missing text is added, at the end of the section. The empty #Options line stays as it
  // was, and the byte \xFC comes through unchanged.
  EXPECT_EQ(Get("INI/language_de.INI"), "[De]\r\n#MainMenu=Hauptmen\xFC\r\n#Options=\r\n#QuitGame=Quit Game\r\n");
}

TEST_F(LanguageFiles, MissingFileCollectsEveryText) {
  Language lang(*files);
  EXPECT_EQ(lang.get_text(0, "Main Menu"), "Main Menu");
  EXPECT_EQ(lang.get_text(0, "Loading Init Data"), "Loading Init Data");
  EXPECT_EQ(Get("INI/Language_En.ini"), "[En]\r\n#MainMenu=Main Menu\r\n#LoadingInitData=Loading Init Data\r\n");
  // An unknown language: the file "Language_.ini" with the section "[]".
  EXPECT_EQ(lang.get_text(99, "Main Menu"), "Main Menu");
  EXPECT_EQ(Get("INI/Language_.ini"), "[]\r\n#MainMenu=Main Menu\r\n");
}

// The key drops spaces, equals signs and line breaks, so "Score = 50" is stored under #Score50 and
// the first equals sign in the line still ends the key. In the value \r and \n each become a
// space, hence the two spaces on the second run.
TEST_F(LanguageFiles, TextsWithEqualsOrLineBreaksAreStoredOnceAndReadBack) {
  for (int run = 0; run < 2; ++run) {
    Language lang(*files);  // a new run reads what the last one wrote
    EXPECT_EQ(lang.get_text(0, "Score = 50"), "Score = 50");
    // The file holds one line per text: the next run reads the stored one-line form.
    EXPECT_EQ(lang.get_text(0, "Line one\r\nline two"), run == 0 ? "Line one\r\nline two" : "Line one  line two");
  }
  EXPECT_EQ(Get("INI/Language_En.ini"), "[En]\r\n#Score50=Score = 50\r\n#Lineonelinetwo=Line one  line two\r\n");
  Put("INI/Language_En.ini", "[En]\r\n#Score50=Punkte = 50\r\n");
  Language lang(*files);
  EXPECT_EQ(lang.get_text(0, "Score = 50"), "Punkte = 50");
}

// Unlike a missing file, one that exists but cannot be read gives an empty text, and nothing is
// written over it.
TEST_F(LanguageFiles, UnreadableFileGivesNothingAndStaysIntact) {
  fs::create_directories(dir / "INI/Language_Fr.ini");  // cannot be read as a file
  files->InvalidateCache();
  Language lang(*files);
  EXPECT_EQ(lang.get_text(2, "Main Menu"), "");
  EXPECT_TRUE(fs::is_directory(dir / "INI/Language_Fr.ini"));
}

TEST_F(LanguageFiles, ReadOnlyPlaceStillShowsTheText) {
  fs::remove_all(dir / "INI");
  std::ofstream(dir / "INI") << "a file where the folder should be";
  // The folder was replaced behind the back of FileSystem, so its cached listing has to go before
  // the lookup.
  files->InvalidateCache();
  Language lang(*files);
  EXPECT_EQ(lang.get_text(0, "Main Menu"), "Main Menu");
  EXPECT_EQ(lang.get_text(0, "Main Menu"), "Main Menu");
}

}  // namespace
