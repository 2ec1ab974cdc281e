/*
 * Checks the score server's logic without a network: parsing a submitted form, judging it,
 * limiting requests and storing entries in SQLite. Several tests pair the server with the game's
 * own code, so a form built by make_score_form must pass check_submission, and a list from
 * render_list must be readable by read_onlinelist. A submission has to get through parse_form
 * before check_submission can look at its fields and hash.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game/scores/online_form.h"
#include "game/scores/online_list.h"
#include "server/score_logic.h"
#include "server/store.h"

namespace {

using namespace scoreserver;

// This function returns a value, so it can use EXPECT but not ASSERT: a body that fails to parse
// is reported, and the caller still gets whatever was filled in.
std::map<std::string, std::string> Parse(const std::string& body) {
  std::map<std::string, std::string> form;
  EXPECT_TRUE(parse_form(body, Limits{}, form)) << body;
  return form;
}

// What the game sends, the server takes: "&" and "=" inside a statement included.
TEST(ScoreServer, TakesTheGamesFormAndDecodesBeforeTheHash) {
  // The texts hold the form's own separators and a literal "%20". Decoding twice would turn
  // "a%20b" into "a b", and hashing the text while still encoded would not match the game's hash.
  const ScoreForm f = make_score_form("Bob&Co=1", "a%20b & c=d", "Cave tourist", 1, 7, 3, 1234);
  const auto form = Parse(score_form_body(f, "k3Y9z"));
  Entry e;
  ASSERT_EQ(check_submission(form, "k3Y9z", e), Verdict::Stored);
  EXPECT_EQ(e.name, "Bob&Co=1");
  EXPECT_EQ(e.info, "a%20b & c=d");
  EXPECT_EQ(e.score, 1234);
  EXPECT_EQ(e.level, 7);
  EXPECT_EQ(check_submission(form, "other", e), Verdict::BadHash);
}

TEST(ScoreServer, RefusesBrokenForms) {
  const ScoreForm f = make_score_form("Bob", "hi", "Pathfinder", 1, 7, 3, 1234);
  const std::string good = score_form_body(f, "k");
  struct Case {
    const char* what;
    std::string body;
  };
  // These bodies already fail in parse_form. A repeated key is refused rather than letting one of
  // the two values win.
  const std::vector<Case> unparsable = {
      {"empty", ""},       {"no equals", "ModeID"},        {"broken escape", good + "&X=%4"},
      {"bad hex", "A=%zz"}, {"repeated key", good + "&Name=x"}, {"empty key", "=1"},
      {"too long", good + "&Pad=" + std::string(5000, 'x')},
  };
  std::map<std::string, std::string> form;
  for (const Case& c : unparsable) EXPECT_FALSE(parse_form(c.body, Limits{}, form)) << c.what;
  // These parse, but a field is missing or wrong. The changed score and mode no longer fit the
  // hash either, yet the verdict is Malformed and not BadHash: the fields are judged first.
  const std::vector<Case> malformed = {
      {"missing hash", good.substr(0, good.find("&Hash="))},
      {"score not a number", [&] {
         std::string b = good;
         b.replace(b.find("Score=1234"), 10, "Score=12x4");
         return b;
       }()},
      {"wrong mode", "ModeID=3" + good.substr(8)},
  };
  for (const Case& c : malformed) {
    ASSERT_TRUE(parse_form(c.body, Limits{}, form)) << c.what;
    Entry e;
    EXPECT_EQ(check_submission(form, "k", e), Verdict::Malformed) << c.what;
  }
}

// A hand-made client is held to the game's cuts, and its texts cannot forge rows.
TEST(ScoreServer, CutsFieldsAndKeepsTheListsMarkersOut) {
  // The name hides a row marker and is longer than 20 characters; the info hides a column marker
  // in small letters and a line break.
  std::map<std::string, std::string> form = {{"ModeID", "2"},      {"Name", "Ev_ROW_il'Twin'" + std::string(30, 'x')},
                                             {"Info", "a_col_b\nc"}, {"Rank", "R"},
                                             {"Score", "50"},        {"Skill", "1"},
                                             {"Level", "2"},         {"Quest", "1"},
                                             {"Vers", "v"},          {"Difficulty", "0"}};
  std::string input;
  // The order of the names matters, since the hash is taken over the values joined in exactly this
  // order with the key at the end. ModeID is not part of it. The values go in before any cutting
  // or cleaning.
  for (const char* k : {"Name", "Info", "Rank", "Score", "Skill", "Level", "Quest", "Vers", "Difficulty"})
    input += form[k];
  form["Hash"] = md5_hex(input + "k");
  Entry e;
  ASSERT_EQ(check_submission(form, "k", e), Verdict::Stored);
  EXPECT_EQ(e.name, "EvilTwin'xxxxxxxxxxx");
  EXPECT_EQ(e.info, "abc");
  // The cleaned texts go through the same list format that the game reads. A marker left in the
  // name would start a row of its own and shift the second entry.
  const OnlineListRead l = read_onlinelist(render_list({e, e}), "", online_now());
  EXPECT_EQ(l.count, 1);
  EXPECT_EQ(l.entries[0].name, e.name);
  EXPECT_EQ(l.entries[1].score, 50);
  EXPECT_EQ(l.newestname, e.name) << "today's date, as the game reads it";
}

TEST(ScoreServer, RateLimitPerAddress) {
  // The figures fit a refill of 10 a second and a reserve of 3. The first three requests empty the
  // reserve; 150 ms later 1.5 have come back and one is spent; 10 ms after that about 0.6 is left,
  // which is not enough.
  RateLimiter r(10, 3);
  const auto t0 = std::chrono::steady_clock::now();
  int allowed = 0;
  // The time is passed in, so all ten requests happen at the same instant and the test needs no
  // waiting.
  for (int i = 0; i < 10; ++i) allowed += r.Allow("1.2.3.4", t0);
  EXPECT_EQ(allowed, 3);
  EXPECT_TRUE(r.Allow("5.6.7.8", t0)) << "another address has its own budget";
  EXPECT_TRUE(r.Allow("1.2.3.4", t0 + std::chrono::milliseconds(150)));
  EXPECT_FALSE(r.Allow("1.2.3.4", t0 + std::chrono::milliseconds(160)));
}

TEST(ScoreServer, SqliteOrdersBestFirstAndTellsThePlace) {
  const std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/scoreserver/";
  std::filesystem::create_directories(dir);
  // SQLite can keep recent changes in the -wal and -shm files next to the database, so a fresh
  // start has to remove all three.
  for (const char* f : {"s.db", "s.db-wal", "s.db-shm"}) std::filesystem::remove(dir + f);
  std::string error;
  auto store = open_sqlite_store(dir + "s.db", error);
  ASSERT_TRUE(store) << error;
  // Starts at -1, which is no place, so that an Insert that leaves it unset is noticed.
  int64_t place = -1;
  for (int32_t s : {300, 100, 300, 500}) {
    Entry e;
    e.name = "P" + std::to_string(s);
    e.score = s;
    ASSERT_TRUE(store->Insert(e, place));
  }
  // Places count from 0 here: the value is the number of entries that stand ahead.
  EXPECT_EQ(place, 0) << "500 is the best";
  Entry e;
  e.score = 300;
  ASSERT_TRUE(store->Insert(e, place));
  // The 500 and the two earlier 300s are ahead, which makes 3.
  EXPECT_EQ(place, 3) << "after the earlier entries of the same score";
  std::vector<Entry> top;
  ASSERT_TRUE(store->Top(3, top));
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].score, 500);
  EXPECT_EQ(top[2].score, 300);
  int64_t n = 0;
  ASSERT_TRUE(store->Count(n));
  EXPECT_EQ(n, 5);
}

}  // namespace
