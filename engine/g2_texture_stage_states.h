#pragma once
#include <cstdint>

// The remembered texture-stage states. GL has no fixed-function combiners; the engine's
// shaders modulate texture and vertex colour, which is what these are left at. Kept so
// that code setting and reading them behaves as before.
class TG2TextureStageStates {
public:
  static constexpr int kStages = 8;
  uint32_t Get(int stage, uint32_t state) const {
    return stage >= 0 && stage < kStages && state < 33 ? m_States[stage][state] : 0;
  }
  void Set(int stage, uint32_t state, uint32_t value) {
    if (stage >= 0 && stage < kStages && state < 33) m_States[stage][state] = value;
  }

private:
  uint32_t m_States[kStages][33] = {};
};
