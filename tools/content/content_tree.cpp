/*
 * Writes generated files below one root folder, at most once per name and only when their bytes
 * differ from what is on disk. Text, pictures and scenes are first turned into bytes and all pass
 * through WriteBytes, which claims the name, compares and writes under one lock. Failures are
 * collected as messages and also returned as false, so a caller may ignore the result and look at
 * the error list at the end.
 */
#include "tools/content/content_tree.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/file_system.h"

namespace content {

namespace fs = std::filesystem;

ContentTree::ContentTree(std::string rootDir) : m_Root(std::move(rootDir)) {
  if (!m_Root.empty() && m_Root.back() != '/') m_Root += '/';
}

// Only the separators change; the case of the name is kept on disk.
std::string ContentTree::NativePath(std::string_view gamePath) const {
  std::string p(gamePath);
  for (char& c : p)
    if (c == '\\') c = '/';
  return m_Root + p;
}

bool ContentTree::MakeDir(std::string_view gamePath) {
  std::error_code ec;
  fs::create_directories(NativePath(gamePath), ec);
  std::lock_guard<std::mutex> lock(m_Lock);
  if (ec) m_Errors.push_back("cannot create folder " + std::string(gamePath) + ": " + ec.message());
  return !ec;
}

// Folds the name just as WriteBytes does, to lower case with backslashes; the two must stay alike
// or lookups would miss.
bool ContentTree::Has(std::string_view gamePath) const {
  std::string folded(gamePath);
  for (char& c : folded) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Names.count(folded) != 0;
}

bool ContentTree::WriteBytes(std::string_view gamePath, const std::vector<uint8_t>& bytes) {
  std::string folded(gamePath);
  for (char& c : folded) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> lock(m_Lock);
  // The name is claimed before anything is written and stays claimed if the write fails, so a
  // second attempt counts as a duplicate.
  auto [it, fresh] = m_Names.emplace(folded, std::string(gamePath));
  if (!fresh) {
    m_Errors.push_back("written twice: " + std::string(gamePath) + " (first as " + it->second + ")");
    return false;
  }
  std::string native = NativePath(gamePath);
  {
    std::ifstream in(native, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  std::error_code ec;
  // The error code is not looked at here: without the folder the write below fails and is
  // reported.
  fs::create_directories(fs::path(native).parent_path(), ec);
  if (!platform::WriteFileAtomicNative(native, bytes.data(), bytes.size())) {
    m_Errors.push_back("cannot write " + native);
    return false;
  }
  ++m_Changed;
  return true;
}

bool ContentTree::WriteText(std::string_view gamePath, std::string_view text) {
  return WriteBytes(gamePath, std::vector<uint8_t>(text.begin(), text.end()));
}

bool ContentTree::WritePNG(std::string_view gamePath, const platform::ImageRGBA& img) {
  std::vector<uint8_t> bytes;
  if (!platform::EncodePNG(img, bytes)) {
    // The lock is held only inside this block; WriteBytes takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Errors.push_back("cannot encode " + std::string(gamePath));
    return false;
  }
  return WriteBytes(gamePath, bytes);
}

bool ContentTree::WriteX(std::string_view gamePath, const XScene& scene) {
  return WriteText(gamePath, WriteXText(scene));
}

// Cuts at the last dot, and a name without one just gains the ending: "stein1" gives "stein1.png".
std::string AsPng(std::string_view name) {
  std::string s(name);
  size_t dot = s.rfind('.');
  if (dot != std::string::npos) s.resize(dot);
  return s + ".png";
}

}  // namespace content
