/*
 * Converts cutscene data between bytes in memory and records, and parses the scene's text script.
 * The binary readers check the size of the whole buffer first and then pick fields at fixed
 * offsets; the writers append the same fields in the same order, with zeros for the gaps. Both
 * sides must therefore change together with the size constants in the header. Nothing is shared
 * between calls, and bad input is reported by a false return.
 */
#include "game/cutscene/xscene_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Puts the bytes together by shifts, so neither the machine's byte order nor the alignment of `p`
// matters: 00 00 80 3F gives 0x3F800000, which is 1.0. The caller makes sure that four bytes are
// there.
float get_f(const uint8_t* p) {
  uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

void put_f(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

void put_pad(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }

// Takes up field + 1 bytes whatever the length, so the records keep their size: "abc" in a field
// of 50 is the byte 3, three letters and 47 zeros. Longer text is cut. The length is one byte, so
// a field may not exceed 255.
void put_string(std::vector<uint8_t>& out, const std::string& s, size_t field) {
  const size_t n = std::min(s.size(), field);
  out.push_back(uint8_t(n));
  out.insert(out.end(), s.begin(), s.begin() + long(n));
  put_pad(out, field - n);
}

// Dropping '\r' lets scripts with Windows line ends parse, since lines are split at '\n' alone.
std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// A decimal with either separator; the whole line must convert.
bool to_float(const std::string& s, float& out) {
  if (s.empty()) return false;
  std::string t = s;
  std::replace(t.begin(), t.end(), ',', '.');
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it can't use, so "1.5x" fails here, as do "inf" and "nan".
  // "0,12" has become 0.12 by now.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  out = float(v);
  return true;
}

bool to_int(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The range is symmetrical, so -2147483648 is refused too.
  if (end != s.c_str() + s.size() || v < -2147483647L || v > 2147483647L) return false;
  out = int32_t(v);
  return true;
}

}  // namespace

// Reads up to field + 1 bytes from `p`, which the caller must have checked. A length byte of 200
// in a field of 50 gives 50 characters.
std::string read_short_string(const uint8_t* p, size_t field) {
  const size_t n = std::min<size_t>(p[0], field);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

TTimelist default_timelist() {
  TTimelist l{};
  for (int i = 0; i < kTimelistKeys; ++i) l[size_t(i)].ntime = float(i);
  return l;
}

bool parse_scene_script(std::string_view text, XSceneScript& out) {
  out = XSceneScript{};
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= a text that ends in '\n' yields one more, empty line, and an empty text yields a
  // single empty one.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    lines.push_back(trim(text.substr(start, nl - start)));
    start = nl + 1;
  }
  auto line = [&](size_t i) -> const std::string* { return i < lines.size() ? &lines[i] : nullptr; };
  float unused = 0;
  int32_t n = 0;
  // The first line has to be a number, but its value is not kept.
  if (!line(0) || !to_float(*line(0), unused)) return false;
  if (!line(1) || !to_int(*line(1), out.length)) return false;
  if (!line(2) || !to_int(*line(2), n) || n < 0) return false;
  for (int32_t g = 0; g < n; ++g) {
    const size_t b = 3 + size_t(g) * 4;
    if (!line(b + 3)) return false;
    XSceneMeshLine m;
    m.classword = *line(b);
    m.mesh = *line(b + 1);
    m.texture = *line(b + 2);
    if (!to_float(*line(b + 3), m.scale)) return false;
    // The min keeps a name shorter than two characters from wrapping the position below zero; such
    // a name becomes empty.
    if (m.classword != "TXViewMesh" && m.classword != "TXViewMeshDid2")
      m.mesh.erase(m.mesh.size() - std::min<size_t>(2, m.mesh.size()));
    out.meshes.push_back(std::move(m));
  }
  return true;
}

bool read_timelists(const std::vector<uint8_t>& bytes, size_t count, std::vector<TTimelist>& out) {
  // Dividing instead of multiplying keeps a huge count from overflowing. On failure `out` is left
  // as it was; bytes beyond the last list are ignored.
  if (count > bytes.size() / kTimelistSize) return false;
  out.assign(count, TTimelist{});
  for (size_t m = 0; m < count; ++m)
    for (size_t i = 0; i < size_t(kTimelistKeys); ++i) {
      // Key 2 of list 1 starts at 7200 + 144 = 7344.
      const uint8_t* p = bytes.data() + m * kTimelistSize + i * kTimerrecordSize;
      TTimerrecord& r = out[m][i];
      r.PosX = get_f(p), r.PosY = get_f(p + 4), r.PosZ = get_f(p + 8);
      r.RotX = get_f(p + 12), r.RotY = get_f(p + 16), r.RotZ = get_f(p + 20);
      r.Xto = get_f(p + 24), r.Yto = get_f(p + 28), r.Zto = get_f(p + 32);
      r.fire = get_f(p + 36), r.engi = get_f(p + 40), r.expl = get_f(p + 44);
      // Each flag is one byte followed by three of padding, so the next single sits four bytes on,
      // at 52 here and at 68 after bolLoop.
      r.bollinear = p[48] != 0;
      r.nanimS = get_f(p + 52), r.nanimE = get_f(p + 56), r.ntime = get_f(p + 60);
      r.bolLoop = p[64] != 0;
      r.nSpeed = get_f(p + 68);
    }
  return true;
}

bool read_old_timelists(const std::vector<uint8_t>& bytes, size_t count, std::vector<TTimelist>& out) {
  if (count > bytes.size() / kOldTimelistSize) return false;
  out.assign(count, TTimelist{});
  for (size_t m = 0; m < count; ++m)
    for (size_t i = 0; i < size_t(kTimelistKeys); ++i) {
      // The lists follow each other without a gap: key 2 of list 1 starts at 4000 + 80 = 4080.
      // There is no rotation, so the target comes right after the position.
      const uint8_t* p = bytes.data() + m * kOldTimelistSize + i * 40;
      TTimerrecord& r = out[m][i];
      r.PosX = get_f(p), r.PosY = get_f(p + 4), r.PosZ = get_f(p + 8);
      r.Xto = get_f(p + 12), r.Yto = get_f(p + 16), r.Zto = get_f(p + 20);
      r.fire = get_f(p + 24), r.engi = get_f(p + 28), r.expl = get_f(p + 32);
      r.ntime = get_f(p + 36);
    }
  return true;
}

bool read_sfx(const std::vector<uint8_t>& bytes, std::array<TXSfxRec, kSfxRecords>& out) {
  if (bytes.size() < kSfxRecSize * kSfxRecords) return false;
  for (size_t k = 0; k < size_t(kSfxRecords); ++k) {
    const uint8_t* p = bytes.data() + k * kSfxRecSize;
    TXSfxRec& r = out[k];
    r.time = get_f(p);
    r.speakertime = get_f(p + 4);
    // The flag stored at byte 9 is skipped, so each scene starts with its sounds unplayed.
    r.done = false;
    r.name = read_short_string(p + 10, kSfxNameField);
  }
  return true;
}

bool read_texts(const std::vector<uint8_t>& bytes, std::array<TXTextRec, kTextRecords>& out) {
  if (bytes.size() < kTextRecSize * kTextRecords) return false;
  for (size_t k = 0; k < size_t(kTextRecords); ++k) {
    const uint8_t* p = bytes.data() + k * kTextRecSize;
    TXTextRec& r = out[k];
    r.time = get_f(p), r.y = get_f(p + 4), r.spacing = get_f(p + 8), r.lead = get_f(p + 12);
    // Four singles and two padding bytes put the length byte at 18; 18 + 1 + 101 makes the 120
    // bytes.
    r.text = read_short_string(p + 18, kTextField);
  }
  return true;
}

bool read_dat(const std::vector<uint8_t>& bytes, std::array<float, 18>& points, std::array<float, 18>& bounds) {
  if (bytes.size() < kDatSize) return false;
  for (size_t i = 0; i < 18; ++i) points[i] = get_f(bytes.data() + 4 * i);
  // The bounds start at 72, behind 18 singles of four bytes.
  for (size_t i = 0; i < 18; ++i) bounds[i] = get_f(bytes.data() + 72 + 4 * i);
  return true;
}

// Appends to `out`, so calling it once per mesh builds a file of several lists. A key is 48 + 4 +
// 12 + 4 + 4 = 72 bytes.
void write_timelist(const TTimelist& list, std::vector<uint8_t>& out) {
  for (const TTimerrecord& r : list) {
    for (float f : {r.PosX, r.PosY, r.PosZ, r.RotX, r.RotY, r.RotZ, r.Xto, r.Yto, r.Zto, r.fire, r.engi, r.expl})
      put_f(out, f);
    out.push_back(r.bollinear ? 1 : 0);
    put_pad(out, 3);
    put_f(out, r.nanimS), put_f(out, r.nanimE), put_f(out, r.ntime);
    out.push_back(r.bolLoop ? 1 : 0);
    put_pad(out, 3);
    put_f(out, r.nSpeed);
  }
}

// Ten singles per key, in the order read_old_timelists expects; rotation, animation and flags are
// lost.
void write_old_timelist(const TTimelist& list, std::vector<uint8_t>& out) {
  for (const TTimerrecord& r : list)
    for (float f : {r.PosX, r.PosY, r.PosZ, r.Xto, r.Yto, r.Zto, r.fire, r.engi, r.expl, r.ntime}) put_f(out, f);
}

std::vector<uint8_t> write_sfx(const std::array<TXSfxRec, kSfxRecords>& recs) {
  std::vector<uint8_t> out;
  for (const TXSfxRec& r : recs) {
    put_f(out, r.time), put_f(out, r.speakertime);
    out.push_back(0);
    out.push_back(r.done ? 1 : 0);
    put_string(out, r.name, kSfxNameField);
    // 8 + 2 + 51 bytes are written by now, and three more fill the record to 64.
    put_pad(out, 3);
  }
  return out;
}

std::vector<uint8_t> write_texts(const std::array<TXTextRec, kTextRecords>& recs) {
  std::vector<uint8_t> out;
  for (const TXTextRec& r : recs) {
    put_f(out, r.time), put_f(out, r.y), put_f(out, r.spacing), put_f(out, r.lead);
    put_pad(out, 2);
    put_string(out, r.text, kTextField);
  }
  return out;
}

std::vector<uint8_t> write_dat(const std::array<float, 18>& points, const std::array<float, 18>& bounds) {
  std::vector<uint8_t> out;
  for (float f : points) put_f(out, f);
  for (float f : bounds) put_f(out, f);
  return out;
}
