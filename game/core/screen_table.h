#pragma once
#include <array>
#include <functional>

#include "game/core/game_state.h"

struct Game;

// The per-frame routine of each game state (do_menu, do_action ...). States that share a
// routine get the same one in each of their slots; an empty slot draws nothing.
using ScreenRoutine = std::function<void(Game&)>;

class ScreenTable {
public:
  void Set(uint8_t state, ScreenRoutine routine) {
    if (state < kStateCount) m_Routines[state] = std::move(routine);
  }
  const ScreenRoutine* Get(uint8_t state) const {
    if (state >= kStateCount || !m_Routines[state]) return nullptr;
    return &m_Routines[state];
  }

private:
  std::array<ScreenRoutine, kStateCount> m_Routines;
};
