#pragma once
#include <array>
#include <cstdint>
#include <string>

// The score as the game keeps it in memory: with a fixed amount added, so a value poked
// straight into memory does not show up as a believable score. The stored value is only
// reachable under a name that says so; everything a player sees, every rank threshold and
// every submission goes through shown().
class ProgressScore {
public:
  // Never shown, compared or sent as it is.
  static constexpr int32_t kOffset = 48611;

  int32_t shown() const { return m_Stored - kOffset; }
  void set_shown(int32_t score) { m_Stored = score + kOffset; }
  void add(int32_t points) { m_Stored += points; }
  void reset() { m_Stored = kOffset; }

  // For the saved game only, which keeps the score with its offset.
  int32_t stored_with_offset() const { return m_Stored; }
  void set_stored_with_offset(int32_t stored) { m_Stored = stored; }

private:
  int32_t m_Stored = kOffset;
};

// The player's progress through one game: what the HUD shows, the controller spends and
// refills, the level-up shop raises and the saved game keeps.
struct PlayerProgress {
  static constexpr int kItemTypes = 20;  // item codes 150..169

  // Ranges the level-up shop keeps to: it offers an upgrade only below these.
  static constexpr int32_t kMaxHeartsLimit = 8;
  static constexpr int32_t kMaxAmmoLimit = 12;
  static constexpr int32_t kMaxRocketsLimit = 3;
  static constexpr int32_t kUpgradeLimit = 4;  // nspeedup, nclimbup
  static constexpr int32_t kRankLimit = 10;
  static constexpr int32_t kLastLevel = 40;
  static constexpr int32_t kWorlds = 8;

  // Whole game.
  std::string splayername = "Player 1";
  ProgressScore nscore;
  int32_t nrank = 0;        // 0..10
  int32_t nlevel = 0;       // 0..40; 0 until the first level is built
  int32_t nwelt = 1;        // 1..8
  int32_t nmaxhearts = 4;   // 4..8
  int32_t nhearts = 4;      // 0..nmaxhearts
  int32_t nmaxammo = 6;     // 6..12
  int32_t nammo = 6;        // 0..nmaxammo
  int32_t nmaxrockets = 1;  // 1..3
  int32_t nrockets = 1;     // 0 and up
  int32_t nspeedup = 0;     // 0..4
  int32_t nclimbup = 0;     // 0..4
  int32_t nextraup = 0;     // 0 and up; only the saved game reads it

  // One level.
  bool bolgewehr = false;  // carries the rifle
  bool bolkey = false;
  bool bolrune = false;
  std::array<int32_t, kItemTypes> ncollected{};  // by item type (code - 150)
  std::array<int32_t, kItemTypes> ntally{};

  // The values of a new game: name, score 0, rank 0, capacities at their start, upgrades
  // none, world 1, level 0; then init_playerdata(true).
  void new_game();

  // Every level start. The rifle never carries over; with bolNew the player is refilled
  // and the level's counters start from zero, without it (straight from a challenge
  // level) health and ammunition carry over.
  void init_playerdata(bool bolNew);

  // The key, the rune and the rifle are lost at every level start.
  void clear_level_items();

  // Counters per item type; types outside 0..19 count nothing.
  void count_collected(int32_t itemType);
};

// Kept across games and stored apart from the saved game.
struct PlayStatistics {
  int32_t nstatmonstersharmed = 0;
  int32_t nstatplayerharmedmonster = 0;  // hits on the player by monsters (hit kind 1)
  int32_t nstatplayerharmedtrap = 0;     // hits on the player by traps (hit kind 7)
};
