#pragma once
#include <memory>
#include <vector>

class TG2MeshInst;

// The hero's models: the body and what he carries. Loaded once with the permanent data;
// a missing one leaves that piece undrawn.
struct PlayerMeshes {
  TG2MeshInst* body = nullptr;         // "viruzav.x"
  TG2MeshInst* backpack = nullptr;     // "backpack.x" ("backpackbonus.x" in the bonus level)
  TG2MeshInst* rakbody = nullptr;      // "viruzavrak.x"
  TG2MeshInst* rakbackpack = nullptr;  // "rucksackrak.x"
  TG2MeshInst* pistol = nullptr;       // "pistole.x"
  TG2MeshInst* launcher = nullptr;     // "raketenwerferrak.x"
  TG2MeshInst* rifle = nullptr;        // "gewehrrak.x"
};

// The instances behind the pointers, owned for the run.
struct PlayerAssets {
  PlayerMeshes meshes;
  std::vector<std::shared_ptr<TG2MeshInst>> owned;
};
