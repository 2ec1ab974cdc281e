/*
 * Turns the downloaded online score text into entries and picks the values for the loading tips.
 * Reading strips line breaks, cuts the text at row and field markers and converts each field on
 * its own, while noting the player's place and the newest score. Dates are counted in days from 30
 * December 1899, both for the rows and for the current time, so they can be compared directly.
 * online_tips then works only on the finished result and a random source given by the caller.
 */
#include "game/scores/online_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace {

constexpr int kDrawLimit = 16;

// Position of `marker` in `text` from `from`, letters compared without case.
size_t find_nocase(std::string_view text, std::string_view marker, size_t from = 0) {
  if (marker.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + marker.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < marker.size() &&
           std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(marker[k])))
      ++k;
    if (k == marker.size()) return i;
  }
  return std::string_view::npos;
}

// Accepts only a whole number with optional blanks around it and a plus sign before it; 12a or an
// overflowing value fails. On failure out is left untouched, which is how a bad field keeps its
// default.
bool to_int(std::string_view s, int32_t& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = v;
  return true;
}

// Takes the next field off the row: the text up to the next "_COL_", or the rest.
std::string_view take_field(std::string_view& row) {
  const size_t at = find_nocase(row, "_COL_");
  if (at == std::string_view::npos) {
    std::string_view f = row;
    row = {};
    return f;
  }
  std::string_view f = row.substr(0, at);
  // The 5 is the marker's length. Once the row is used up, further calls give empty fields, so a
  // short row needs no special handling.
  row.remove_prefix(at + 5);
  return f;
}

// Counts years from March, so the leap day falls at the end of the year and needs no case of its
// own. For 1 January 1970 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
// 146097 + 135080 - 719468 is 0.
int64_t days_from_civil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;  // days since 1970-01-01
}

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 in days since 1899-12-30

}  // namespace

double onlinelist_date(std::string_view field) {
  if (field.size() < 8) return 0;
  for (size_t i = 0; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) return 0;
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (field[i] - '0');
    return v;
  };
  // The day comes before the month: 20240503 is 5 March 2024, which gives 19787 + 25569 = 45356.
  const int year = num(0, 4), day = num(4, 2), month = num(6, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1) return 0;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February stands at 29 in the table, so the 29th needs the separate leap year test.
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return 0;
  return double(days_from_civil(year, unsigned(month), unsigned(day)) + kEpochOffset);
}

double online_now() { return double(std::time(nullptr)) / 86400.0 + double(kEpochOffset); }

OnlineListRead read_onlinelist(std::string_view input, const std::string& playerName, double now) {
  OnlineListRead out;
  std::string joined;
  joined.reserve(input.size());
  for (char c : input)
    if (c != '\n' && c != '\r') joined += c;
  // The view points into joined, which must outlive the loop; the entries copy their texts out of
  // it.
  std::string_view text = joined;
  // Row dates are whole days while now carries the time of day, so yesterday's rows do not pass.
  // At 45356.5 the limit is 45355.5: 45356 passes and 45355 does not.
  double newest = now - 1.0;
  for (size_t r = 0; r < OnlineState::kEntries; ++r) {
    const size_t end = find_nocase(text, "_ROW_");
    // Text after the last row marker is not read as a row.
    if (end == std::string_view::npos) break;
    std::string_view row = text.substr(0, end);
    THighscoreRec& e = out.entries[r];
    e.name = std::string(take_field(row).substr(0, 20));
    e.statement = std::string(take_field(row).substr(0, 32));
    e.rank = std::string(take_field(row).substr(0, 30));
    const bool validScore = to_int(take_field(row), e.score);
    // Shared by the number fields below; it is stored only after a successful conversion, so an
    // earlier field's value cannot leak into a later one.
    int32_t v = 0;
    if (to_int(take_field(row), v)) e.skill = v;
    if (to_int(take_field(row), v)) e.level = uint8_t(v);
    if (to_int(take_field(row), v)) e.quest = v;
    e.version = std::string(take_field(row).substr(0, 30));
    if (to_int(take_field(row), v)) e.difficulty = uint8_t(v);
    e.date = onlinelist_date(take_field(row));
    if (!playerName.empty() && e.name == playerName) out.place = int32_t(r) + 1;
    if (validScore) out.count = int32_t(r);
    // The strict comparison lets the first of several rows with the same date win.
    if (e.score > 0 && e.date > newest) {
      newest = e.date;
      out.newestname = e.name;
      out.newestscore = e.score;
    }
    text.remove_prefix(end + 5);
  }
  return out;
}

OnlineTips online_tips(const OnlineListRead& list, const std::function<int32_t(int32_t)>& random) {
  OnlineTips t;
  for (int i = 0; i < 3; ++i) {
    t.names[i] = list.entries[size_t(i)].name;
    t.scores[i] = list.entries[size_t(i)].score;
  }
  const int32_t n = list.count;
  auto name_at = [&](int32_t i) {
    // The clamp is needed because the draws below use n + 3 and can point past the last entry.
    return list.entries[size_t(std::clamp<int32_t>(i, 0, int32_t(OnlineState::kEntries) - 1))].name;
  };
  t.further[0] = name_at(random(n));
  // Drawn again until it differs, but only so often: a list that holds one name over and
  // over would never give a different one.
  auto draw_other = [&](int32_t range, int others) {
    for (int k = 0; k < kDrawLimit; ++k) {
      std::string s = name_at(random(range));
      bool same = false;
      for (int o = 0; o < others; ++o) same = same || s == t.further[o];
      if (!same) return s;
    }
    return std::string();
  };
  // The second name is compared with the first, the third with both. After kDrawLimit equal draws
  // the name stays empty.
  if (n > 5) t.further[1] = draw_other(n + 3, 1);
  if (n > 6) t.further[2] = draw_other(n + 3, 2);
  // This is the last slot of the table, not the last row read, so a list that does not fill it
  // gives 0.
  t.lowest = list.entries.back().score;
  t.newestname = list.newestname;
  t.newestscore = list.newestscore;
  return t;
}
