#pragma once
// One data tree and one table of texture requests shared by the asset search and the asset
// loader tests: the search must find the very file the table names, and the loader must
// load that file (told apart by its image size) under the name it was asked for. The
// tree is spelled in other letter cases than the game asks for.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image_io.h"

namespace assettree {

// One triangle with a dark red material; whatever colours it arrives with, the loader
// leaves its first material opaque white.
inline const char* kTintedMesh = R"(xof 0303txt 0032
Frame Body { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material Tint { 0.5;0.0;0.0;1.0;; 4.0; 0.1;0.1;0.1;; 0.0;0.0;0.0;; } } } }
)";

struct File {
  const char* path;
  int w, h;           // an image of this size; 0 for a text file
  const char* text;
};

inline const std::vector<File>& Files() {
  static const std::vector<File> files = {
      {"DATA/welt2/Back01.JPG", 8, 4, nullptr},
      {"DATA/HIRES/Only-Hires.png", 16, 8, nullptr},
      {"DATA/lores/stone.jpg", 4, 8, nullptr},
      {"DATA/welt2/LoRes/Wall.PNG", 2, 8, nullptr},
      {"DATA/Particles/Smoke.png", 4, 4, nullptr},
      {"DATA/smoke.png", 2, 2, nullptr},  // what "smoke.png" without its folder would find
      {"DATA/Common.PNG", 10, 10, nullptr},
      {"DATA/Marble.png", 12, 2, nullptr},
      {"DATA/marble-BUMP.jpg", 6, 2, nullptr},
      {"DATA/welt2/Tor.X", 0, 0, kTintedMesh},
      {"DATA/Player.x", 0, 0, kTintedMesh},
      {"DATA/Editor.X", 0, 0, kTintedMesh},
      {"DATA/Broken.x", 0, 0, "this is no mesh"},
      {"secret.png", 2, 4, nullptr},  // beside the data folder, out of the loaders' reach
  };
  return files;
}

inline void Write(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::remove_all(dir);
  for (const auto& f : Files()) {
    fs::create_directories((dir / f.path).parent_path());
    std::ofstream out(dir / f.path, std::ios::binary);
    if (f.text) {
      out << f.text;
      continue;
    }
    platform::ImageRGBA img;
    img.width = f.w;
    img.height = f.h;
    img.pixels.assign(size_t(f.w) * size_t(f.h) * 4, 200);
    std::vector<uint8_t> bytes;
    const std::string ext = fs::path(f.path).extension().string();
    if (ext == ".jpg" || ext == ".JPG")
      platform::EncodeJPEG(img, 90, bytes);
    else
      platform::EncodePNG(img, bytes);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
}

inline const File* Find(const std::string& path) {
  for (const auto& f : Files())
    if (path == f.path) return &f;
  return nullptr;
}

struct TextureCase {
  int textures;  // the "Textures" setting: 0 low, 1 normal, 2 high resolution
  const char* welt;
  const char* name;
  const char* file;  // the file found, "" for none
};

inline constexpr TextureCase kTextureCases[] = {
    {1, "Welt2", "back01.png", "DATA/welt2/Back01.JPG"},          // the .jpg twin in the world folder
    {1, "Welt2", "common.jpg", "DATA/Common.PNG"},                // the common folder, as the other twin
    {1, "", "common.jpg", "DATA/Common.PNG"},                     // no world chosen yet
    {2, "Welt2", "only-hires.png", "DATA/HIRES/Only-Hires.png"},  // a Hires-only texture inside a world
    {0, "Welt2", "wall.png", "DATA/welt2/LoRes/Wall.PNG"},        // the world's own low-resolution set
    {0, "Welt2", "stone.png", "DATA/lores/stone.jpg"},
    {0, "", "stone.jpg", "DATA/lores/stone.jpg"},
    {2, "Welt2", "back01.jpg", "DATA/welt2/Back01.JPG"},          // a set without it falls back to the world
    {1, "Welt1", "particles\\smoke.png", "DATA/Particles/Smoke.png"},  // keeps its folder
    {2, "Welt1", "particles\\smoke.png", "DATA/Particles/Smoke.png"},
    {2, "Welt1", "particles\\smoke2.png", ""},                    // not there, even though smoke.png is
    {1, "Welt1", "sub\\common.png", "DATA/Common.PNG"},           // other folders are dropped at the end
    {1, "Welt1", "marble-bump.png", "DATA/marble-BUMP.jpg"},      // a companion stored in the other format
    {1, "Welt1", "nowhere.png", ""},
};

}  // namespace assettree
