#pragma once
#include <string>
#include <string_view>

#include "game/core/ini_file.h"

namespace platform {
class FileSystem;
}

// The language files "Ini\Language_" + code + ".ini". Every text the game shows is looked
// up under "#" + the English text without spaces; a text the file does not have yet is
// added with the English text as its value, so the file collects everything to translate.
//
// The file is read once per language and kept: texts are asked for every frame.
class Language {
public:
  explicit Language(platform::FileSystem& files) : m_Files(files) {}

  // "En", "De", ... for Lang 0..11; any other value gives "".
  static std::string code(int lang);
  static std::string key_for(std::string_view text);  // "#" + text without spaces

  // The text in language `lang`; "" for an empty text or a language file that exists but
  // cannot be read.
  std::string get_text(int lang, std::string_view text);

  // Forget the cached file (it was changed behind our back).
  void reload() { m_Loaded = false; }

private:
  void Load(int lang);

  platform::FileSystem& m_Files;
  bool m_Loaded = false;
  bool m_Unreadable = false;
  int m_Lang = 0;
  std::string m_Path;
  IniFile m_Doc;
};
