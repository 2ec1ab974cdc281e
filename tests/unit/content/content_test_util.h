#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Where the build wrote the data tree, and small helpers to look at it.
namespace content_test {

inline std::filesystem::path BinDir() { return std::filesystem::path(PELMORA_BIN_DIR); }

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string ReadString(const std::filesystem::path& p) {
  auto b = ReadBytes(p);
  return std::string(b.begin(), b.end());
}

// Files under `dir` (recursively) whose extension matches, sorted.
inline std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& dir, const std::string& ext) {
  std::vector<std::filesystem::path> out;
  if (!std::filesystem::exists(dir)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace content_test
