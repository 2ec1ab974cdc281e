#pragma once
#include <array>
#include <cstdint>
#include <memory>

class TG2MeshInst;

// The monster models, one instance per type shared by every monster of that type (slots
// 0..19, the eleven types use 0..10), and the values the monster rules share with the
// traps and the menu scene.
struct MonsterState {
  static constexpr int32_t kSlots = 20;
  std::array<TG2MeshInst*, kSlots> meshes{};
  // The instances the loader made (meshes points at them).
  std::array<std::shared_ptr<TG2MeshInst>, kSlots> owned{};

  // Live mummies (coffin traps make no more past their limit); never below 0.
  int32_t nmummies = 0;
  // How many may live at once: every monster base raises it by its share. Construction
  // resets both.
  int32_t nmummylimit = 0;

  // The point the menu scene looks at: monsters there stay awake around it while there
  // is no player.
  float menufocusx = 0, menufocusy = 0;

  TG2MeshInst* of(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? meshes[static_cast<size_t>(slot)] : nullptr;
  }
};
