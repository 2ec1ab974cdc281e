#include "game/core/language.h"

#include "platform/file_system.h"

std::string Language::code(int lang) {
  static constexpr const char* kCodes[] = {"En", "De", "Fr", "Nl", "It", "Es", "Bp", "Da", "Sl", "Cs", "Po", "Ni"};
  if (lang < 0 || lang >= int(std::size(kCodes))) return "";
  return kCodes[lang];
}

std::string Language::key_for(std::string_view text) {
  // An "=" or a line break would split the stored line, so the key would never read back
  // and every run would append it again; they go like the blanks.
  std::string key = "#";
  for (char c : text)
    if (c != ' ' && c != '=' && c != '\r' && c != '\n') key += c;
  return key;
}

void Language::Load(int lang) {
  m_Lang = lang;
  m_Path = "Ini\\Language_" + code(lang) + ".ini";
  // Something is there but it cannot be read: a locked or broken file, or a folder.
  m_Unreadable = !m_Doc.Load(m_Files, m_Path) && (m_Files.Exists(m_Path) || m_Files.DirExists(m_Path));
  m_Loaded = true;
}

std::string Language::get_text(int lang, std::string_view text) {
  if (text.empty()) return "";
  try {
    if (!m_Loaded || lang != m_Lang) Load(lang);
    if (m_Unreadable) return "";
    const std::string section = code(lang);
    const std::string key = key_for(text);
    std::string value = m_Doc.ReadString(section, key, text);
    if ((value.empty() || value == text) && !m_Doc.KeyExists(section, key)) {
      // The stored value is one line; the caller still gets the text as asked.
      std::string stored(text);
      for (char& c : stored)
        if (c == '\r' || c == '\n') c = ' ';
      m_Doc.WriteString(section, key, stored);
      // A folder we cannot write to still shows the English text; the key stays in
      // memory so the write is not tried again every frame.
      m_Doc.Save(m_Files, m_Path);
    }
    return value.empty() ? std::string(text) : value;
  } catch (...) {
    return "";
  }
}
