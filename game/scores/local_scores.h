#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// A finished game with the displayed score `s` enters the table: from the first place it
// reaches down, the entries move one place down as whole entries, the player's older
// entry (the name matched exactly) or else the last one dropping out, so a name is held
// once. A player whose name already holds a better place keeps it and the table stays.
// Returns the place taken (1..10) or 0; texts are cut to their fields.
int32_t insert_into_table(ScoreTable& t, int32_t s, const std::string& name, const std::string& statement,
                          const std::string& rank, uint8_t level);
// The finished game into the local table (its place in `nlocalplace`), then the file.
void insert_score(Game& game);
// The finished game earns the entry screens: its score is above the local table's last
// entry, or above the lowest score of the online list once that list is there
// (`onlineMinimum`). A score equal to the last entry's enters no screen.
bool score_qualifies(const Game& game, std::optional<int32_t> onlineMinimum = std::nullopt);
// A score as the tables show it: six digits with leading zeros ("000950").
std::string six_digits(int32_t score);
