#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TG2MeshInst;
class TG2Texture2DBase;

// The models of the level's fixtures (traps, gates, breakable walls, statues) and of the
// items, one instance per look shared by every entity drawn with it. The game data fills
// most of them once; the pieces that change with the world (the island head, the monster
// base, the breakable wall, the rune) come with each world's data. A missing one leaves
// its entities undrawn.
struct FixtureMeshes {
  static constexpr int32_t kItemTypes = 17;  // item types with a model of their own (0..16)
  std::array<TG2MeshInst*, kItemTypes> items{};

  // Traps.
  TG2MeshInst* spikes = nullptr;
  TG2MeshInst* cobra = nullptr;
  TG2MeshInst* sawshaft = nullptr;
  TG2MeshInst* sawblade = nullptr;
  TG2MeshInst* islandhead = nullptr;   // per world
  TG2MeshInst* twinsnake = nullptr;
  TG2MeshInst* dragon = nullptr;
  TG2MeshInst* monsterbase = nullptr;  // per world

  // Gates: the shared leaf takes its picture per gate.
  TG2MeshInst* torleaf = nullptr;
  TG2MeshInst* lockedarch = nullptr;
  TG2MeshInst* wingleft = nullptr;
  TG2MeshInst* wingright = nullptr;
  TG2MeshInst* sign = nullptr;
  TG2MeshInst* bars = nullptr;
  TG2MeshInst* doorsarko = nullptr;
  TG2MeshInst* doortreasure = nullptr;
  TG2MeshInst* doorskull = nullptr;
  TG2Texture2DBase* torleer = nullptr;
  TG2Texture2DBase* torgruft = nullptr;
  TG2Texture2DBase* gitter = nullptr;
  TG2Texture2DBase* signkey = nullptr;
  TG2Texture2DBase* signrune = nullptr;

  TG2MeshInst* stone = nullptr;   // the breakable wall, per world
  TG2MeshInst* statue = nullptr;  // set with the bonus data

  // The instances behind the pointers: for the whole run, and for the current world.
  std::vector<std::shared_ptr<TG2MeshInst>> owned;
  std::vector<std::shared_ptr<TG2MeshInst>> ownedworld;
};

// What the fixtures share at run time besides their models.
struct FixtureState {
  FixtureMeshes meshes;
  // The wings of every locked gate open and close together (angles in frames / 10).
  float nwingleft = 0, nwingright = 0;
};
