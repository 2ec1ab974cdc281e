// Profile files come from players' folders: any bytes must parse, survive a rewrite
// unchanged, and take a new key without disturbing the others.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  IniFile doc(text);
  if (doc.Text() != text) std::abort();  // parsing is lossless

  std::string section = "Pelmora2", key = "Lights";
  std::string before = doc.ReadString("GFX", "AmbLight", "\x01");
  (void)doc.ReadInteger(section, key, 8);
  (void)doc.ReadFloat(section, "Scale", 1.0);
  doc.WriteString(section, key, "5");
  if (doc.ReadString(section, key, "") != "5") std::abort();
  if (doc.ReadString("GFX", "AmbLight", "\x01") != before) std::abort();
  doc.WriteString("", "Environment:", "3");
  if (doc.ReadInteger("", "Environment:", 0) != 3) std::abort();
  if (doc.ReadString(section, key, "") != "5") std::abort();
  return 0;
}
