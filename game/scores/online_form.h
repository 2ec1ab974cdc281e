#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One finished game as the score server receives it.
struct ScoreForm {
  std::string name, info, rank;
  int32_t score = 0, skill = 0, level = 0, quest = 1;
  std::string vers;
  int32_t difficulty = 0;
};

// The build the server is told about (at most 30 characters).
inline constexpr const char* kOnlineVersion = "PelmoraII-Linux-1";
inline constexpr size_t kFormNameMax = 20, kFormInfoMax = 30, kFormRankMax = 30, kFormVersMax = 30;

// The values as sent: texts cut to their fields, "Player1" and "Statement" for an empty
// name or statement (after trimming), the first apostrophe of name, statement and rank
// removed, the score not below 0.
ScoreForm make_score_form(const std::string& name, const std::string& statement, const std::string& rank,
                          int32_t quest, int32_t level, int32_t skill, int32_t shownScore);
// The text the hash covers: every value as sent, in order, no separators, then `secret`.
std::string score_hash_input(const ScoreForm& form, const std::string& secret);
// The POST body: "ModeID=2&Name=...&Hash=..."; the values percent-encoded, the hash over
// the raw ones.
std::string score_form_body(const ScoreForm& form, const std::string& secret);
// Bytes other than letters, digits and "-._~" as "%XX".
std::string percent_encode(std::string_view value);
// Every decimal digit of the reply in order as one number; -1000 when there is none.
// Saturates at one billion, which no place check accepts.
int64_t reply_number(std::string_view reply);
// The place a submission's reply gives: `reply_number` + 1 when it lies in -999..999,
// else `current` (no digits, or a number out of range, leave the place as it was).
int32_t reply_place(std::string_view reply, int32_t current);
