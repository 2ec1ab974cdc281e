/*
 * Prepares a finished game for the score server and reads the server's reply. make_score_form
 * fixes the values first, and both the hash and the request body are then built from that same
 * form, so the two agree. The reply is reduced to one number, from which the player's place
 * follows.
 */
#include "game/scores/online_form.h"

#include <algorithm>

#include "platform/http_client.h"

namespace {

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A value of only blanks gets the fallback, but any other value keeps its outer blanks. The cut
// comes before the apostrophe is removed, so a long name with one ends up a character short of the
// maximum.
std::string field(const std::string& value, size_t max, const char* fallback) {
  std::string s = trimmed(value).empty() ? std::string(fallback) : value.substr(0, max);
  const size_t apo = s.find('\'');
  if (apo != std::string::npos) s.erase(apo, 1);
  return s;
}

}  // namespace

ScoreForm make_score_form(const std::string& name, const std::string& statement, const std::string& rank,
                          int32_t quest, int32_t level, int32_t skill, int32_t shownScore) {
  ScoreForm f;
  f.name = field(name, kFormNameMax, "Player1");
  f.info = field(statement, kFormInfoMax, "Statement");
  f.rank = field(rank, kFormRankMax, "");
  f.score = std::max(shownScore, 0);
  f.skill = skill;
  f.level = level;
  f.quest = quest;
  f.vers = std::string(kOnlineVersion).substr(0, kFormVersMax);
  f.difficulty = 0;
  return f;
}

// Order and number formatting are part of the hash; changing either changes the result for the
// same game.
std::string score_hash_input(const ScoreForm& f, const std::string& secret) {
  return f.name + f.info + f.rank + std::to_string(f.score) + std::to_string(f.skill) + std::to_string(f.level) +
         std::to_string(f.quest) + f.vers + std::to_string(f.difficulty) + secret;
}

std::string percent_encode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would index outside kHex. A space, 0x20, becomes
  // %20.
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string score_form_body(const ScoreForm& f, const std::string& secret) {
  const std::string hash = platform::Md5Hex(score_hash_input(f, secret));
  return "ModeID=2&Name=" + percent_encode(f.name) + "&Info=" + percent_encode(f.info) +
         "&Rank=" + percent_encode(f.rank) + "&Score=" + std::to_string(f.score) +
         "&Skill=" + std::to_string(f.skill) + "&Level=" + std::to_string(f.level) +
         "&Quest=" + std::to_string(f.quest) + "&Vers=" + percent_encode(f.vers) +
         "&Difficulty=" + std::to_string(f.difficulty) + "&Hash=" + hash;
}

int64_t reply_number(std::string_view reply) {
  constexpr int64_t kCap = 1000000000;
  int64_t n = 0;
  bool any = false;
  for (char c : reply) {
    if (c < '0' || c > '9') continue;
    any = true;
    // The cap is applied at each digit, so n * 10 + 9 stays far inside 64 bits however long the
    // reply is.
    n = std::min<int64_t>(n * 10 + (c - '0'), kCap);
  }
  return any ? n : -1000;
}

// A reply of 41 gives place 42. The -1000 for a reply without digits falls just below the range
// and keeps the current place.
int32_t reply_place(std::string_view reply, int32_t current) {
  const int64_t n = reply_number(reply);
  return n >= -999 && n < 1000 ? int32_t(n) + 1 : current;
}
