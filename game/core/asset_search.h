#pragma once
#include <string>
#include <string_view>

class ErrorLog;
namespace platform {
class FileSystem;
}

// Where the asset loaders find a mesh or texture file among the data folders: the world's
// folder first, the low- or high-resolution sets, the ".png"/".jpg" twin of a name, then
// the common "Data" folder. The loaders (which own the managers) load what this finds.

struct AssetFile {
  std::string path;    // the game path to load
  bool exists = false;
};

// "Data\" + world + "\" + name, then "Data\" + name. With neither there, writes
// "File not found load_mesh " (or "load_meshtemp ") + the last path tried and gives no
// path: the loader then hands out its placeholder mesh "editor.x".
AssetFile find_mesh(const platform::FileSystem& files, ErrorLog& log, std::string_view sWelt,
                    std::string_view name, bool temp);

// The search of load_texture / load_texturetemp for the "Textures" setting (0 low, 1
// normal, 2 high resolution). When nothing is found writes "File not found load_texture "
// (or "load_texturetemp ") + the path reached, which is still returned: the loader tries it
// and reports its own failure.
AssetFile find_texture(const platform::FileSystem& files, ErrorLog& log, int textures, std::string_view sWelt,
                       std::string_view name, bool temp);

// The placeholder every missing mesh becomes.
constexpr const char* kPlaceholderMesh = "editor.x";
