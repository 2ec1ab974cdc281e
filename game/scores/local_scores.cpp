/*
 * Keeps the local high-score table in memory and in its file. Start-up fills the table with
 * built-in entries, lets a readable file replace them and writes the result back; a finished game
 * is inserted later and the file is written again. The encode and decode functions share one set
 * of field offsets, so both sides of the format change together. The table in game.localscores
 * counts as usable only once its filled flag is set.
 */
#include "game/scores/local_scores.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "game/core/game.h"
#include "game/scores/rank_table.h"

namespace {

constexpr const char* kScoreFile = "Pelmora.HSC";

// Field offsets inside one record.
constexpr size_t kName = 4, kStatement = 25, kRank = 58, kSkill = 92, kQuest = 96, kVersion = 100, kLevel = 131,
                 kDifficulty = 132, kDate = 136;
// Each text takes a length byte plus its maximum, which ties these sizes to the offsets above: the
// name at 4 needs 1 + 20 bytes and ends at 25, where the statement starts. The rank ends at 89 and
// skill starts at 92, leaving three padding bytes; three more lie between difficulty and date,
// which ends at 144.
constexpr size_t kNameMax = 20, kStatementMax = 32, kRankMax = 30, kVersionMax = 30;

// Lowest byte first, whatever the machine's own order: the bytes E8 03 00 00 give 1000.
uint64_t get_le(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | p[i];
  return v;
}
void put_le(uint8_t* p, uint64_t v, size_t n) {
  for (size_t i = 0; i < n; ++i, v >>= 8) p[i] = uint8_t(v & 0xff);
}

std::string get_short(const uint8_t* p, size_t max) {
  const size_t n = std::min<size_t>(p[0], max);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}
// Bytes after the text are not touched; they are zero only because encode_scoretable starts from a
// zeroed buffer.
void put_short(uint8_t* p, const std::string& s, size_t max) {
  const size_t n = std::min(s.size(), max);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, s.data(), n);
}

}  // namespace

ScoreTable builtin_scoretable() {
  ScoreTable t;
  for (size_t i = 0; i < t.size(); ++i) {
    THighscoreRec& e = t[i];
    e.score = 1000 - 100 * int32_t(i);
    e.name = "Zembrolight";
    e.rank = "No rank";
    e.statement = i % 2 == 0 ? "Pelmora rulez!" : "www.pelmora2.example.org";
  }
  return t;
}

std::optional<ScoreTable> decode_scoretable(std::span<const uint8_t> bytes) {
  if (bytes.size() != kScoreFileBytes) return std::nullopt;
  ScoreTable t;
  for (size_t i = 0; i < t.size(); ++i) {
    const uint8_t* r = bytes.data() + i * kScoreRecBytes;
    THighscoreRec& e = t[i];
    // Going through uint32_t keeps the sign bit, so FF FF FF FF reads as -1.
    e.score = int32_t(uint32_t(get_le(r, 4)));
    e.name = get_short(r + kName, kNameMax);
    e.statement = get_short(r + kStatement, kStatementMax);
    e.rank = get_short(r + kRank, kRankMax);
    e.skill = int32_t(uint32_t(get_le(r + kSkill, 4)));
    e.quest = int32_t(uint32_t(get_le(r + kQuest, 4)));
    e.version = get_short(r + kVersion, kVersionMax);
    e.level = r[kLevel];
    e.difficulty = r[kDifficulty];
    e.date = std::bit_cast<double>(get_le(r + kDate, 8));
  }
  return t;
}

std::vector<uint8_t> encode_scoretable(const ScoreTable& t) {
  std::vector<uint8_t> out(kScoreFileBytes, 0);
  for (size_t i = 0; i < t.size(); ++i) {
    uint8_t* r = out.data() + i * kScoreRecBytes;
    const THighscoreRec& e = t[i];
    put_le(r, uint32_t(e.score), 4);
    put_short(r + kName, e.name, kNameMax);
    put_short(r + kStatement, e.statement, kStatementMax);
    put_short(r + kRank, e.rank, kRankMax);
    put_le(r + kSkill, uint32_t(e.skill), 4);
    put_le(r + kQuest, uint32_t(e.quest), 4);
    put_short(r + kVersion, e.version, kVersionMax);
    r[kLevel] = e.level;
    r[kDifficulty] = e.difficulty;
    put_le(r + kDate, std::bit_cast<uint64_t>(e.date), 8);
  }
  return out;
}

// A missing file is no error and leaves the table alone without a log entry.
void load_scores(Game& game) {
  if (!game.files.Exists(kScoreFile)) return;
  // Declared outside the decode step so that the bytes of a refused file are still at hand for the
  // copy.
  std::vector<uint8_t> bytes;
  std::optional<ScoreTable> t;
  if (game.files.ReadFile(kScoreFile, bytes)) t = decode_scoretable(bytes);
  if (!t) {
    game.write_errorlog("Error loading scores");
    // Start-up writes the built-in table over the refused file: keep its bytes beside it,
    // so one stray byte does not cost the player's ten scores for good.
    const std::string kept = std::string(kScoreFile) + ".bad";
    if (!bytes.empty() && game.files.WriteFileAtomic(kept, bytes.data(), bytes.size()))
      game.write_errorlog("Kept the refused scores as " + kept);
    return;
  }
  game.localscores.nscoretable = *t;
  game.localscores.filled = true;
}

bool save_scores(Game& game) {
  const std::vector<uint8_t> bytes = encode_scoretable(game.localscores.nscoretable);
  return game.files.WriteFileAtomic(kScoreFile, bytes.data(), bytes.size());
}

// The order matters: the built-in table must be in place before the file is tried, since a failed
// load leaves the table as it is, and the save must come last because it overwrites the file.
void startup_local_scores(Game& game) {
  game.localscores.nscoretable = builtin_scoretable();
  game.localscores.filled = true;
  load_scores(game);
  if (!save_scores(game)) game.write_errorlog("Error saving scores");
}

bool local_table_scores(const Game& game, LocalScores& scores) {
  if (!game.localscores.filled) return false;
  // The caller's array must not be longer than the table.
  for (size_t i = 0; i < scores.size(); ++i) scores[i] = game.localscores.nscoretable[i].score;
  return true;
}

int32_t insert_into_table(ScoreTable& t, int32_t s, const std::string& name, const std::string& statement,
                          const std::string& rank, uint8_t level) {
  constexpr size_t n = LocalScoreState::kEntries;
  // This check also bounds the search below: a score that reaches the last entry stops the loop at
  // index n - 1 at the latest, so t[i] is always a real entry. An equal score takes the place
  // above the older one.
  if (s < t[n - 1].score) return 0;
  size_t i = 0;
  while (i < n && s < t[i].score) ++i;
  // j stays n when the name is not in the table.
  size_t j = 0;
  while (j < n && t[j].name != name) ++j;
  // The same name already stands higher, so its better place is kept.
  if (j < i) return 0;
  // Moves from the bottom up so that no entry is overwritten before it is copied. With scores
  // 1000, 900, ... 100 and a new 950, i is 1; if the player's old entry is at j = 4, entries 1 to
  // 3 move to 2 to 4 and the old one vanishes. The place returned is 2.
  for (size_t k = std::min(j, n - 1); k > i; --k) t[k] = t[k - 1];
  THighscoreRec& e = t[i];
  e.score = s;
  e.name = name.substr(0, kNameMax);
  e.statement = statement.substr(0, kStatementMax);
  e.rank = rank.substr(0, kRankMax);
  e.level = level;
  return int32_t(i + 1);
}

// A place of 0 means the game did not enter the table; the file is written in that case too. The
// level is held to 0..255 because the record has one byte for it.
void insert_score(Game& game) {
  const PlayerProgress& p = game.progress;
  if (!game.localscores.filled) game.localscores.nscoretable = builtin_scoretable();
  game.localscores.filled = true;
  game.menu.nlocalplace =
      insert_into_table(game.localscores.nscoretable, p.nscore.shown(), p.splayername, "", rank_name(game, p.nrank),
                        uint8_t(std::clamp(p.nlevel, 0, 255)));
  if (!save_scores(game)) game.write_errorlog("Error saving scores");
}

bool score_qualifies(const Game& game, std::optional<int32_t> onlineMinimum) {
  const int32_t s = game.progress.nscore.shown();
  const int32_t last = game.localscores.filled ? game.localscores.nscoretable.back().score
                                               : builtin_scoretable().back().score;
  return s > last || (onlineMinimum && s > *onlineMinimum);
}

// Longer scores are not cut, so 1234567 stays seven digits, and a negative score shows as 000000.
std::string six_digits(int32_t score) {
  std::string d = std::to_string(score < 0 ? 0 : score);
  return d.size() < 6 ? std::string(6 - d.size(), '0') + d : d;
}
