#pragma once
#include <cstdint>
#include <string>

// The line that stands in for the score on the HUD for a while, and what has been
// announced already, so a rank or a high-score place is announced once.
struct ScoreState {
  std::string nnotice;     // shown instead of the score line while nnoticetime > 0
  float nnoticetime = 0;   // seconds left; the HUD counts it down per frame
  // The place (1..10) last announced; 0: none yet. Kept across games.
  int32_t nlastplace = 0;
  // The rank index last announced; 0 at every new game, so the first threshold is never
  // announced.
  int32_t nlastrank = 0;
};
