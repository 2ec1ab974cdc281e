// pelmora-meshinfo [--digest] FILE...
// Loads each file through the engine's ".x" loader and prints one JSON object per file
// and line, so content authors can check an export and compare it with other importers.
// With --digest each line also carries a digest of all the loaded data, so a loader change
// that must not change results can be checked across a whole folder of samples.
// Exit status 0 when every file loaded, 1 otherwise.
#include <cstdio>
#include <string>

#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_loader_x.h"
#include "tools/meshinfo/mesh_digest.h"

namespace {

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          // Names are 8-bit; keep the output plain ASCII.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool digest = false;
  if (argc > 1 && std::string(argv[1]) == "--digest") {
    digest = true;
    first = 2;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: pelmora-meshinfo [--digest] FILE...\n");
    return 2;
  }
  bool allOk = true;
  for (int i = first; i < argc; ++i) {
    TG2MeshLoaderX loader(nullptr);
    TG2MeshData data;
    bool ok = G2ResOk(loader.LoadFile(argv[i])) && G2ResOk(loader.ExportMesh(data));
    std::string error = ok ? "" : (loader.Error().empty() ? "can not read the file" : loader.Error());
    uint64_t vertices = 0, faces = 0, bones = 0;
    for (const auto& g : data.Geoms) {
      vertices += g.VCount();
      faces += g.FCount();
    }
    for (const auto& s : data.Skins) bones += s.BoneCount();
    std::string line = "{\"file\":" + Json(argv[i]) + ",\"ok\":" + (ok ? "true" : "false") +
                       ",\"frames\":" + std::to_string(data.NodeCount()) +
                       ",\"meshes\":" + std::to_string(data.GeomCount()) +
                       ",\"vertices\":" + std::to_string(vertices) + ",\"faces\":" + std::to_string(faces) +
                       ",\"skins\":" + std::to_string(data.SkinCount()) + ",\"bones\":" + std::to_string(bones) +
                       ",\"animsets\":[";
    for (size_t a = 0; a < data.Anims.size(); ++a) {
      if (a) line += ",";
      line += "{\"name\":" + Json(data.Anims[a].Name) + ",\"frames\":" + std::to_string(data.Anims[a].FrameCount) + "}";
    }
    line += "],\"error\":" + Json(error);
    if (digest) line += ",\"digest\":\"" + meshinfo::DigestHex(meshinfo::MeshDataDigest(data)) + "\"";
    line += "}";
    std::printf("%s\n", line.c_str());
    allOk = allOk && ok;
  }
  return allOk ? 0 : 1;
}
