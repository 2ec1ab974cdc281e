#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A cursor over the objects of a DirectX ".x" file, in any of its encodings: text ("txt "),
// binary tokens ("bin "), and both MSZIP-compressed ("tzip", "bzip"), with 32- or 64-bit
// floats. It knows the file's grammar, not its templates: the caller walks the object tree
// with Next() and pulls the data members it knows with ReadDword/ReadFloat/ReadString, in
// the order the template declares them. Whatever the caller does not read is skipped.
//
// Nothing here trusts the file: every read is bounds-checked, every count a caller is about
// to allocate for can be checked against the bytes left (CheckCount), nesting is limited,
// and the first problem stops the reader with a reason in Error().
class TG2XFileReader {
public:
  enum class TItem : uint8_t {
    Object,     // a child object; its '{' is consumed, the caller reads it or calls SkipObject
    Reference,  // "{ Name }": a reference to an object declared elsewhere
    End,        // the '}' closing the current object, consumed
    Eof,        // end of the file at top level
    Error,
  };

  static constexpr int kMaxDepth = 64;
  // The most a compressed file may inflate to; no mesh of ours comes near it.
  static constexpr size_t kMaxInflated = 256u << 20;

  // Checks the 16-byte header and prepares the body, inflating compressed files.
  // `data` must outlive the reader (uncompressed bodies are read in place).
  bool Open(const uint8_t* data, size_t size);

  bool Binary() const { return m_Binary; }
  bool Compressed() const { return m_Compressed; }
  int FloatBits() const { return m_FloatSize * 8; }
  bool Failed() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }

  // Skips the data left in the current object and returns the next item inside it.
  // Template declarations are skipped on the way. The names are views into the file's
  // bytes (valid as long as the reader), so walking a file makes no string per token.
  TItem Next(std::string_view& templateName, std::string_view& name);
  TItem Next(std::string& templateName, std::string& name);
  // Skips the rest of the current object including its closing '}'.
  bool SkipObject();

  bool ReadDword(uint32_t& value);
  bool ReadFloat(float& value);
  bool ReadString(std::string& value);
  bool ReadVec(float* out, int count);

  // True when `count` items of `scalarsPerItem` values each can still be in the file (every
  // value takes at least one byte in either encoding); otherwise the reader fails.
  bool CheckCount(uint32_t count, uint32_t scalarsPerItem, const char* what);

  size_t BytesLeft() const { return size_t(m_End - m_Pos); }
  int Depth() const { return m_Depth; }
  // Stops the reader; the first reason given is kept. Always returns false.
  bool Fail(const std::string& reason);

private:
  enum class TList : uint8_t { None, Ints, Floats };

  // text
  void SkipSpace();  // white space and comments
  void SkipSpaceAndSeparators();
  bool ParseNumber(double& value);
  std::string_view ReadTextName();
  bool SkipTextString();
  TItem NextText(std::string_view& templateName, std::string_view& name);
  bool SkipTextBlock();  // from after a '{' to its matching '}'

  // binary
  bool ReadU16(uint16_t& v);
  bool ReadU32(uint32_t& v);
  bool PeekToken(uint16_t& token) const;
  bool ReadBinName(std::string_view& name);
  bool ReadBinOptionalNameAndGuid(std::string_view& name);
  bool SkipBinTokenPayload(uint16_t token);
  TItem NextBinary(std::string_view& templateName, std::string_view& name);
  bool SkipBinBlock();
  bool BinListValue(double& value);
  bool ReadNumber(double& value);  // a text or binary number, before any range check

  std::vector<uint8_t> m_Inflated;
  const uint8_t* m_Begin = nullptr;
  const uint8_t* m_Pos = nullptr;
  const uint8_t* m_End = nullptr;
  bool m_Binary = false;
  bool m_Compressed = false;
  int m_FloatSize = 4;
  int m_Depth = 0;
  TList m_List = TList::None;
  uint32_t m_ListLeft = 0;
  std::string m_Error;
};
