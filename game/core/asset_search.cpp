#include "game/core/asset_search.h"

#include "game/core/error_log.h"
#include "platform/file_system.h"

namespace {

std::string Join(std::string_view a, std::string_view b) {
  std::string out(a);
  if (!out.empty() && out.back() != '\\') out += '\\';
  out += b;
  return out;
}

// "Data\" + world folder, or just "Data" while no world is chosen.
std::string WorldDir(std::string_view sWelt) { return sWelt.empty() ? "Data" : Join("Data", sWelt); }

// The name without its folders, except particle textures, which keep "particles\".
std::string ShortName(std::string_view name) {
  if (name.find("particles") != std::string_view::npos) return std::string(name);
  size_t sep = name.find_last_of("\\/");
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

// The path as given, else its ".png" and then its ".jpg" twin; unchanged when none is
// there. Art is stored in either format and asked for in the other often enough.
std::string Variants(const platform::FileSystem& files, const std::string& path) {
  if (files.Exists(path) || path.find('.') == std::string::npos || path.size() < 4) return path;
  std::string stem = path.substr(0, path.size() - 4);
  for (const char* ext : {".png", ".jpg"})
    if (files.Exists(stem + ext)) return stem + ext;
  return path;
}

}  // namespace

AssetFile find_mesh(const platform::FileSystem& files, ErrorLog& log, std::string_view sWelt,
                    std::string_view name, bool temp) {
  std::string path;
  for (const std::string& candidate : {Join(WorldDir(sWelt), name), Join("Data", name)}) {
    path = candidate;
    if (files.Exists(path)) return {path, true};
  }
  log.write_errorlog_shared(std::string(temp ? "File not found load_meshtemp " : "File not found load_mesh ") + path);
  return {"", false};
}

AssetFile find_texture(const platform::FileSystem& files, ErrorLog& log, int textures, std::string_view sWelt,
                       std::string_view name, bool temp) {
  const std::string world = WorldDir(sWelt);
  const std::string shortName = ShortName(name);
  std::string p;
  if (textures == 0 || textures == 2) {
    const std::string set = textures == 0 ? "Lores" : "Hires";
    p = Join(Join(world, set), shortName);
    if (files.Exists(p)) return {p, true};
    p = Variants(files, p);
    if (!files.Exists(p)) p = Variants(files, Join(world, name));
    if (!files.Exists(p)) p = Variants(files, Join(Join("Data", set), name));
    if (!files.Exists(p)) {
      p = Variants(files, Join(world, name));
      if (!files.Exists(p)) p = Join("Data", name);
    }
  } else {
    p = Variants(files, Join(world, name));
    if (!files.Exists(p)) p = Join("Data", name);
  }
  if (!files.Exists(p)) {
    p = Variants(files, Join("Data", shortName));
    if (!files.Exists(p)) p = Join("Data", name);
  }
  const bool found = files.Exists(p);
  if (!found)
    log.write_errorlog_shared(std::string(temp ? "File not found load_texturetemp " : "File not found load_texture ") + p);
  return {p, found};
}
