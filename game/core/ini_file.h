#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FileSystem;
}

// Settings-style text files ("Ini\Game.ini", "Errorlog.txt", level ".cfg" ...) follow the
// Windows profile-file rules, because the game's data files were always written that way:
// - section and key names compare without regard to case (Windows-1252 letters included);
// - a missing file, section or key gives the caller's default;
// - an integer that does not parse gives the default; Booleans are integers, stored as 1/0;
// - decimals are written and read with a comma, whatever the C locale says;
// - "[]" is a section with an empty name;
// - writing a key rewrites only that key's line; a new key goes after the last entry of
//   its section, a new section at the end of the file; every other byte stays as it was.
// Text is kept as the bytes of the file (8-bit); nothing is converted.
//
// Two ways to use it: an IniFile document (load once, read/write many keys, save once), or
// the one-shot helpers in namespace ini that open, touch one key and close like the
// Windows profile API. Every save is atomic (temporary file renamed over the old one).
class IniFile {
public:
  IniFile() = default;
  explicit IniFile(std::string_view text) { SetText(text); }

  // Loading a missing or unreadable file gives an empty document and false.
  bool Load(const platform::FileSystem& fs, std::string_view gamePath);
  bool LoadNative(const std::string& nativePath);
  bool Save(platform::FileSystem& fs, std::string_view gamePath) const;
  bool SaveNative(const std::string& nativePath) const;

  void SetText(std::string_view text);
  std::string Text() const;

  bool SectionExists(std::string_view section) const;
  bool KeyExists(std::string_view section, std::string_view key) const;
  // The value of the first matching key in the first matching section.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Key names of a section in file order (empty when the section is missing).
  std::vector<std::string> Keys(std::string_view section) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  double ReadFloat(std::string_view section, std::string_view key, double def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);

private:
  struct Line {
    std::string text;  // without its line ending
    std::string eol;   // "\r\n", "\n", "\r" or "" for a last line without one
  };
  // Where a line sits in the section structure.
  static bool IsSectionLine(const std::string& text, std::string* name);
  static bool IsKeyLine(const std::string& text, std::string* key, std::string* value);
  int FindSection(std::string_view section) const;  // index of the header line, -1 none
  int FindKey(std::string_view section, std::string_view key) const;
  std::string NewLineEnding() const;

  std::vector<Line> m_Lines;
  std::string m_Bom;  // a UTF-8 byte-order mark some editors put in front, kept as it was
};

// Helpers shared by everything that stores numbers as text.
namespace ini {

// Windows-1252 case-insensitive comparison, as the profile files use it.
bool EqualNoCase(std::string_view a, std::string_view b);
char FoldCase(char c);

// A whole decimal integer (optional sign, digits, surrounding blanks allowed) in int range.
bool ParseInteger(std::string_view text, int& out);
// A decimal number with a comma separator ("1,5", "-2", "3,25E2"); a dot is not accepted,
// the game has always written commas.
bool ParseFloat(std::string_view text, double& out);
std::string FormatFloat(double value);  // "1,5", "0,1", "-3"

// One-shot access, like GetPrivateProfileString / WritePrivateProfileString.
std::string ReadString(const platform::FileSystem& fs, std::string_view file, std::string_view section,
                       std::string_view key, std::string_view def);
int ReadInteger(const platform::FileSystem& fs, std::string_view file, std::string_view section,
                std::string_view key, int def);
bool ReadBool(const platform::FileSystem& fs, std::string_view file, std::string_view section,
              std::string_view key, bool def);
double ReadFloat(const platform::FileSystem& fs, std::string_view file, std::string_view section,
                 std::string_view key, double def);
bool KeyExists(const platform::FileSystem& fs, std::string_view file, std::string_view section,
               std::string_view key);
// False when the file could not be written (the old file then stays untouched). A file
// that exists but cannot be read is not overwritten either: that would lose its content.
bool WriteString(platform::FileSystem& fs, std::string_view file, std::string_view section,
                 std::string_view key, std::string_view value);
bool WriteInteger(platform::FileSystem& fs, std::string_view file, std::string_view section,
                  std::string_view key, int value);

}  // namespace ini
