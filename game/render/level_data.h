#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/g2_mesh_inst.h"

class TG2Mesh;
class TG2MeshInst;
class TG2Texture2DBase;
struct Game;

// The fixed slots of the level's meshes: one shared instance per slot with its diffuse
// texture and, with the "Shader" setting on, its "-bump" normal and "-mask" specular maps.
enum LevelSlot : int {
  SlotRope1, SlotRope2, SlotRope3,  // codes 1, 2, 3
  SlotPanel0, SlotPanel7 = SlotPanel0 + 7,  // back-wall panels "hwall01" .. "hwall08"
  SlotComposite,                            // panels 8..15: "hwall01" under a back picture
  SlotClouds,
  SlotTorch,       // 212
  SlotBreakStone,  // the breakable wall (an entity)
  SlotFootbridge,  // 210
  SlotWall1, SlotWall3 = SlotWall1 + 2,        // 200..202
  SlotFacade1, SlotFacade3 = SlotFacade1 + 2,  // 203..205
  SlotCorner1, SlotCorner4 = SlotCorner1 + 3,  // 206..209
  SlotDoorFrame, SlotDoorTunnel,               // doors; 213 is the tunnel alone
  SlotStair1, SlotStair4 = SlotStair1 + 3,     // 214..217
  SlotFront1, SlotFront5 = SlotFront1 + 4,     // 230..234
  SlotDeco1, SlotDeco19 = SlotDeco1 + 18,      // 235..253
  SlotTrapHead1, SlotTrapHead2,
  SlotRune,
  // Permanent data (the main managers): fire bowls, the planked door, the switch, the
  // rock filler and the shrine's sphere.
  SlotFireBowl1, SlotFireBowl2,  // 218, 219
  SlotPlanks,                    // 222, 223
  SlotSwitch,                    // 193, 194
  SlotFiller1, SlotFiller6 = SlotFiller1 + 5,
  SlotLevelUp,
  SlotLevelUpArch,  // the shrine's arch around the sphere
  SlotCount
};

struct AssetSlot {
  TG2Mesh* mesh = nullptr;
  std::unique_ptr<TG2MeshInst> inst;
  TG2Texture2DBase* diffuse = nullptr;
  TG2Texture2DBase* bump = nullptr;
  TG2Texture2DBase* mask = nullptr;
  // Drawable: a mesh with its diffuse texture.
  bool ready() const { return inst && diffuse; }
  // Gives the instance's materials this slot's maps (or another diffuse texture).
  void apply(TG2Texture2DBase* diffuseOverride = nullptr) const;
};

// Everything the level drawing loads: the slots and the loose textures.
struct LevelAssets {
  std::array<AssetSlot, SlotCount> slots;
  // [1..8] "back01" .. "back08", [9] "backbig".
  std::array<TG2Texture2DBase*, 10> backpics{};
  TG2Texture2DBase* backbump = nullptr;
  TG2Texture2DBase* backmask = nullptr;
  TG2Texture2DBase* plankszu = nullptr;
  TG2Texture2DBase* planksoffen = nullptr;
  TG2Texture2DBase* metal = nullptr;
  TG2Texture2DBase* stone1 = nullptr;  // the second "stein1.png" the traps use
  bool gamedata = false;  // the permanent slots are loaded
};

// The slot of a tile code's mesh, or -1 for codes drawn some other way (or not at all).
int slot_of_code(int32_t code, int32_t nwelt);
