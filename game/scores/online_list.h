#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/online_state.h"

// The downloaded online list: rows ended by "_ROW_", fields ended by "_COL_" (either in
// any letter case), all lines of the file joined first. Fields: name, statement, rank,
// score, skill, level, quest, version, difficulty, date ("YYYYDDMM..."); a field that
// does not convert stays 0 or empty and the row goes on.
struct OnlineListRead {
  std::vector<THighscoreRec> entries = std::vector<THighscoreRec>(OnlineState::kEntries);
  int32_t count = 0;        // index of the last row with a valid score
  int32_t place = -1;       // 1-based place of the player's name (last row wins); -1 none
  std::string newestname;   // the latest dated row of the last day with a score above 0
  int32_t newestscore = 0;
};

// `now`: days since 30 December 1899 (the list's date values). `playerName`: looked up
// for `place` (empty: not looked up).
OnlineListRead read_onlinelist(std::string_view text, const std::string& playerName, double now);

// The date field's first eight characters as year (4 digits), day (2), month (2), in days
// since 30 December 1899; 0 when they do not make a date.
double onlinelist_date(std::string_view field);

// Today in the list's date values.
double online_now();

// The loading tips' values from a read list. `random(n)` draws 0..n-1. Draws of names that
// must differ are bounded: a list of one name repeated leaves the later names empty.
OnlineTips online_tips(const OnlineListRead& list, const std::function<int32_t(int32_t)>& random);
