#pragma once
#include <array>
#include <cstdint>
#include <memory>

class TG2MeshInst;
class TG2Texture2DBase;

// The shot models, one instance per shot type shared by every shot of that type, and the
// glow texture; loaded once with the game data. A missing model leaves its shots undrawn,
// a missing glow texture their glow.
struct BulletMeshes {
  static constexpr int32_t kTypes = 5;
  std::array<TG2MeshInst*, kTypes> byTyp{};
  // The instances the game data loader made (byTyp points at them).
  std::array<std::shared_ptr<TG2MeshInst>, kTypes> owned{};
  TG2Texture2DBase* glow = nullptr;  // "particles\blend.png", owned by its manager

  TG2MeshInst* of(int32_t typ) const {
    return typ >= 0 && typ < kTypes ? byTyp[static_cast<size_t>(typ)] : nullptr;
  }
};
