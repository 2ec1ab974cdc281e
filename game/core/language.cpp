#include "game/core/language.h"

#include "platform/file_system.h"

std::string Language::code(int lang) {
  static constexpr const char* kCodes[] = {"En", "De", "Fr", "Nl", "It", "Es", "Bp", "Da", "Sl", "Cs", "Po", "Ni"};
  if (lang < 0 || lang >= int(std::size(kCodes))) return "";
  return kCodes[lang];
}

std::string Language::key_for(std::string_view text) {
  std::string key = "#";
  for (char c : text)
    if (c != ' ') key += c;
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
      m_Doc.WriteString(section, key, text);
      // A folder we cannot write to still shows the English text; the key stays in
      // memory so the write is not tried again every frame.
      m_Doc.Save(m_Files, m_Path);
    }
    return value.empty() ? std::string(text) : value;
  } catch (...) {
    return "";
  }
}
