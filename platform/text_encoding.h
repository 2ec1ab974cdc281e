#pragma once
#include <string>
#include <string_view>

// The game keeps every text in Windows-1252, one byte per character; the window system
// speaks UTF-8. These convert at that boundary.
namespace platform {

// Characters Windows-1252 cannot hold are dropped; malformed sequences are skipped.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view text);

// The Unicode code point of one Windows-1252 byte (U+FFFD for the five unassigned ones).
char16_t Cp1252ToUnicode(char c);

}  // namespace platform
