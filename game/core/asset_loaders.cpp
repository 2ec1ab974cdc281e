#include "game/core/asset_loaders.h"

#include <vector>

#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_mgr.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/asset_search.h"
#include "game/core/game.h"
#include "engine/g2_app.h"

namespace {

// Every image is loaded with eight mip levels (capped at the image's full chain).
constexpr int kTextureMips = 8;

// Names come from level and cutscene files too; one that climbs out of the data folder
// with ".." is treated as missing rather than followed.
bool StaysInData(std::string_view name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string DataPath(std::string_view name) { return "Data\\" + std::string(name); }

// An image's bytes as a key (FNV-1a over them and their length), apart per manager kind.
uint64_t ContentKey(const std::vector<uint8_t>& bytes, bool temp) {
  uint64_t h = 1469598103934665603ull ^ uint64_t(bytes.size());
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return temp ? ~h : h;
}

void Log(Game& game, const char* what, std::string_view routine, std::string_view detail) {
  game.errorlog.write_errorlog_shared(std::string(what) + " " + std::string(routine) + " " + std::string(detail));
}

// The managers belong to the engine's core: once a failure has stopped the engine the
// core is gone with them, and the borrowed pointers must not be followed.
bool EngineGone(const Game& game) { return game.app && game.app->EngineStopped(); }

// A close request (the window, SIGTERM) while a scene's assets load: loading them all
// would keep a closing game busy for many seconds, so the rest is skipped and the frame
// loop ends after this tick. Said once.
bool Closing(Game& game) {
  if (!game.hooks.quit_requested || !game.hooks.quit_requested()) return false;
  if (!game.flow.bolloadstopped) {
    game.flow.bolloadstopped = true;
    game.errorlog.write_last_before_closing("Loading stopped: the game is closing");
  }
  return true;
}

TG2MeshMgr* MeshMgr(const Game& game, bool temp) {
  return EngineGone(game) ? nullptr : temp ? game.res.meshestemp : game.res.meshes;
}
TG2TextureMgr* TextureMgr(const Game& game, bool temp) {
  return EngineGone(game) ? nullptr : temp ? game.res.texturestemp : game.res.textures;
}

TG2Mesh* Placeholder(const Game& game) {
  TG2MeshMgr* main = MeshMgr(game, false);
  return main ? main->FindMesh(kPlaceholderMesh) : nullptr;
}

TG2Mesh* LoadMesh(Game& game, std::string_view name, bool temp) {
  const char* routine = temp ? "load_meshtemp" : "load_mesh";
  try {
    TG2MeshMgr* mgr = MeshMgr(game, temp);
    if (!mgr) {
      Log(game, "Exception", routine, name);
      return nullptr;
    }
    const std::string sname(name);
    if (TG2Mesh* held = mgr->FindMesh(sname)) return held;
    if (Closing(game)) return nullptr;

    if (!StaysInData(name)) {
      Log(game, "File not found", routine, DataPath(name));
      return Placeholder(game);
    }
    AssetFile file = find_mesh(game.files, game.errorlog, game.res.sWelt, name, temp);
    if (!file.exists) return Placeholder(game);

    TG2Mesh* mesh = mgr->CreateMeshFromFile(sname, file.path);
    if (!mesh) {
      Log(game, "Error", routine, name);
      return nullptr;
    }
    // The models are lit and coloured by their textures; whatever tint the modeller left
    // in the first material must not darken them.
    if (mesh->MaterialCount() > 0) {
      auto material = mesh->Materials()[0];
      material.DiffuseColor = material.SpecularColor = material.EmmissiveColor = TG2Color(0xFFFFFFFFu);
      mesh->SetMaterial(0, material);
    }
    return mesh;
  } catch (...) {
    Log(game, "Exception", routine, name);
    return nullptr;
  }
}

TG2Texture2DBase* LoadTexture(Game& game, std::string_view name, bool force, bool temp) {
  const char* routine = temp ? "load_texturetemp" : "load_texture";
  std::string path = DataPath(name);
  try {
    TG2TextureMgr* mgr = TextureMgr(game, temp);
    if (!mgr) {
      Log(game, "Exception", routine, path);
      return nullptr;
    }
    const std::string sname(name);
    if (temp || !force) {
      if (TG2Texture2DBase* held = mgr->FindTexture(sname)) return held;
    }
    if (Closing(game)) return nullptr;
    if (!StaysInData(name)) {
      Log(game, "File not found", routine, path);
      return nullptr;
    }
    AssetFile file = find_texture(game.files, game.errorlog, game.settings.Textures, game.res.sWelt, name, temp);
    path = file.path;
    std::vector<uint8_t> bytes;
    if (!force && file.exists && game.files.ReadFile(path, bytes)) {
      // The same image under another name: the texture already made from it serves.
      auto& held = game.res.imagesbycontent;
      const uint64_t key = ContentKey(bytes, temp);
      auto it = held.find(key);
      if (it != held.end() && it->second.manager == mgr && mgr->FindTexture(it->second.name) == it->second.texture) {
        if (TG2Texture2D* same = mgr->CreateTexture2DSharing(sname, *it->second.texture)) return same;
      }
      TG2Texture2D* texture = mgr->CreateTexture2DFromBuffer(sname, bytes.data(), bytes.size(), kTextureMips);
      if (!texture) {
        Log(game, "Error", routine, path);
        return nullptr;
      }
      held[key] = {mgr, sname, texture};
      return texture;
    }
    // A path that was not found is still handed over: the manager notes the missing file
    // in the engine log, and the failure is logged here as well.
    TG2Texture2D* texture = mgr->CreateTexture2DFromFile(sname, path, kTextureMips);
    if (!texture) {
      Log(game, "Error", routine, path);
      return nullptr;
    }
    return texture;
  } catch (...) {
    Log(game, "Exception", routine, path);
    return nullptr;
  }
}

}  // namespace

TG2Mesh* load_mesh(Game& game, std::string_view name) { return LoadMesh(game, name, false); }
TG2Mesh* load_meshtemp(Game& game, std::string_view name) { return LoadMesh(game, name, true); }

TG2Texture2DBase* load_texture(Game& game, std::string_view name, bool force) {
  return LoadTexture(game, name, force, false);
}
TG2Texture2DBase* load_texturetemp(Game& game, std::string_view name) { return LoadTexture(game, name, false, true); }

std::shared_ptr<TG2MeshInst> load_mesh_instance(Game& game, std::string_view mesh, std::string_view texture,
                                                bool temp) {
  TG2Mesh* m = temp ? load_meshtemp(game, mesh) : load_mesh(game, mesh);
  if (!m) return nullptr;
  auto inst = std::make_shared<TG2MeshInst>(m);
  if (texture.empty() || inst->Materials.empty()) return inst;
  auto tex = [&](const std::string& name) { return temp ? load_texturetemp(game, name) : load_texture(game, name); };
  TG2MeshInst::Material& mat = inst->Materials.front();
  mat.MapDiffuse = tex(std::string(texture));
  if (game.settings.Shader) {
    mat.MapNormals = tex(companion_name(texture, "-bump"));
    mat.MapSpecular = tex(companion_name(texture, "-mask"));
  }
  return inst;
}

void clear_GFX(Game& game) {
  try {
    if (TG2MeshMgr* meshes = MeshMgr(game, true)) meshes->FreeMeshes();
    if (TG2TextureMgr* textures = TextureMgr(game, true)) {
      textures->FreeTextures();
      std::erase_if(game.res.imagesbycontent, [&](const auto& e) { return e.second.manager == textures; });
    }
  } catch (...) {
    game.errorlog.write_errorlog_shared("Error clear_GFX");
  }
}

std::string companion_name(std::string_view colour, std::string_view suffix) {
  const size_t sep = colour.find_last_of("\\/");
  const size_t dot = colour.find_last_of('.');
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
    return std::string(colour) + std::string(suffix);
  return std::string(colour.substr(0, dot)) + std::string(suffix) + std::string(colour.substr(dot));
}
