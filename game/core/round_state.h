#pragma once
#include <cstdint>

#include "game/core/progress.h"

// What a round of play shares beyond the grid and the progress record: the freeze that
// hands over to the next scene, the transport between two doors, the camera's sway, and
// the play statistics the hits count into.
struct RoundState {
  // Entity updates stop while frozen; the round routine hands over once the freeze has
  // lasted long enough.
  bool bolfrozen = false;
  float nfreezetime = 0.0f;  // seconds since the game froze
  bool bolfirstframe = false;

  // The player is being carried from one transport door to its partner.
  bool boltransport = false;
  int32_t ntransportx = 0, ntransporty = 0;

  // The crematory chosen leads to the crumbling floor rather than the sarcophagi.
  bool bolcrumble = false;
  // The lanes of the challenge track; in the crematory, its walls (the crumbling area
  // lies strictly between them).
  float nbonusminx = 47.0f, nbonusmaxx = 53.0f;
  float nbonusminz = 40.0f, nbonusmaxz = 51.0f;

  // Radians the camera leans while the hero walks or climbs.
  float ncamyaw = 0.0f, ncampitch = 0.0f;

  // Kept across games (written to "Stats.ini").
  PlayStatistics stats;

  // Stops entity updates and starts the freeze time.
  void freeze() {
    bolfrozen = true;
    nfreezetime = 0.0f;
  }
};
