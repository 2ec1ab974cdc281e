#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image_io.h"
#include "tools/content/x_writer.h"

// The data tree being generated beside the game binary. Paths are given the game's way
// ("Data\\Welt1\\stein1.x"); each case-insensitive name may be written once per run, so two
// generators can never fight over one file. Files whose bytes did not change are left
// alone, which keeps time stamps still for anything that watches the tree. Safe to write
// from several threads.
namespace content {

class ContentTree {
public:
  explicit ContentTree(std::string rootDir);

  bool MakeDir(std::string_view gamePath);
  bool WriteBytes(std::string_view gamePath, const std::vector<uint8_t>& bytes);
  bool WriteText(std::string_view gamePath, std::string_view text);
  bool WritePNG(std::string_view gamePath, const platform::ImageRGBA& img);
  bool WriteX(std::string_view gamePath, const XScene& scene);

  // Whether a generator of this run already wrote the file.
  bool Has(std::string_view gamePath) const;

  // Records a failure of a generator; the run then ends with an error.
  void Fail(std::string message) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Errors.push_back(std::move(message));
  }

  const std::string& Root() const { return m_Root; }
  size_t FilesWritten() const { return m_Names.size(); }
  size_t FilesChanged() const { return m_Changed; }
  const std::vector<std::string>& Errors() const { return m_Errors; }

  std::string NativePath(std::string_view gamePath) const;

private:
  std::string m_Root;
  // Generators may run on several threads (the worlds do); writes take turns.
  mutable std::mutex m_Lock;
  std::map<std::string, std::string> m_Names;  // folded name -> name as given
  std::vector<std::string> m_Errors;
  size_t m_Changed = 0;
};

// "stein1-bump.jpg" -> "stein1-bump.png": the game's texture search tries the ".png" variant
// of any requested name, so every picture is stored as PNG (lossless and deterministic).
std::string AsPng(std::string_view name);

}  // namespace content
