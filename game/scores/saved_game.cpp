/*
 * Stores a player's progress in a small binary file named after the player, and the play
 * statistics and the last player's name in an ini file. Saving copies the progress into a
 * SavedGame, encodes it and writes it; loading runs the same way back, with reading and applying
 * as separate steps so a caller can look at a record without changing the progress. Values that
 * could do harm when a file is damaged, such as level and rank, are corrected when the record is
 * applied.
 */
#include "game/scores/saved_game.h"

#include <algorithm>
#include <vector>

#include "game/core/game.h"
#include "game/core/ini_file.h"

namespace {

constexpr const char* kStatsFile = "Stats.ini";
constexpr const char* kSection = "Pelmora2";
constexpr std::string_view kSav = ".sav";

// The record's fields in file order.
constexpr int32_t SavedGame::*kFields[12] = {
    &SavedGame::score,     &SavedGame::hearts,  &SavedGame::level,   &SavedGame::bullets,
    &SavedGame::rockets,   &SavedGame::maxhearts, &SavedGame::maxammo, &SavedGame::maxrockets,
    &SavedGame::speedup,   &SavedGame::climbup, &SavedGame::extraup, &SavedGame::rank};

}  // namespace

std::array<uint8_t, kSavedGameBytes> encode_savedgame(const SavedGame& g) {
  std::array<uint8_t, kSavedGameBytes> out{};
  for (size_t i = 0; i < 12; ++i) {
    const uint32_t v = uint32_t(g.*kFields[i]);
    // Lowest byte first: a value of 300 is written as 2C 01 00 00.
    for (size_t b = 0; b < 4; ++b) out[i * 4 + b] = uint8_t(v >> (8 * b));
  }
  return out;
}

std::optional<SavedGame> decode_savedgame(std::span<const uint8_t> bytes) {
  // Only a short input is refused; bytes beyond the record are ignored.
  if (bytes.size() < kSavedGameBytes) return std::nullopt;
  SavedGame g;
  for (size_t i = 0; i < 12; ++i) {
    uint32_t v = 0;
    for (size_t b = 4; b-- > 0;) v = (v << 8) | bytes[i * 4 + b];
    g.*kFields[i] = int32_t(v);
  }
  return g;
}

// The score is taken in its stored form and must go back through set_stored_with_offset, as
// apply_savedgame does.
SavedGame savedgame_from(const PlayerProgress& p) {
  SavedGame g;
  g.score = p.nscore.stored_with_offset();
  g.hearts = p.nhearts;
  g.level = p.nlevel;
  g.bullets = p.nammo;
  g.rockets = p.nrockets;
  g.maxhearts = p.nmaxhearts;
  g.maxammo = p.nmaxammo;
  g.maxrockets = p.nmaxrockets;
  g.speedup = p.nspeedup;
  g.climbup = p.nclimbup;
  g.extraup = p.nextraup;
  g.rank = p.nrank;
  return g;
}

// Ranks 0 to 10 pass unchanged. A higher one is worked out again from the score, with the first
// four thresholds of kRankTable: rank 12 with a stored score of 12000 becomes 3.
int32_t corrected_rank(int32_t rank, int32_t storedScore) {
  if (rank < 0) return 0;  // only a damaged file holds one
  if (rank <= 10) return rank;
  if (storedScore > 20000) rank = 4;
  else if (storedScore > 10000) rank = 3;
  else if (storedScore > 5000) rank = 2;
  else if (storedScore > 2000) rank = 1;
  return std::min(rank, 10);
}

void apply_savedgame(const SavedGame& g, PlayerProgress& p) {
  p.nscore.set_stored_with_offset(g.score);
  // A damaged file's level would name a world that does not exist.
  p.nlevel = std::clamp(g.level, 1, PlayerProgress::kLastLevel);
  p.nammo = g.bullets;
  p.nrockets = g.rockets;
  p.nmaxhearts = g.maxhearts;
  // A loaded game starts with full hearts; the saved hearts value is not used here.
  p.nhearts = g.maxhearts;
  p.nmaxammo = g.maxammo;
  p.nmaxrockets = g.maxrockets;
  p.nspeedup = g.speedup;
  p.nclimbup = g.climbup;
  p.nextraup = g.extraup;
  p.nrank = corrected_rank(g.rank, g.score);
}

// The player's name becomes part of a file name, so separators, colons, control characters and
// double dots are refused, which keeps the file in the game's own folder.
bool safe_file_name(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f;
  });
}

bool save_Game(Game& game) {
  // User levels are not saved, and that counts as success, so the caller reports no error.
  if (game.level.bolUserLevel) return true;
  const std::string& name = game.progress.splayername;
  bool ok = safe_file_name(name);
  if (ok) {
    const auto bytes = encode_savedgame(savedgame_from(game.progress));
    ok = game.files.WriteFileAtomic(name + std::string(kSav), bytes.data(), bytes.size());
  }
  if (!ok) {
    game.write_errorlog("Error saving game");
    return false;
  }
  // Reached only after the game itself was written, so the ini file does not name a save that
  // failed. Trouble with this second write is logged but does not change the result.
  save_lastgame(game);
  return true;
}

// The name may come with or without its extension: Player1 and Player1.sav open the same file and
// both give Player1 as the player. That name is filled in before the file is checked, so it is set
// even when nothing is returned.
std::optional<SavedGame> read_savedgame(Game& game, const std::string& name, std::string* player) {
  const size_t at = name.find(kSav);
  const std::string base = at == std::string::npos ? name : name.substr(0, at);
  if (player) *player = base;
  const std::string file = at == std::string::npos ? name + std::string(kSav) : name;
  if (!safe_file_name(file) || !game.files.Exists(file)) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (!game.files.ReadFile(file, bytes)) return std::nullopt;
  return decode_savedgame(bytes);
}

// The result of the load is ignored on purpose of the defaults: each counter falls back to 0 when
// its key is not there.
void load_Statistik(Game& game) {
  PlayStatistics& s = game.round.stats;
  IniFile ini;
  ini.Load(game.files, kStatsFile);
  s.nstatmonstersharmed = ini.ReadInteger(kSection, "Monstersharmed", 0);
  s.nstatplayerharmedmonster = ini.ReadInteger(kSection, "PlayerharmedMonster", 0);
  s.nstatplayerharmedtrap = ini.ReadInteger(kSection, "PlayerharmedTrap", 0);
}

bool save_Statistik(Game& game) {
  const PlayStatistics& s = game.round.stats;
  // The existing file is loaded first so that its other keys, such as Lastgame, survive the save.
  // When there is no file yet, the empty ini creates it.
  IniFile ini;
  // A file that exists but cannot be read is left alone rather than replaced by three keys.
  if (!ini.Load(game.files, kStatsFile) && game.files.Exists(kStatsFile)) {
    game.write_errorlog("Error saving Statistik");
    return false;
  }
  ini.WriteInteger(kSection, "MonstersHarmed", s.nstatmonstersharmed);
  ini.WriteInteger(kSection, "PlayerharmedMonster", s.nstatplayerharmedmonster);
  ini.WriteInteger(kSection, "PlayerharmedTrap", s.nstatplayerharmedtrap);
  if (ini.Save(game.files, kStatsFile)) return true;
  game.write_errorlog("Error saving Statistik");
  return false;
}

void save_lastgame(Game& game) {
  if (game.level.bolUserLevel) return;
  if (!ini::WriteString(game.files, kStatsFile, kSection, "Lastgame", game.progress.splayername))
    game.write_errorlog("Error saving Statistik");
}
