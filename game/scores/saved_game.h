#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Game;
struct PlayerProgress;

// A game in progress, kept beside the program as "<player name>.sav": twelve 32-bit
// little-endian integers in this order, 48 bytes, no header. The score keeps the progress
// record's offset; the name is the file's, the world follows from the level.
struct SavedGame {
  int32_t score = 0;  // with the offset
  int32_t hearts = 0;
  int32_t level = 0;
  int32_t bullets = 0;
  int32_t rockets = 0;
  int32_t maxhearts = 0;
  int32_t maxammo = 0;
  int32_t maxrockets = 0;
  int32_t speedup = 0;
  int32_t climbup = 0;
  int32_t extraup = 0;
  int32_t rank = 0;
  bool operator==(const SavedGame&) const = default;
};
inline constexpr size_t kSavedGameBytes = 48;

std::array<uint8_t, kSavedGameBytes> encode_savedgame(const SavedGame& g);
// The first 48 bytes as a record; nothing when there are fewer.
std::optional<SavedGame> decode_savedgame(std::span<const uint8_t> bytes);

SavedGame savedgame_from(const PlayerProgress& p);
// Into the progress record: level 0 becomes 1 (and a level outside 1..40 the nearer
// end), the hearts are filled to their capacity
// and the rank is corrected (below). The name and the world are not touched.
void apply_savedgame(const SavedGame& g, PlayerProgress& p);
// A stored rank above 10 is taken from the stored score value instead (above 20000: 4,
// 10000: 3, 5000: 2, 2000: 1), and held to 10; a negative one is 0.
int32_t corrected_rank(int32_t rank, int32_t storedScore);

// A name the game may put a file under in its own folder: not empty, no separators, no
// "..", no control characters. Names come from typing, from "Stats.ini" and from listings.
bool safe_file_name(std::string_view name);

// Writes "<splayername>.sav" (replacing it whole), then "Lastgame". Nothing for a user
// level, whose level number is not a campaign's. False, with "Error saving game" in the
// error log, when it could not be written: the caller goes on regardless.
bool save_Game(Game& game);
// The saved game named `name` (with or without ".sav"); the player's name it belongs to in
// `player`. Nothing when the name is refused or the file is missing or short.
std::optional<SavedGame> read_savedgame(Game& game, const std::string& name, std::string* player);

// "Stats.ini": the three counters and "Lastgame", section "Pelmora2".
void load_Statistik(Game& game);
bool save_Statistik(Game& game);
// "Lastgame" = the player's name, except while a user level is played.
void save_lastgame(Game& game);
