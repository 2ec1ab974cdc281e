#pragma once
#include <array>
#include <cstdint>
#include <string>

struct Game;
struct PlayerProgress;

// One rank: the displayed score that must be exceeded to earn the next level-up, and the
// rank's name (a key of the language file).
struct RLevelUpStufe {
  int32_t nScore;
  const char* sName;
};

// `nrank` indexes this table; the next level-up is earned once the displayed score
// exceeds entry `nrank`'s nScore.
inline constexpr std::array<RLevelUpStufe, 11> kRankTable{{
    {2000, "No rank yet"},
    {5000, "Grave Robber"},
    {10000, "Pathfinder"},
    {20000, "Cave tourist"},
    {35000, "Cave explorer"},
    {50000, "Cave expert"},
    {75000, "Archaeology novice"},
    {100000, "Archaeology expert"},
    {125000, "Archaeology master"},
    {150000, "Dr. of Archaeology"},
    {200000, "Prof of Archaeology"},
}};

// The entry of a rank, held to the table: a saved game or a fault cannot make a lookup
// read past its ends.
const RLevelUpStufe& rank_entry(int32_t nrank);
// The score the next level-up needs to exceed.
inline int32_t rank_threshold(int32_t nrank) { return rank_entry(nrank).nScore; }
// The rank's name in the player's language.
std::string rank_name(Game& game, int32_t nrank);

// A level-up can be spent: the displayed score exceeds the current rank's threshold and
// there is a rank left to take. The last rank (10) buys nothing more, since an eleventh
// purchase would leave the table.
bool levelup_earned(const PlayerProgress& p);
