/*
 * Splits INI text into a list of lines, each kept with its own line ending, and answers reads and
 * writes by scanning that list. No index of sections or keys is built: FindSection and FindKey
 * classify the lines anew on each call, so an edit has no second structure to update. Typed reads
 * go through Value and the number parsers, typed writes end in WriteString, and Text joins the
 * lines again for saving. The one-shot functions at the end load a document per call, so many keys
 * are cheaper through one IniFile.
 */
#include "game/core/ini_file.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace ini {

char FoldCase(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would miss the range tests below.
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return char(u + 32);
  // Windows-1252: À..Þ fold onto à..þ (except × and ÷), plus Š Œ Ž Ÿ.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return char(u + 32);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return char(u + 16);
  if (u == 0x9F) return char(0xFF);
  return c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's text, so the result must not outlive it; text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseInteger(std::string_view text, int& out) {
  text = Trim(text);
  if (text.empty()) return false;
  bool neg = false;
  if (text[0] == '+' || text[0] == '-') {
    neg = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int64_t v = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
    // The limit is one above INT_MAX so that "-2147483648" gets through: its digits reach
    // 2147483648 before the sign is applied. Stopping here also keeps v far from overflow, however
    // long the text is. The same digits without a minus are caught by the range test after the
    // loop.
    if (v > int64_t(INT_MAX) + 1) return false;
  }
  if (neg) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  out = int(v);
  return true;
}

bool ParseFloat(std::string_view text, double& out) {
  text = Trim(text);
  // Shape check first: sign, digits, optional comma and digits, optional exponent.
  size_t i = 0, n = text.size();
  // Collects the number in the form from_chars reads, with a dot for the comma: "3,25E2" becomes
  // "3.25e2" and gives 325.
  std::string buf;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    // from_chars takes no leading plus, so only a minus is copied.
    if (text[i] == '-') buf += '-';
    ++i;
  }
  size_t digits = 0;
  while (i < n && IsDigit(text[i])) buf += text[i++], ++digits;
  if (i < n && text[i] == ',') {
    buf += '.';
    ++i;
    while (i < n && IsDigit(text[i])) buf += text[i++], ++digits;
  }
  // Digits on either side of the comma are enough: ",5" and "5," both parse, a lone "," does not.
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    buf += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) buf += text[i++];
    size_t exp = 0;
    while (i < n && IsDigit(text[i])) buf += text[i++], ++exp;
    if (exp == 0) return false;
  }
  if (i != n) return false;
  double v = 0;
  auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  // A number of valid shape can still be out of range for a double, such as "1e999"; out then
  // keeps its old value.
  if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string FormatFloat(double value) {
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 is written as "0,3". to_chars
  // ignores the locale, and large values get an exponent, as in "1e+20", which ParseFloat reads
  // back.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

}  // namespace ini

// ---------------------------------------------------------------------------------------

bool IniFile::IsSectionLine(const std::string& text, std::string* name) {
  std::string_view t = ini::Trim(text);
  if (t.empty() || t.front() != '[') return false;
  // Text after the first "]" is ignored, so "[Video] ; note" names the section "Video"; a "[" that
  // is never closed makes no header.
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  if (name) *name = std::string(ini::Trim(t.substr(1, close - 1)));
  return true;
}

bool IniFile::IsKeyLine(const std::string& text, std::string* key, std::string* value) {
  // The first "=" splits the line, so "a = b=c" gives the key "a" and the value "b=c".
  size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  // A note (";" first) is not a key, even when it holds "=": hand-edited files comment out
  // old values that way, and a write must not take the note for its key.
  if (ini::Trim(text).front() == ';') return false;
  if (IsSectionLine(text, nullptr)) return false;
  std::string_view k = ini::Trim(std::string_view(text).substr(0, eq));
  if (key) *key = std::string(k);
  if (value) {
    // Blanks are trimmed before the quotes go, so those inside the quotes survive.
    std::string_view v = ini::Trim(std::string_view(text).substr(eq + 1));
    // Windows drops one pair of matching quotes around a value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    *value = std::string(v);
  }
  return true;
}

void IniFile::SetText(std::string_view text) {
  m_Lines.clear();
  m_Bom.clear();
  // The mark must come off before the split, or a "[" on the first line would not be its first
  // character and that section would be missed.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    m_Bom = std::string(text.substr(0, 3));
    text.remove_prefix(3);
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t i = start;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    Line line{std::string(text.substr(start, i - start)), ""};
    if (i < text.size()) {
      // The pair is tested first, or "\r\n" would count as two endings with an empty line between
      // them.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        line.eol = "\r\n";
        i += 2;
      } else {
        line.eol = std::string(1, text[i]);
        ++i;
      }
    }
    m_Lines.push_back(std::move(line));
    start = i;
  }
}

std::string IniFile::Text() const {
  std::string out = m_Bom;
  for (const Line& l : m_Lines) {
    out += l.text;
    out += l.eol;
  }
  return out;
}

bool IniFile::Load(const platform::FileSystem& fs, std::string_view gamePath) {
  std::string text;
  if (!fs.ReadText(gamePath, text)) {
    m_Lines.clear();
    return false;
  }
  SetText(text);
  return true;
}

bool IniFile::LoadNative(const std::string& nativePath) {
  platform::FileSystem fs("/");
  return Load(fs, nativePath);
}

bool IniFile::Save(platform::FileSystem& fs, std::string_view gamePath) const {
  return fs.WriteTextAtomic(gamePath, Text());
}

bool IniFile::SaveNative(const std::string& nativePath) const {
  std::string t = Text();
  return platform::WriteFileAtomicNative(nativePath, t.data(), t.size());
}

int IniFile::FindSection(std::string_view section) const {
  std::string name;
  std::string_view want = ini::Trim(section);
  for (size_t i = 0; i < m_Lines.size(); ++i)
    if (IsSectionLine(m_Lines[i].text, &name) && ini::EqualNoCase(name, want)) return int(i);
  return -1;
}

// Only the first section of that name is searched, up to the next header. Keys above the first
// header cannot be reached, not even with an empty section name, which matches a "[]" line only.
int IniFile::FindKey(std::string_view section, std::string_view key) const {
  int s = FindSection(section);
  if (s < 0) return -1;
  std::string_view want = ini::Trim(key);
  std::string k;
  for (size_t i = size_t(s) + 1; i < m_Lines.size(); ++i) {
    if (IsSectionLine(m_Lines[i].text, nullptr)) break;
    if (IsKeyLine(m_Lines[i].text, &k, nullptr) && ini::EqualNoCase(k, want)) return int(i);
  }
  return -1;
}

// New lines copy the first ending found in the document, so a "\n" file stays one; without any
// ending to copy they get the Windows one.
std::string IniFile::NewLineEnding() const {
  for (const Line& l : m_Lines)
    if (!l.eol.empty()) return l.eol;
  return "\r\n";
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

bool IniFile::KeyExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) >= 0;
}

// An entry "key=" gives an empty string, not nullopt, so ReadString returns "" for it while the
// integer and float reads fall back to their default.
std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  int i = FindKey(section, key);
  if (i < 0) return std::nullopt;
  std::string v;
  IsKeyLine(m_Lines[size_t(i)].text, nullptr, &v);
  return v;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  int s = FindSection(section);
  if (s < 0) return out;
  std::string k;
  for (size_t i = size_t(s) + 1; i < m_Lines.size(); ++i) {
    if (IsSectionLine(m_Lines[i].text, nullptr)) break;
    if (IsKeyLine(m_Lines[i].text, &k, nullptr)) out.push_back(k);
  }
  return out;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = Value(section, key);
  return v ? *v : std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  auto v = Value(section, key);
  int out = def;
  if (v && ini::ParseInteger(*v, out)) return out;
  return def;
}

// Any nonzero integer counts as true; a word such as "true" does not parse and gives def.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  auto v = Value(section, key);
  double out = def;
  if (v && ini::ParseFloat(*v, out)) return out;
  return def;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view k = ini::Trim(key);
  int found = FindKey(section, key);
  if (found >= 0) {
    // Keep the spelling the file already uses for the name; only the value changes.
    std::string existing;
    IsKeyLine(m_Lines[size_t(found)].text, &existing, nullptr);
    // The line is rebuilt without blanks around the name and the "=", so "Speed = 3" becomes
    // "Speed=5"; its ending is left alone.
    m_Lines[size_t(found)].text = existing + "=" + std::string(value);
    return;
  }
  std::string eol = NewLineEnding();
  Line entry{std::string(k) + "=" + std::string(value), eol};
  int s = FindSection(section);
  if (s < 0) {
    // Without an ending on the old last line, the new header would be joined to it in the saved
    // text.
    if (!m_Lines.empty() && m_Lines.back().eol.empty()) m_Lines.back().eol = eol;
    m_Lines.push_back(Line{"[" + std::string(ini::Trim(section)) + "]", eol});
    m_Lines.push_back(std::move(entry));
    return;
  }
  // After the last non-blank line of the section, so blank separator lines stay between
  // this section and the next.
  size_t last = size_t(s);
  // With the lines "[A]", "x=1", "" and "[B]", last becomes 1 and the entry goes in at index 2,
  // before the blank line. In a section without entries last stays on the header.
  for (size_t i = size_t(s) + 1; i < m_Lines.size(); ++i) {
    if (IsSectionLine(m_Lines[i].text, nullptr)) break;
    if (!ini::Trim(m_Lines[i].text).empty()) last = i;
  }
  if (m_Lines[last].eol.empty()) m_Lines[last].eol = eol;
  m_Lines.insert(m_Lines.begin() + long(last) + 1, std::move(entry));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, ini::FormatFloat(value));
}

// ---------------------------------------------------------------------------------------

namespace ini {

namespace {
IniFile LoadDoc(const platform::FileSystem& fs, std::string_view file) {
  IniFile doc;
  // A failed load leaves no lines, so the one-shot reads then give their default and KeyExists
  // gives false.
  doc.Load(fs, file);
  return doc;
}
}  // namespace

std::string ReadString(const platform::FileSystem& fs, std::string_view file, std::string_view section,
                       std::string_view key, std::string_view def) {
  return LoadDoc(fs, file).ReadString(section, key, def);
}

int ReadInteger(const platform::FileSystem& fs, std::string_view file, std::string_view section,
                std::string_view key, int def) {
  return LoadDoc(fs, file).ReadInteger(section, key, def);
}

bool ReadBool(const platform::FileSystem& fs, std::string_view file, std::string_view section,
              std::string_view key, bool def) {
  return LoadDoc(fs, file).ReadBool(section, key, def);
}

double ReadFloat(const platform::FileSystem& fs, std::string_view file, std::string_view section,
                 std::string_view key, double def) {
  return LoadDoc(fs, file).ReadFloat(section, key, def);
}

bool KeyExists(const platform::FileSystem& fs, std::string_view file, std::string_view section,
               std::string_view key) {
  return LoadDoc(fs, file).KeyExists(section, key);
}

bool WriteString(platform::FileSystem& fs, std::string_view file, std::string_view section,
                 std::string_view key, std::string_view value) {
  IniFile doc;
  // Exists is asked only after a failed load, to tell a missing file, which the save below
  // creates, from one that could not be read.
  if (!doc.Load(fs, file) && fs.Exists(file)) return false;
  doc.WriteString(section, key, value);
  return doc.Save(fs, file);
}

bool WriteInteger(platform::FileSystem& fs, std::string_view file, std::string_view section,
                  std::string_view key, int value) {
  return WriteString(fs, file, section, key, std::to_string(value));
}

}  // namespace ini
