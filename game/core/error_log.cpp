#include "game/core/error_log.h"

#include "game/core/ini_file.h"
#include "platform/file_system.h"

std::string ErrorLog::ToKey(std::string_view msg) {
  std::string key(msg);
  for (char& c : key)
    if (c == '\r' || c == '\n' || c == '=') c = ' ';
  // Blanks around a key vanish on reading; keep the stored key the same as the one looked up.
  size_t b = key.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = key.find_last_not_of(" \t");
  key = key.substr(b, e - b + 1);
  // A leading '[' would read back as a section header, a leading ';' as a note.
  if (key[0] == '[') key[0] = '(';
  if (key[0] == ';') key[0] = ',';
  return key;
}

void ErrorLog::write_errorlog(std::string_view msg) noexcept { Write(m_MainCalls, msg); }

void ErrorLog::write_errorlog_shared(std::string_view msg) noexcept { Write(m_SharedCalls, msg); }

void ErrorLog::write_last_before_closing(std::string_view msg) noexcept {
  if (m_Closed) return;
  Write(m_SharedCalls, msg);
  m_Closed = true;
}

void ErrorLog::Write(int& calls, std::string_view msg) noexcept {
  if (m_Closed) return;
  try {
    ++calls;
    if (calls > kBudget) return;
    std::string key = ToKey(msg);
    IniFile doc;
    // An existing file we cannot read must not be replaced by one holding only this line.
    if (!doc.Load(m_Files, kFileName) && m_Files.Exists(kFileName)) return;
    if (doc.KeyExists(kSection, key)) return;
    doc.WriteString(kSection, key, "");
    doc.Save(m_Files, kFileName);
  } catch (...) {
    // Out of memory or anything else: the game goes on without this line.
  }
}
