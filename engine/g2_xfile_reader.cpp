/*
 * Parses .x files as a stream of items pulled by the caller. Open checks the 16-byte header,
 * inflates the body if needed and sets the range from m_Begin to m_End. Next then reports the
 * start of an object, its end, a reference or the end of the file, passing over values nobody
 * read, while the Read functions take values at m_Pos. Text and binary files share this interface
 * and differ in the helpers behind it. m_Depth counts the open objects, and Fail keeps the first
 * error and moves m_Pos to the end, so parsing cannot go on.
 */
#include "engine/g2_xfile_reader.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/inflate.h"

namespace {

// Tokens of the binary encoding.
enum : uint16_t {
  // Tokens without a constant here are accepted by number range in SkipBinTokenPayload.
  kTokName = 1,
  kTokString = 2,
  kTokInteger = 3,
  kTokGuid = 5,
  kTokIntegerList = 6,
  kTokFloatList = 7,
  kTokOBrace = 10,
  kTokCBrace = 11,
  kTokComma = 19,
  kTokSemicolon = 20,
  kTokTemplate = 31,
};

// A zero byte counts as white space, so zero padding in a text file is passed over.
bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAlpha(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNumberStart(uint8_t c) { return IsDigit(c) || c == '-' || c == '+' || c == '.'; }
// Exporters put '-', '.' and more into frame names; a name ends at white space or at a
// character with a meaning of its own.
bool IsNameChar(uint8_t c) {
  if (IsSpace(c)) return false;
  switch (c) {
    case '{': case '}': case ';': case ',': case '<': case '>': case '"': case '\'':
    case '(': case ')': case '[': case ']': case '#':
      return false;
    default:
      return true;
  }
}
bool IsNameStart(uint8_t c) { return IsNameChar(c) && !IsNumberStart(c); }

const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Scale10(double v, int e) {
  // Powers of ten up to 1e22 are exact in a double, so the result is rounded once. Negative
  // exponents divide because 0.1 and its like are not exact: 15 with exponent -1 is 15 / 10 = 1.5.
  if (e >= 0 && e <= 22) return v * kPow10[e];
  if (e < 0 && e >= -22) return v / kPow10[-e];
  return v * std::pow(10.0, e);
}

const uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// How many of the eight bytes of `v` (first character in the low byte) are digits before
// the first one that is not.
int LeadingDigits(uint64_t v) {
  const uint64_t high = 0x8080808080808080ull;
  uint64_t x = v & 0x7F7F7F7F7F7F7F7Full;  // no carries between bytes below
  // Flags the high bit of each byte that is not a digit. Adding 0x46 carries bytes above '9' into
  // that bit, and subtracting 0x30 clears it for bytes below '0', which the inversion turns into a
  // flag. The lowest flag gives the count: in "12.50000" the '.' is byte 2, its flag is bit 23,
  // and 23 / 8 = 2.
  uint64_t notDigit = (v & high) | ((x + 0x4646464646464646ull) & high) |
                      (~((x | high) - 0x3030303030303030ull) & high);
  return notDigit ? __builtin_ctzll(notDigit) / 8 : 8;
}

// Eight digit values 0..9, first digit in the low byte, to their number.
uint64_t EightDigits(uint64_t val) {
  // Joins neighbouring digits into pairs; no byte exceeds 99, so nothing carries over. The
  // multiplications then weigh the four pairs and add them up in the upper 32 bits: 12, 34, 56 and
  // 78 become 12000000 + 340000 + 5600 + 78 = 12345678.
  val = val * 10 + (val >> 8);
  return (((val & 0x000000FF000000FFull) * 0x000F424000000064ull) +
          (((val >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >> 32;
}

// Built from single bytes, so the address needs no alignment and the host's byte order does not
// matter.
uint32_t LoadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Returns false so that callers can fail and return in one statement. Later calls keep the first
// reason, which is the one nearest the cause.
bool TG2XFileReader::Fail(const std::string& reason) {
  if (m_Error.empty()) {
    m_Error = reason;
    if (m_Begin && m_Pos >= m_Begin && m_Pos <= m_End) {
      // m_Begin lies just past the header, so its 16 bytes are added to give an offset from the
      // start of the file.
      m_Error += " at byte " + std::to_string(size_t(m_Pos - m_Begin) + 16);
      if (m_Compressed) m_Error += " of the inflated file";
    }
  }
  m_Pos = m_End;
  return false;
}

bool TG2XFileReader::Open(const uint8_t* data, size_t size) {
  m_Error.clear();
  // While these are null, Fail adds no byte position to errors found in the header or the
  // compressed blocks.
  m_Begin = m_Pos = m_End = nullptr;
  m_Depth = 0;
  m_List = TList::None;
  if (!data || size < 16) return Fail("not an .x file (shorter than its header)");
  char magic[4];
  for (int i = 0; i < 4; ++i) magic[i] = char(std::toupper(data[i]));
  if (std::memcmp(magic, "XOF ", 4) != 0) return Fail("not an .x file (no \"xof \" header)");
  // Any 03xx version passes, for instance "0302" or "0303".
  if (!(data[4] == '0' && data[5] == '3' && IsDigit(data[6]) && IsDigit(data[7])))
    return Fail("unsupported .x version \"" + std::string(reinterpret_cast<const char*>(data + 4), 4) + "\"");
  std::string format(reinterpret_cast<const char*>(data + 8), 4);
  std::string floats(reinterpret_cast<const char*>(data + 12), 4);
  if (floats == "0032")
    m_FloatSize = 4;
  else if (floats == "0064")
    m_FloatSize = 8;
  else
    return Fail("unsupported float size \"" + floats + "\"");
  if (format == "txt ") {
    m_Binary = m_Compressed = false;
  } else if (format == "bin ") {
    m_Binary = true;
    m_Compressed = false;
  } else if (format == "tzip" || format == "bzip") {
    m_Binary = format == "bzip";
    m_Compressed = true;
  } else {
    return Fail("unknown .x encoding \"" + format + "\"");
  }
  if (!m_Compressed) {
    // The reader works directly on the caller's bytes here, so they must stay valid while it and
    // the names it hands out are in use.
    m_Begin = m_Pos = data + 16;
    m_End = data + size;
    return true;
  }

  // MSZIP: the whole file's inflated size (header included), then blocks of
  // [inflated size:16][stored size:16]["CK"][deflate data], each primed with the output
  // before it. Sizes are checked against the blocks really present before allocating.
  const uint8_t* p = data + 16;
  const uint8_t* end = data + size;
  if (end - p < 4) return Fail("compressed file truncated in its size field");
  uint32_t total = LoadU32(p);
  p += 4;
  if (total < 16) return Fail("compressed file declares an impossible size");
  size_t body = total - 16;
  size_t blocks = 0, capacity = 0;
  // First pass: it walks the block headers without inflating and adds up the declared sizes. The
  // second loop reads the same headers unchecked and relies on this one having passed.
  for (const uint8_t* q = p; q < end;) {
    if (end - q < 6) return Fail("compressed file truncated in a block header");
    uint16_t inflated = LoadU16(q), stored = LoadU16(q + 2);
    // The stored size includes the two signature bytes, so it cannot be below 2. A stored size of
    // 102 means 100 bytes of deflate data and a block of 106 bytes in all.
    if (stored < 2 || size_t(end - q - 4) < stored) return Fail("compressed block runs past the end of the file");
    if (q[4] != 'C' || q[5] != 'K') return Fail("compressed block without its \"CK\" signature");
    if (inflated > 32768) return Fail("compressed block larger than 32 KiB");
    capacity += inflated;
    ++blocks;
    q += 4 + stored;
  }
  if (blocks == 0) return Fail("compressed file without blocks");
  if (body != capacity) return Fail("compressed file size does not match its blocks");
  if (body > kMaxInflated) return Fail("compressed file too large");
  // Allocated once at full size, so the output does not move while later blocks refer back to
  // earlier ones.
  m_Inflated.assign(body, 0);
  size_t written = 0;
  while (p < end) {
    uint16_t inflated = LoadU16(p), stored = LoadU16(p + 2);
    // Deflate can refer back at most 32 KiB, so that much earlier output is enough; the first
    // block has none.
    size_t history = written < 32768 ? written : 32768;
    size_t produced = 0;
    std::string why;
    if (!platform::InflateRaw(p + 6, stored - 2u, m_Inflated.data() + written - history, history,
                              m_Inflated.data() + written, inflated, &produced, &why))
      return Fail("compressed block " + std::to_string(written / 32768) + ": " + why);
    // A short block would leave a gap of zeros and shift the data that follows.
    if (produced != inflated) return Fail("compressed block shorter than declared");
    written += produced;
    p += 4 + stored;
  }
  m_Begin = m_Pos = m_Inflated.data();
  m_End = m_Begin + m_Inflated.size();
  return true;
}

bool TG2XFileReader::CheckCount(uint32_t count, uint32_t scalarsPerItem, const char* what) {
  if (Failed()) return false;
  // Takes one byte as the least a scalar can occupy. For example, 1000 items of 3 scalars need
  // 3000 bytes and fail with 2000 left. It is a rough upper limit on counts taken from the file,
  // not proof that the values are there. The 64-bit product of two 32-bit numbers cannot overflow.
  uint64_t need = uint64_t(count) * (scalarsPerItem ? scalarsPerItem : 1);
  // A binary list may be open already; its values are still ahead of m_Pos.
  if (need > BytesLeft() + (m_List != TList::None ? uint64_t(m_ListLeft) : 0) + 1)
    return Fail(std::string("count of ") + what + " (" + std::to_string(count) + ") exceeds the data left");
  return true;
}

// ---------------------------------------------------------------- text

void TG2XFileReader::SkipSpace() {
  // A comment is skipped up to its line break, which the next pass takes as white space.
  while (m_Pos < m_End) {
    uint8_t c = *m_Pos;
    if (IsSpace(c)) {
      ++m_Pos;
    } else if (c == '#' || (c == '/' && m_Pos + 1 < m_End && m_Pos[1] == '/')) {
      while (m_Pos < m_End && *m_Pos != '\n') ++m_Pos;
    } else {
      break;
    }
  }
}

// Accepts any run of commas and semicolons, so the exact punctuation between values, such as ";;"
// or ";,", is not checked.
void TG2XFileReader::SkipSpaceAndSeparators() {
  for (;;) {
    SkipSpace();
    if (m_Pos < m_End && (*m_Pos == ',' || *m_Pos == ';'))
      ++m_Pos;
    else
      return;
  }
}

bool TG2XFileReader::ParseNumber(double& value) {
  // Parsing moves a local pointer and stores it in m_Pos on success, so an error is reported at
  // the start of the number.
  const uint8_t* p = m_Pos;
  bool neg = false;
  if (p < m_End && (*p == '-' || *p == '+')) neg = *p++ == '-';
  // Up to 19 digits go into the mantissa (leading zeros included); past that, integer
  // digits only scale it and fraction digits are dropped.
  uint64_t mant = 0;
  int digits = 0, exp10 = 0;
  bool any = false;
  // Runs once for the digits before the point and once for those after it, sharing mantissa, digit
  // count and exponent. "12.5" gives mantissa 125 and exponent -1.
  auto run = [&](bool fraction) {
    for (;;) {
      // Eight characters at a time: most numbers are "%f" output with six decimals.
      if (m_End - p >= 8 && digits <= 11) {
        // At most 11 digits have been read here, so eight more make 19 at most, and the largest
        // 19-digit number still fits in 64 bits.
        uint64_t v;
        std::memcpy(&v, p, 8);
        int n = LeadingDigits(v);
        if (n == 0) return;
        // With fewer than eight digits, the shift pushes out the bytes after them and puts zeros
        // in front, which act as leading zeros: "12.50000" is read as 00000012. Borrows from the
        // subtraction only move up into bytes that are pushed out.
        mant = mant * kPow10Int[n] + EightDigits(n < 8 ? (v - 0x3030303030303030ull) << (8 * (8 - n))
                                                       : v - 0x3030303030303030ull);
        digits += n;
        if (fraction) exp10 -= n;
        any = true;
        p += n;
        if (n < 8) return;
        continue;
      }
      if (p >= m_End || !IsDigit(*p)) return;
      if (digits < 19) {
        mant = mant * 10 + uint64_t(*p - '0');
        ++digits;
        if (fraction) --exp10;
      } else if (!fraction) {
        // A twentieth integer digit is dropped from the mantissa, and the exponent makes up for
        // its place.
        ++exp10;
      }
      any = true;
      ++p;
    }
  };
  run(false);
  if (p < m_End && *p == '.') {
    ++p;
    run(true);
  }
  // Catches a lone sign or point, which passes IsNumberStart but holds no digit.
  if (!any) return Fail("expected a number");
  if (p < m_End && (*p == 'e' || *p == 'E')) {
    // A second pointer looks ahead, so an 'e' without digits after it is not consumed as an
    // exponent.
    const uint8_t* q = p + 1;
    bool eneg = false;
    if (q < m_End && (*q == '-' || *q == '+')) eneg = *q++ == '-';
    if (q < m_End && IsDigit(*q)) {
      int e = 0;
      while (q < m_End && IsDigit(*q)) {
        // Stops growing after five digits, so a long exponent cannot overflow the int.
        if (e < 10000) e = e * 10 + (*q - '0');
        ++q;
      }
      // Adds to the exponent left by the fraction: "1.5e3" has mantissa 15 and -1 + 3 = 2, which
      // makes 1500.
      exp10 += eneg ? -e : e;
      p = q;
    }
  }
  // Some exporters print infinities and NaNs as "1.#INF00" or "-1.#IND00": read as zero
  // so they cannot poison bounding boxes and animation blends.
  if (p < m_End && *p == '#') {
    while (p < m_End && (*p == '#' || IsAlpha(*p) || IsDigit(*p))) ++p;
    m_Pos = p;
    value = 0;
    return true;
  }
  m_Pos = p;
  if (exp10 < -400) exp10 = -400;
  if (exp10 > 400) exp10 = 400;
  value = Scale10(double(mant), exp10);
  if (neg) value = -value;
  return true;
}

std::string_view TG2XFileReader::ReadTextName() {
  // The result is a view into the file's bytes, not a copy. The first character is not tested
  // here, so an object's own name may begin with a digit or '-'; callers that need a template name
  // check IsNameStart first.
  const uint8_t* start = m_Pos;
  while (m_Pos < m_End && IsNameChar(*m_Pos)) ++m_Pos;
  return {reinterpret_cast<const char*>(start), size_t(m_Pos - start)};
}

bool TG2XFileReader::SkipTextString() {
  // m_Pos must be on the opening quote. The string runs to the next quote, with no escape
  // sequences.
  ++m_Pos;  // the opening quote
  while (m_Pos < m_End && *m_Pos != '"') ++m_Pos;
  if (m_Pos >= m_End) return Fail("unterminated string");
  ++m_Pos;
  return true;
}

bool TG2XFileReader::SkipTextBlock() {
  // Starts just after an opening brace and ends just after the matching one. Strings and comments
  // are stepped over whole, so braces inside them do not count.
  int depth = 1;
  while (m_Pos < m_End) {
    uint8_t c = *m_Pos;
    if (c == '"') {
      if (!SkipTextString()) return false;
      continue;
    }
    if (c == '#' || (c == '/' && m_Pos + 1 < m_End && m_Pos[1] == '/')) {
      SkipSpace();
      continue;
    }
    ++m_Pos;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return true;
    }
  }
  return Fail("unexpected end of file inside a block");
}

TG2XFileReader::TItem TG2XFileReader::NextText(std::string_view& templateName, std::string_view& name) {
  for (;;) {
    SkipSpace();
    if (m_Pos >= m_End) {
      // The end of the data is a normal end only when no object is open.
      if (m_Depth == 0) return TItem::Eof;
      Fail("unexpected end of file");
      return TItem::Error;
    }
    uint8_t c = *m_Pos;
    if (c == ';' || c == ',') {
      ++m_Pos;
    } else if (c == '"') {
      if (!SkipTextString()) return TItem::Error;
    } else if (IsNumberStart(c)) {
      // Unread numbers are passed over by their characters, without parsing. Letters and '#'
      // belong to the run, since in "1.#INF00" the '#' would otherwise start a comment.
      ++m_Pos;
      while (m_Pos < m_End && (IsDigit(*m_Pos) || IsAlpha(*m_Pos) || *m_Pos == '.' || *m_Pos == '+' ||
                               *m_Pos == '-' || *m_Pos == '#'))
        ++m_Pos;
    } else if (c == '}') {
      if (m_Depth == 0) {
        Fail("unbalanced '}'");
        return TItem::Error;
      }
      ++m_Pos;
      --m_Depth;
      return TItem::End;
    } else if (c == '{') {
      // A brace without a template name before it is a reference such as "{ Name }". It is
      // consumed up to its closing brace, so m_Depth stays the same and no End follows; a class id
      // in angle brackets is dropped.
      ++m_Pos;
      SkipSpace();
      name = {};
      if (m_Pos < m_End && IsNameChar(*m_Pos)) name = ReadTextName();
      SkipSpace();
      if (m_Pos < m_End && *m_Pos == '<') {
        while (m_Pos < m_End && *m_Pos != '>') ++m_Pos;
        if (m_Pos < m_End) ++m_Pos;
        SkipSpace();
      }
      if (m_Pos >= m_End || *m_Pos != '}') {
        Fail("malformed reference");
        return TItem::Error;
      }
      ++m_Pos;
      return TItem::Reference;
    } else if (IsNameStart(c)) {
      templateName = ReadTextName();
      SkipSpace();
      if (templateName == "template") {
        if (m_Pos < m_End && IsNameChar(*m_Pos)) ReadTextName();
        SkipSpace();
        if (m_Pos >= m_End || *m_Pos != '{') {
          Fail("malformed template declaration");
          return TItem::Error;
        }
        ++m_Pos;
        // Template declarations are skipped, not interpreted, so the caller has to know the layout
        // of the objects it reads.
        if (!SkipTextBlock()) return TItem::Error;
        continue;
      }
      name = {};
      if (m_Pos < m_End && IsNameChar(*m_Pos)) {
        name = ReadTextName();
        SkipSpace();
      } else if (m_Pos < m_End && *m_Pos == '"') {
        // Some exporters quote object names.
        const uint8_t* start = m_Pos + 1;
        if (!SkipTextString()) return TItem::Error;
        // SkipTextString has already passed the closing quote, hence the 1 taken off the length.
        name = {reinterpret_cast<const char*>(start), size_t(m_Pos - start - 1)};
        SkipSpace();
      }
      if (m_Pos < m_End && *m_Pos == '<') {
        while (m_Pos < m_End && *m_Pos != '>') ++m_Pos;
        if (m_Pos < m_End) ++m_Pos;
        SkipSpace();
      }
      if (m_Pos >= m_End || *m_Pos != '{') {
        Fail("expected '{' after \"" + std::string(templateName) + "\"");
        return TItem::Error;
      }
      ++m_Pos;
      // The object stays open until Next returns its End or the caller uses SkipObject. The limit
      // bounds nesting taken from the file.
      if (++m_Depth > kMaxDepth) {
        Fail("objects nested too deeply");
        return TItem::Error;
      }
      return TItem::Object;
    } else {
      Fail("unexpected character");
      return TItem::Error;
    }
  }
}

// ---------------------------------------------------------------- binary

bool TG2XFileReader::ReadU16(uint16_t& v) {
  if (m_End - m_Pos < 2) return Fail("unexpected end of file");
  v = LoadU16(m_Pos);
  m_Pos += 2;
  return true;
}

bool TG2XFileReader::ReadU32(uint32_t& v) {
  if (m_End - m_Pos < 4) return Fail("unexpected end of file");
  v = LoadU32(m_Pos);
  m_Pos += 4;
  return true;
}

bool TG2XFileReader::PeekToken(uint16_t& token) const {
  // Running out of bytes is no error here: the caller looks for an optional token, and the next
  // real read reports the end.
  if (m_End - m_Pos < 2) return false;
  token = LoadU16(m_Pos);
  return true;
}

// Objects and references both may carry a name and a class id before their brace.
bool TG2XFileReader::ReadBinOptionalNameAndGuid(std::string_view& name) {
  name = {};
  uint16_t p = 0;
  if (PeekToken(p) && p == kTokName) {
    m_Pos += 2;
    if (!ReadBinName(name)) return false;
  }
  if (PeekToken(p) && p == kTokGuid) {
    // The class id is stepped over and not returned.
    m_Pos += 2;
    if (!SkipBinTokenPayload(kTokGuid)) return false;
  }
  return true;
}

bool TG2XFileReader::ReadBinName(std::string_view& name) {
  // The name token itself has already been read. What follows is a 32-bit length and that many
  // characters without a terminator, the same layout as a string, so ReadString uses this as well.
  uint32_t n = 0;
  if (!ReadU32(n)) return false;
  if (n > BytesLeft()) return Fail("name runs past the end of the file");
  name = {reinterpret_cast<const char*>(m_Pos), n};
  m_Pos += n;
  return true;
}

bool TG2XFileReader::SkipBinTokenPayload(uint16_t token) {
  uint32_t n = 0;
  switch (token) {
    case kTokName:
    case kTokString:
      if (!ReadU32(n)) return false;
      if (n > BytesLeft()) return Fail("string runs past the end of the file");
      m_Pos += n;
      return true;
    case kTokInteger:
      if (BytesLeft() < 4) return Fail("unexpected end of file");
      m_Pos += 4;
      return true;
    case kTokGuid:
      if (BytesLeft() < 16) return Fail("unexpected end of file");
      m_Pos += 16;
      return true;
    case kTokIntegerList:
    case kTokFloatList: {
      if (!ReadU32(n)) return false;
      // Computed in 64 bits, because in 32 bits 0x40000000 items of 4 bytes would wrap to 0 and
      // pass the check.
      uint64_t bytes = uint64_t(n) * (token == kTokIntegerList ? 4 : m_FloatSize);
      if (bytes > BytesLeft()) return Fail("list runs past the end of the file");
      m_Pos += bytes;
      return true;
    }
    default:
      // Punctuation and the keywords of template declarations carry nothing.
      if ((token >= 10 && token <= 20) || token == kTokTemplate || (token >= 40 && token <= 53)) return true;
      // The payload size of an unknown token is unknown too, so there is no way to find the next
      // one.
      return Fail("unknown binary token " + std::to_string(token));
  }
}

bool TG2XFileReader::SkipBinBlock() {
  int depth = 1;
  while (m_Pos < m_End) {
    uint16_t t = 0;
    // Skipping payloads whole keeps data bytes that happen to look like a brace token out of the
    // depth count.
    if (!ReadU16(t) || !SkipBinTokenPayload(t)) return false;
    if (t == kTokOBrace) {
      ++depth;
    } else if (t == kTokCBrace) {
      if (--depth == 0) return true;
    }
  }
  return Fail("unexpected end of file inside a block");
}

TG2XFileReader::TItem TG2XFileReader::NextBinary(std::string_view& templateName, std::string_view& name) {
  // The caller may ask for the next item with part of a list unread; those raw values must be
  // passed before tokens can be read again.
  if (m_List != TList::None) {
    // The bytes were checked when the list was opened.
    m_Pos += size_t(m_ListLeft) * (m_List == TList::Ints ? 4 : m_FloatSize);
    m_List = TList::None;
    m_ListLeft = 0;
  }
  for (;;) {
    if (m_Pos >= m_End) {
      if (m_Depth == 0) return TItem::Eof;
      Fail("unexpected end of file");
      return TItem::Error;
    }
    uint16_t t = 0;
    if (!ReadU16(t)) return TItem::Error;
    if (t == kTokCBrace) {
      if (m_Depth == 0) {
        Fail("unbalanced '}'");
        return TItem::Error;
      }
      --m_Depth;
      return TItem::End;
    }
    // Object braces are consumed together with their name below, so a bare opening brace here
    // begins a reference. Its closing brace is taken too, and m_Depth is untouched.
    if (t == kTokOBrace) {
      if (!ReadBinOptionalNameAndGuid(name)) return TItem::Error;
      uint16_t p = 0;
      if (!ReadU16(p) || p != kTokCBrace) {
        Fail("malformed reference");
        return TItem::Error;
      }
      return TItem::Reference;
    }
    if (t == kTokTemplate) {
      // "template" NAME "{" ... "}"
      uint16_t p = 0;
      while (ReadU16(p) && p != kTokOBrace)
        if (!SkipBinTokenPayload(p)) return TItem::Error;
      // The loop above ends at the brace or at a failed read, and Failed tells the two apart.
      if (Failed() || !SkipBinBlock()) return TItem::Error;
      continue;
    }
    // A name token in this position is the template name of a new object, followed by an optional
    // object name and class id and then the brace.
    if (t == kTokName) {
      if (!ReadBinName(templateName)) return TItem::Error;
      if (!ReadBinOptionalNameAndGuid(name)) return TItem::Error;
      uint16_t p = 0;
      if (!ReadU16(p) || p != kTokOBrace) {
        Fail("expected '{' after \"" + std::string(templateName) + "\"");
        return TItem::Error;
      }
      if (++m_Depth > kMaxDepth) {
        Fail("objects nested too deeply");
        return TItem::Error;
      }
      return TItem::Object;
    }
    // Numbers, strings and separators the caller did not read are stepped over.
    if (!SkipBinTokenPayload(t)) return TItem::Error;
  }
}

bool TG2XFileReader::BinListValue(double& value) {
  for (;;) {
    // Values come one at a time from an open list, which may span several Read calls. Its bytes
    // were checked on opening, so they are loaded without a further test.
    if (m_List != TList::None && m_ListLeft > 0) {
      if (m_List == TList::Ints) {
        // Integers are taken as unsigned, and a double holds any 32-bit value exactly.
        value = LoadU32(m_Pos);
        m_Pos += 4;
      } else if (m_FloatSize == 4) {
        uint32_t bits = LoadU32(m_Pos);
        float f;
        std::memcpy(&f, &bits, 4);
        value = f;
        m_Pos += 4;
      } else {
        double d;
        std::memcpy(&d, m_Pos, 8);
        value = d;
        m_Pos += 8;
      }
      // Closing the list with its last value lets ReadString and the next token read start
      // cleanly.
      if (--m_ListLeft == 0) m_List = TList::None;
      return true;
    }
    // Also closes a list declared with zero items, after which the search goes on with the next
    // token.
    m_List = TList::None;
    uint16_t t = 0;
    if (!ReadU16(t)) return false;
    if (t == kTokComma || t == kTokSemicolon) continue;
    if (t == kTokInteger) {
      uint32_t v;
      if (!ReadU32(v)) return false;
      value = v;
      return true;
    }
    if (t == kTokIntegerList || t == kTokFloatList) {
      uint32_t n = 0;
      if (!ReadU32(n)) return false;
      uint64_t bytes = uint64_t(n) * (t == kTokIntegerList ? 4 : m_FloatSize);
      if (bytes > BytesLeft()) return Fail("list runs past the end of the file");
      m_List = t == kTokIntegerList ? TList::Ints : TList::Floats;
      m_ListLeft = n;
      continue;
    }
    // Steps back over the token so that the error position points at it.
    m_Pos -= 2;
    return Fail("expected a number");
  }
}

// ---------------------------------------------------------------- common

TG2XFileReader::TItem TG2XFileReader::Next(std::string_view& templateName, std::string_view& name) {
  if (Failed()) return TItem::Error;
  return m_Binary ? NextBinary(templateName, name) : NextText(templateName, name);
}

TG2XFileReader::TItem TG2XFileReader::Next(std::string& templateName, std::string& name) {
  // The views start as the strings' present contents, so an output the other overload leaves alone
  // keeps its value, such as templateName for a reference. The copies do not depend on the file's
  // bytes.
  std::string_view t = templateName, n = name;
  TItem item = Next(t, n);
  templateName.assign(t);
  name.assign(n);
  return item;
}

// Call it while the object last opened is the innermost one; values already read from it do not
// matter, as skipping goes on from m_Pos to its closing brace.
bool TG2XFileReader::SkipObject() {
  if (Failed()) return false;
  if (m_Binary) {
    // Step over what is left of an open list first: its values are not tokens.
    m_Pos += size_t(m_ListLeft) * (m_List == TList::Ints ? 4 : m_FloatSize);
    m_List = TList::None;
    m_ListLeft = 0;
    if (!SkipBinBlock()) return false;
  } else {
    if (!SkipTextBlock()) return false;
  }
  // The closing brace was consumed here, so Next will not report an End for this object and the
  // depth has to drop now.
  --m_Depth;
  return true;
}

// Both number kinds come off the file the same way; only their range checks differ.
bool TG2XFileReader::ReadNumber(double& value) {
  if (Failed()) return false;
  if (m_Binary) return BinListValue(value);
  SkipSpaceAndSeparators();
  if (m_Pos >= m_End || !IsNumberStart(*m_Pos)) return Fail("expected a number");
  return ParseNumber(value);
}

bool TG2XFileReader::ReadDword(uint32_t& value) {
  double v;
  if (!ReadNumber(v)) return false;
  // Written as a negated range so that a NaN, for which both comparisons are false, fails as well.
  // A fraction is cut off: 2.7 becomes 2.
  if (!(v >= 0 && v <= 4294967295.0)) return Fail("integer out of range");
  value = uint32_t(v);
  return true;
}

bool TG2XFileReader::ReadFloat(float& value) {
  double v;
  if (!ReadNumber(v)) return false;
  // Out-of-range doubles and binary NaNs would poison every blend and box downstream.
  if (!std::isfinite(v) || std::fabs(v) > 3.0e38) v = 0;
  // The limit above lies below the largest float, about 3.4e38, so this conversion cannot
  // overflow. A replaced value still counts as a successful read.
  value = float(v);
  return true;
}

bool TG2XFileReader::ReadVec(float* out, int count) {
  // Stops at the first failure; elements before it have already been written.
  for (int i = 0; i < count; ++i)
    if (!ReadFloat(out[i])) return false;
  return true;
}

bool TG2XFileReader::ReadString(std::string& value) {
  if (Failed()) return false;
  if (m_Binary) {
    // An open list means that numbers come next, and its raw bytes must not be read as tokens.
    if (m_List != TList::None) return Fail("expected a string");
    for (;;) {
      uint16_t t = 0;
      if (!ReadU16(t)) return false;
      if (t == kTokComma || t == kTokSemicolon) continue;
      // A name token is accepted in place of a string, as the text branch accepts an unquoted
      // word.
      if (t == kTokString || t == kTokName) {
        std::string_view v;
        if (!ReadBinName(v)) return false;
        value.assign(v);
        return true;
      }
      m_Pos -= 2;
      return Fail("expected a string");
    }
  }
  SkipSpaceAndSeparators();
  if (m_Pos < m_End && *m_Pos == '"') {
    // Moves past the opening quote first, so the value holds the text without its quotes, and an
    // empty string is valid.
    const uint8_t* start = ++m_Pos;
    while (m_Pos < m_End && *m_Pos != '"') ++m_Pos;
    if (m_Pos >= m_End) return Fail("unterminated string");
    value.assign(reinterpret_cast<const char*>(start), size_t(m_Pos - start));
    ++m_Pos;
    return true;
  }
  // An unquoted word ends at white space or at a character such as ';' that a name cannot contain.
  if (m_Pos < m_End && IsNameChar(*m_Pos)) {
    value.assign(ReadTextName());
    return true;
  }
  return Fail("expected a string");
}
