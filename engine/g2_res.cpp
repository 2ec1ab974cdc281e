/*
 * Keeps a resource's upper-cased sort key, and its place in each manager's list, in step with its
 * name.
 */
#include "engine/g2_res.h"

#include <algorithm>

#include "engine/g2_res_mgr.h"
#include "platform/text_encoding.h"

// Remove also takes the manager out of m_Mgrs, which is what ends the loop.
TG2Res::~TG2Res() {
  while (!m_Mgrs.empty()) m_Mgrs.back()->Remove(this);
}

void TG2Res::SetName(const std::string& name) {
  m_Name = name;
  m_NameCache = MakeNameCache(name);
  // The new key must be in place first, because Reinsert sorts by it.
  for (TG2ResMgr* mgr : m_Mgrs) mgr->Reinsert(this);
}

std::u16string TG2Res::MakeNameCache(const std::string& name) {
  std::u16string key;
  key.reserve(name.size());
  for (char ch : name) {
    char16_t c = platform::Cp1252ToUnicode(ch);
    if (c >= u'a' && c <= u'z') c = char16_t(c - 0x20);
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c = char16_t(c - 0x20);
    else if (c == 0xFF) c = 0x178;
    else if (c == 0xB5) c = 0x39C;
    else if (c == 0x161 || c == 0x153 || c == 0x17E) c = char16_t(c - 1);
    key += c;
  }
  return key;
}
