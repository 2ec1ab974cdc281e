#pragma once
#include <string>
#include <vector>

// Every text the game shows through its language files, with our German translation.
// Texts are held as UTF-8 here and written to the files as Windows-1252, the 8-bit
// encoding the game's fonts and language files use.
namespace content {

struct LanguageText {
  const char* english;
  const char* german;  // UTF-8
};

const std::vector<LanguageText>& LanguageTexts();

// "#" + the English text with every space removed: the key a text is filed under.
std::string LanguageKey(const std::string& english);

// UTF-8 to Windows-1252 for the characters the translations use ('?' for anything else).
std::string ToCp1252(const std::string& utf8);

// The file "Ini\\Language_<code>.ini": section [code], one key per text (first text wins
// when two texts share a key, as "Main Menu" and "MainMenu" do).
std::string LanguageFile(const std::string& code, bool german);

}  // namespace content
