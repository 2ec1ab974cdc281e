#pragma once
#include <string>
#include <unordered_map>

#include "engine/g2_result.h"

class TG2Core;
class TG2Font;
class TG2FontMgr;
class TG2MeshMgr;
class TG2MeshRenderer;
class TG2Texture2DBase;
class TG2TextureMgr;
namespace platform {
class FileSystem;
}

// The managers the asset loaders fill, and the world folder they search first. The main
// managers keep what the whole run needs (menus, player, particles); the temporary ones
// hold one world's data and are emptied by clear_GFX when that data is replaced. The core
// owns the managers; these are borrowed for as long as the application is up.
struct GameResources {
  TG2MeshMgr* meshes = nullptr;
  TG2MeshMgr* meshestemp = nullptr;
  TG2TextureMgr* textures = nullptr;
  TG2TextureMgr* texturestemp = nullptr;
  // Draws the mesh instances; the application owns it and clears this when it goes.
  TG2MeshRenderer* meshrenderer = nullptr;

  // "KRFont" and "KRFont2" (or their shared stand-ins), owned by their managers.
  TG2FontMgr* fonts = nullptr;
  TG2Font* font = nullptr;
  TG2Font* font2 = nullptr;

  // "Welt1" .. "Welt8", or "" while no world is chosen (logo and briefing cutscenes).
  std::string sWelt;

  // Images already loaded, by their bytes: a file whose bytes match one a manager holds
  // shares that texture, whatever its name (the models name one atlas under many names).
  struct HeldImage {
    TG2TextureMgr* manager = nullptr;
    std::string name;
    TG2Texture2DBase* texture = nullptr;
  };
  std::unordered_map<uint64_t, HeldImage> imagesbycontent;
};

// Requests the four managers from the core and points them at the game's folder, so
// file names resolve case-insensitively against it. A manager the core refuses stays
// null and the result tells the caller; the others are kept.
TG2Result request_resource_managers(GameResources& res, TG2Core& core, const platform::FileSystem& files);

// Gives the managers back (temporary textures, textures, temporary meshes, meshes), which
// frees what they hold. Must run before the core goes down.
void release_resource_managers(GameResources& res, TG2Core& core);
