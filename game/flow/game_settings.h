#pragma once
#include <cstdint>

// The settings the frame loop reads. The settings file fills these (and the many more
// it holds) when it is loaded; until then the defaults stand.
struct GameSettings {
  bool XScene = true;      // cutscenes play
  bool Particles = true;   // particle effects on
  bool Errorlog = false;   // progress markers go to the error log
  int32_t Lights = 8;      // scene lights wanted
  uint8_t keypause = 25;   // the "PAUSE" binding as a scan code (P)
  uint8_t keyquit = 1;     // the "QUIT" binding as a scan code (Escape)
};

// Escape is always scan code 1, whatever the bindings.
inline constexpr uint8_t kScanEscape = 1;
