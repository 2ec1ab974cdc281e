/*
 * Turns a raw form body into a checked Entry and entries back into the list's text, and decides
 * whether an address may make another request. A submission passes through parse_form, which
 * decodes and limits the fields, and then check_submission, which checks numbers and hash before
 * it cleans the texts. The hash covers the values as they were sent, so cleaning must stay after
 * it. Only the rate limiter keeps state between calls, under its own mutex.
 */
#include "server/score_logic.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cctype>
#include <charconv>
#include <ctime>

namespace scoreserver {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole text must be one number in range: "12a", " 5" and "+5" fail, "007" gives 7. Eleven
// characters is the length of "-2147483648", the longest int32_t without extra zeros. `out` is
// untouched on failure.
bool to_int(const std::string& s, int32_t lo, int32_t hi, int32_t& out) {
  if (s.empty() || s.size() > 11) return false;
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Sets `at` to the first match. Adding the marker's size to i, rather than subtracting it from the
// text's size, keeps a text shorter than the marker from wrapping round.
bool contains_nocase(std::string_view text, std::string_view marker, size_t& at) {
  for (size_t i = 0; i + marker.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < marker.size() &&
           std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(marker[k])))
      ++k;
    if (k == marker.size()) {
      at = i;
      return true;
    }
  }
  return false;
}

// A stored text never carries the list's own markers or line breaks, so one entry can
// never split into two rows or shift another's fields.
std::string clean(std::string s, size_t max) {
  std::string out;
  for (unsigned char c : s)
    if (c >= 0x20 && c != 0x7F) out += char(c);
  // Searches again after each removal, because taking one marker out can join another:
  // "_ro_col_w_" becomes "_row_", which the next pass removes. Both markers are 5 characters long.
  size_t at = 0;
  while (contains_nocase(out, "_row_", at) || contains_nocase(out, "_col_", at)) out.erase(at, 5);
  // Cutting comes last, so removed characters do not count towards the length.
  return out.substr(0, max);
}

// Later apostrophes stay: "it's Bob's" becomes "its Bob's".
std::string first_apostrophe_removed(std::string s) {
  const size_t at = s.find('\'');
  if (at != std::string::npos) s.erase(at, 1);
  return s;
}

// True for an empty text as well.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

bool percent_decode(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must be there: "%41" gives 4 * 16 + 1 = 65, an "A", while "%4" fails.
      if (i + 2 >= in.size()) return false;
      const int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += char(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

bool parse_form(std::string_view body, const Limits& limits, std::map<std::string, std::string>& out) {
  out.clear();
  if (body.size() > limits.maxBody) return false;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
  if (body.empty()) return false;
  size_t pos = 0;
  // Running up to and including the end makes a trailing "&" count as one more, empty pair, which
  // is refused for its missing "=".
  while (pos <= body.size()) {
    size_t amp = body.find('&', pos);
    if (amp == std::string_view::npos) amp = body.size();
    const std::string_view pair = body.substr(pos, amp - pos);
    const size_t eq = pair.find('=');
    // An empty value is allowed but an empty key is not. The first "=" splits the pair, so further
    // ones belong to the value.
    if (eq == std::string_view::npos || eq == 0) return false;
    std::string key, value;
    if (!percent_decode(pair.substr(0, eq), key) || !percent_decode(pair.substr(eq + 1), value)) return false;
    // Measured after decoding, so "%41" counts as one byte.
    if (key.size() > limits.maxKey || value.size() > limits.maxValue) return false;
    if (out.size() >= limits.maxFields || out.count(key)) return false;
    out.emplace(std::move(key), std::move(value));
    pos = amp + 1;
    if (amp == body.size()) break;
  }
  return true;
}

// Two lower-case digits per byte, high half first, so MD5's 16 bytes give 32 characters.
std::string md5_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// Writes `entry` only when every check has passed; on another verdict it keeps its old content.
Verdict check_submission(const std::map<std::string, std::string>& form, const std::string& secret, Entry& entry) {
  static constexpr const char* kKeys[] = {"ModeID", "Name",  "Info", "Rank",       "Score", "Skill",
                                          "Level",  "Quest", "Vers", "Difficulty", "Hash"};
  for (const char* k : kKeys)
    if (!form.count(k)) return Verdict::Malformed;
  if (form.at("ModeID") != "2") return Verdict::Malformed;
  Entry e;
  if (!to_int(form.at("Score"), 0, 2000000000, e.score) || !to_int(form.at("Skill"), 0, 100, e.skill) ||
      !to_int(form.at("Level"), 0, 255, e.level) || !to_int(form.at("Quest"), 0, 100, e.quest) ||
      !to_int(form.at("Difficulty"), 0, 255, e.difficulty))
    return Verdict::Malformed;
  const std::string& hash = form.at("Hash");
  // The comparison below reads 32 bytes from both texts, so the length must be settled first.
  if (hash.size() != 32) return Verdict::Malformed;
  // Joins the texts as received, not the parsed numbers: a score sent as "007" is hashed as "007".
  // The order of the fields must match the sender's.
  const std::string input = form.at("Name") + form.at("Info") + form.at("Rank") + form.at("Score") +
                            form.at("Skill") + form.at("Level") + form.at("Quest") + form.at("Vers") +
                            form.at("Difficulty") + secret;
  std::string lower = hash;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::string want = md5_hex(input);
  // Takes the same time wherever the texts differ, so the timing does not tell how much of a hash
  // was right.
  if (CRYPTO_memcmp(want.data(), lower.data(), 32) != 0) return Verdict::BadHash;
  // The game has cut and defaulted these already; a hand-made client is held to the same.
  e.name = clean(first_apostrophe_removed(blank(form.at("Name")) ? "Player1" : form.at("Name")), kNameMax);
  e.info = clean(first_apostrophe_removed(blank(form.at("Info")) ? "Statement" : form.at("Info")), kInfoMax);
  e.rank = clean(first_apostrophe_removed(form.at("Rank")), kRankMax);
  e.vers = clean(form.at("Vers"), kVersMax);
  e.created = int64_t(std::time(nullptr));
  entry = std::move(e);
  return Verdict::Stored;
}

std::string render_list(const std::vector<Entry>& entries) {
  std::string out;
  out.reserve(entries.size() * 120);
  char date[16];
  for (const Entry& e : entries) {
    const std::time_t t = std::time_t(e.created);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The day stands before the month: the 5th of March gives 0503 after the year. tm counts years
    // from 1900 and months from 0.
    std::snprintf(date, sizeof date, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mday, tm.tm_mon + 1);
    for (const std::string* s : {&e.name, &e.info, &e.rank}) out += *s + "_COL_";
    for (int32_t v : {e.score, e.skill, e.level, e.quest}) out += std::to_string(v) + "_COL_";
    out += e.vers + "_COL_" + std::to_string(e.difficulty) + "_COL_" + date + "_COL__ROW_\n";
  }
  return out;
}

// Each address has a bucket that starts full, loses one token per allowed request and refills with
// time. At rate 5 and burst 30, 30 requests pass at once, the 31st is refused, and 0.2 seconds
// later one more passes.
bool RateLimiter::Allow(const std::string& address, std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(m_Mutex);
  // Idle addresses are forgotten now and then, so the table stays small.
  if (++m_Calls % 4096 == 0) {
    // Drops a bucket once it has been idle long enough to refill from empty, 30 / 5 = 6 seconds by
    // default. A new bucket starts full, so forgetting it changes nothing for the address.
    for (auto it = m_Buckets.begin(); it != m_Buckets.end();) {
      const double idle = std::chrono::duration<double>(now - it->second.last).count();
      it = idle * m_Rate > m_Burst ? m_Buckets.erase(it) : std::next(it);
    }
  }
  auto [it, fresh] = m_Buckets.try_emplace(address, Bucket{m_Burst, now});
  Bucket& b = it->second;
  if (!fresh) {
    const double dt = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(m_Burst, b.tokens + dt * m_Rate);
    b.last = now;
  }
  // A refused request costs no token, so asking too often does not lengthen the wait.
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace scoreserver
