#pragma once
#include <array>
#include <cstdint>
#include <string>

// One entry of a high-score table, field for field as "Pelmora.HSC" stores it. Texts hold
// the file's single-byte characters as they are.
struct THighscoreRec {
  int32_t score = 0;       // the score as shown, without the progress record's offset
  std::string name;        // at most 20 characters
  std::string statement;   // at most 32
  std::string rank;        // at most 30: the name of the player's rank
  int32_t skill = 0;       // the rank index; 0 in the local table
  int32_t quest = 0;
  std::string version;     // at most 30; empty in the local table
  uint8_t level = 0;       // the campaign level reached
  uint8_t difficulty = 0;
  double date = 0;         // days since 30 December 1899; 0 in the local table
};

// The ten best games on this computer, best first. Filled at start-up (the built-in table,
// then the file over it); until then there is no table to compare the score with.
struct LocalScoreState {
  static constexpr size_t kEntries = 10;
  std::array<THighscoreRec, kEntries> nscoretable{};
  bool filled = false;
};
