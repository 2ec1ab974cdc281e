#pragma once
#include <array>
#include <cstdint>
#include <memory>

class TG2MeshInst;

// The shot models, one instance per shot type shared by every shot of that type; loaded
// once with the game data. A missing one leaves its shots undrawn.
struct BulletMeshes {
  static constexpr int32_t kTypes = 5;
  std::array<TG2MeshInst*, kTypes> byTyp{};
  // The instances the game data loader made (the loader points byTyp at them).
  std::array<std::shared_ptr<TG2MeshInst>, kTypes> owned{};

  TG2MeshInst* of(int32_t typ) const {
    return typ >= 0 && typ < kTypes ? byTyp[static_cast<size_t>(typ)] : nullptr;
  }
};
