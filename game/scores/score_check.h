#pragma once
#include <array>
#include <cstdint>
#include <optional>

struct Game;
struct ScoreState;

// What one score check announces.
struct ScoreNotice {
  enum Kind : uint8_t { None, Place, Rank } kind = None;
  int32_t place = 0;  // the high-score place (1..10) for Place
  int32_t rank = 0;   // the rank index for Rank
};

// The local table's scores, best first, as the check compares them.
using LocalScores = std::array<int32_t, 10>;

// The score check for the displayed score `s`: a new place in the local table (only when
// `s` reaches the tenth place and no notice is showing, and not the place last announced),
// then a rank whose threshold `s` exceeds by less than 200 (not the one last announced).
// A rank passed by 200 or more in one gain is never announced. Remembers what it
// announces in `st`; a rank found after a place wins the notice line.
ScoreNotice score_announcement(ScoreState& st, int32_t s, const std::optional<LocalScores>& table);

// The check against the game's state: shows the notice for 4 s. "Error checking score"
// on a failure.
void check_score(Game& game);
// Points won: added to the score, then checked.
void add_score(Game& game, int32_t points);
