/*
 * Converts text between UTF-8 and one-byte Windows-1252 through a shared table for 0x80..0x9F.
 * Outside that range a byte and its code point have the same number, so no lookup is needed. Going
 * to UTF-8 keeps a place for every byte, while the way back can shorten the text.
 */
#include "platform/text_encoding.h"

#include <cstdint>

namespace platform {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int ToCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = uint8_t(s[i]);
    uint32_t cp = 0;
    size_t len = 1;
    if (c < 0x80) cp = c;
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { ++i; continue; }
    if (i + len > s.size()) break;
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      uint8_t cc = uint8_t(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      // Each continuation byte adds six bits: E2 82 AC grows from 2 to 0x82 to 0x20AC, which
      // becomes byte 0x80.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips just the lead byte, so the byte that broke the sequence is read again: C3 41 still
    // yields the A.
    if (!ok) { ++i; continue; }
    i += len;
    int b = ToCp1252(cp);
    if (b >= 0) out += char(b);
  }
  return out;
}

char16_t Cp1252ToUnicode(char ch) {
  // char may be signed; without the cast, 0x80 and above could turn negative and miss the range
  // test.
  uint8_t c = uint8_t(ch);
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] ? char16_t(kHigh[c - 0x80]) : char16_t(0xFFFD);
  return char16_t(c);
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  for (char ch : s) {
    uint8_t c = uint8_t(ch);
    uint32_t cp = c;
    if (c >= 0x80 && c < 0xA0) cp = kHigh[c - 0x80] ? kHigh[c - 0x80] : 0xFFFD;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace platform
