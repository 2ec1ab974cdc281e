#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/core/local_scores_state.h"
#include "game/scores/score_check.h"

struct Game;

// The local high-score table and its file "Pelmora.HSC" beside the program: the ten
// entries of 144 bytes each, in table order, no header, read and written as one block.

using ScoreTable = std::array<THighscoreRec, LocalScoreState::kEntries>;
inline constexpr size_t kScoreRecBytes = 144;
inline constexpr size_t kScoreFileBytes = kScoreRecBytes * LocalScoreState::kEntries;

// The table a first run starts with: 1000, 900, ... 100.
ScoreTable builtin_scoretable();
// The file's bytes as a table; nothing unless exactly 1440 bytes. A length byte larger
// than its field is cut to the field.
std::optional<ScoreTable> decode_scoretable(std::span<const uint8_t> bytes);
// The table as the file's 1440 bytes; texts longer than their fields are cut, the bytes
// after a text and the padding are zero.
std::vector<uint8_t> encode_scoretable(const ScoreTable& table);

// Reads "Pelmora.HSC" over the table when it exists; a file that cannot be read or has
// the wrong size writes "Error loading scores" and keeps the table as it was.
void load_scores(Game& game);
// Writes the table to "Pelmora.HSC" (replacing it whole). False when that failed.
bool save_scores(Game& game);
// Start-up: the built-in table, the file over it, and the result written back, so the
// file exists from the first run on.
void startup_local_scores(Game& game);
// The table's scores for the score check; false before start-up filled it.
bool local_table_scores(const Game& game, LocalScores& scores);
