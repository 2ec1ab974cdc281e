#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the score server checks and answers, apart from HTTP and storage, so that tests
// and the fuzz target reach it directly.
namespace scoreserver {

struct Entry {
  std::string name, info, rank;
  int32_t score = 0, skill = 0, level = 0, quest = 0;
  std::string vers;
  int32_t difficulty = 0;
  int64_t created = 0;  // seconds since 1970
};

struct Limits {
  size_t maxBody = 4096;   // bytes of a form body
  size_t maxFields = 16;
  size_t maxKey = 32;
  size_t maxValue = 256;   // bytes of one decoded value, before cutting
};

// The same cuts as the game: name 20, statement 30, rank 30, version 30.
inline constexpr size_t kNameMax = 20, kInfoMax = 30, kRankMax = 30, kVersMax = 30;

// "%XX" and "+" decoded; false for a broken escape.
bool percent_decode(std::string_view in, std::string& out);
// A form body ("k=v&k=v") into its fields, each decoded; false when malformed or over a
// limit (a repeated key is malformed too).
bool parse_form(std::string_view body, const Limits& limits, std::map<std::string, std::string>& out);

enum class Verdict { Stored, Malformed, BadHash };
// Checks one submission: the fields the game sends, numbers in range, and the hash over
// the decoded values as sent with `secret` after them. On Stored, `entry` holds the values
// cut to their fields, without the list's markers or control characters.
Verdict check_submission(const std::map<std::string, std::string>& form, const std::string& secret, Entry& entry);

// The list as the game reads it: one row per entry, each field followed by "_COL_", the
// row by "_ROW_" and a line break; the date as year, day, month ("YYYYDDMM").
std::string render_list(const std::vector<Entry>& entries);

std::string md5_hex(std::string_view bytes);

// Requests per address: `rate` a second, up to `burst` at once.
class RateLimiter {
public:
  RateLimiter(double rate, double burst) : m_Rate(rate), m_Burst(burst) {}
  bool Allow(const std::string& address, std::chrono::steady_clock::time_point now);

private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  double m_Rate, m_Burst;
  std::mutex m_Mutex;
  std::unordered_map<std::string, Bucket> m_Buckets;
  size_t m_Calls = 0;
};

}  // namespace scoreserver
