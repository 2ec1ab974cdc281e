/*
 * Checks both directions of the online high scores without a server. Row text goes into
 * read_onlinelist, and the same result is handed on to online_tips, which draws names through a
 * random function the test supplies. On the way out, make_score_form trims the values,
 * score_form_body encodes and hashes them, and the reply text is turned into a place. The list
 * tests share kNow, because a row's date is judged against it. Only the HTTP test depends on a
 * worker and the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/scores/online_form.h"
#include "game/scores/online_list.h"
#include "platform/http_client.h"

namespace {

// Every field, the last one too, is followed by _COL_, so {"A", "B"} gives A_COL_B_COL__ROW_. The
// fields are read in the order name, statement, rank, score, skill, level, quest, version,
// difficulty, date.
std::string Row(const std::vector<std::string>& fields) {
  std::string r;
  for (const std::string& f : fields) r += f + "_COL_";
  return r + "_ROW_";
}

constexpr double kNow = 46390.0;  // 2027-01-03 in days since 1899-12-30

TEST(OnlineList, ThreeRowsFillTheFirstThreeEntriesOnly) {
  // Line breaks stand between the rows; Bastet is still found by name, so a break must not become
  // part of the name after it.
  const std::string text = Row({"Ammon", "hi", "Pathfinder", "9000", "2", "7", "1", "v1", "0", "20270301"}) + "\n" +
                           Row({"Bastet", "yo", "Grave Robber", "500", "1", "3", "1", "v1", "0", "20270301"}) +
                           "\r\n" + Row({"Chons", "", "", "20", "1", "1", "1", "v1", "0", "x"});
  const OnlineListRead l = read_onlinelist(text, "Bastet", kNow);
  EXPECT_EQ(l.entries[0].name, "Ammon");
  EXPECT_EQ(l.entries[0].score, 9000);
  EXPECT_EQ(l.entries[1].rank, "Grave Robber");
  EXPECT_EQ(l.entries[2].score, 20);
  // count is the index of the last row, 2 for three rows, while place counts from 1: Bastet in
  // entries[1] has place 2.
  EXPECT_EQ(l.count, 2);
  EXPECT_EQ(l.place, 2);
  for (size_t i = 3; i < l.entries.size(); ++i) {
    EXPECT_EQ(l.entries[i].score, 0) << i;
    EXPECT_TRUE(l.entries[i].name.empty()) << i;
  }
  // The newest of the last day (the first of equal dates).
  EXPECT_EQ(l.newestname, "Ammon");
}

struct RowCase {
  const char* what;
  std::string text;
  int32_t score, skill, level, quest, difficulty;
  // An unreadable date leaves date at 0; the tests check only whether there is one.
  bool dated;
  std::string name;
};

TEST(OnlineList, FieldsOfOneRow) {
  // Dates are read as year, day, month: 20270301 is 3 January, while 20270115 would need a month
  // 15. Level 300 becomes 300 - 256 = 44. Fields that a short row lacks stay 0.
  const std::vector<RowCase> cases = {
      // Year, month, day with a day above 12: the day digits are read as the month.
      {"year-month-day date", Row({"N", "S", "Pathfinder", "1200", "2", "7", "1", "v", "0", "20270115"}), 1200, 2, 7,
       1, 0, false, "N"},
      {"year-day-month date", Row({"N", "S", "R", "1200", "2", "7", "1", "v", "0", "20270301"}), 1200, 2, 7, 1, 0,
       true, "N"},
      {"bad number leaves 0, row goes on", Row({"N", "S", "R", "12x", "2", "7", "1", "v", "3", "20270301"}), 0, 2, 7,
       1, 3, true, "N"},
      {"level kept in one byte", Row({"N", "S", "R", "5", "1", "300", "1", "v", "0", ""}), 5, 1, 44, 1, 0, false, "N"},
      {"markers in any case", "N_col_S_CoL_R_COL_77_COL_1_COL_2_COL_3_COL_v_COL_4_COL_20270301_row_", 77, 1, 2, 3, 4,
       true, "N"},
      {"long name cut to 20", Row({std::string(40, 'a'), "", "", "1"}), 1, 0, 0, 0, 0, false, std::string(20, 'a')},
      {"short row", "Lonely_ROW_", 0, 0, 0, 0, 0, false, "Lonely"},
  };
  for (const RowCase& c : cases) {
    const OnlineListRead l = read_onlinelist(c.text, "", kNow);
    const THighscoreRec& e = l.entries[0];
    EXPECT_EQ(e.name, c.name) << c.what;
    EXPECT_EQ(e.score, c.score) << c.what;
    EXPECT_EQ(e.skill, c.skill) << c.what;
    EXPECT_EQ(e.level, c.level) << c.what;
    EXPECT_EQ(e.quest, c.quest) << c.what;
    EXPECT_EQ(e.difficulty, c.difficulty) << c.what;
    EXPECT_EQ(e.date != 0, c.dated) << c.what;
  }
}

TEST(OnlineList, AnUndatableRowIsNeverTheNewest) {
  const std::string text = Row({"Old", "", "", "1200", "2", "7", "1", "v", "0", "20270115"});
  EXPECT_EQ(read_onlinelist(text, "", kNow).newestname, "");
  EXPECT_EQ(read_onlinelist(Row({"New", "", "", "5", "2", "7", "1", "v", "0", "20270301"}), "", kNow).newestname,
            "New");
  // The result is in days on the scale of kNow, and 0 stands for no date.
  EXPECT_EQ(onlinelist_date("20270301"), kNow);
  EXPECT_EQ(onlinelist_date("20232902"), 0) << "29 February of a common year";
}

// Of 1200 rows 1000 are kept, so the last index is 999. P1100 is in the text but past the cap, and
// a name not found gives place -1.
TEST(OnlineList, AtMostAThousandRows) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += Row({"P" + std::to_string(i), "", "", std::to_string(5000 - i)});
  const OnlineListRead l = read_onlinelist(text, "P1100", kNow);
  EXPECT_EQ(l.count, 999);
  EXPECT_EQ(l.entries[999].name, "P999");
  EXPECT_EQ(l.place, -1);
}

TEST(OnlineTips, OneNameOverAndOverDoesNotHang) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += Row({"Same", "", "", "100"});
  const OnlineListRead l = read_onlinelist(text, "", kNow);
  int draws = 0;
  // Every draw is 0, so the same entry comes up each time. Redrawing until the names differ would
  // never end; the counter shows that online_tips gives up and leaves the other two names empty.
  const OnlineTips t = online_tips(l, [&](int32_t n) {
    ++draws;
    return n > 0 ? 0 : 0;
  });
  EXPECT_EQ(t.further[0], "Same");
  EXPECT_TRUE(t.further[1].empty());
  EXPECT_TRUE(t.further[2].empty());
  EXPECT_LT(draws, 100);
  EXPECT_EQ(t.names[0], "Same");
  EXPECT_EQ(t.lowest, 0) << "a short list: any positive score enters it";
}

TEST(OnlineTips, FurtherNamesDiffer) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += Row({"P" + std::to_string(i), "", "", std::to_string(100 - i)});
  const OnlineListRead l = read_onlinelist(text, "", kNow);
  int k = 0;
  // Before the modulo the draws run 0, 0, 1, 1, 2, 2, so equal draws follow each other and must
  // not put one name in twice.
  const OnlineTips t = online_tips(l, [&](int32_t n) { return (k++ / 2) % n; });
  EXPECT_NE(t.further[0], t.further[1]);
  EXPECT_NE(t.further[1], t.further[2]);
  EXPECT_NE(t.further[0], t.further[2]);
}

// A statement of spaces counts as empty. Name, statement and rank each lose their own first
// apostrophe, and are cut to 20, 30 and 30 characters.
TEST(ScoreForm, ValuesAsSent) {
  struct Case {
    const char* what;
    std::string name, statement, rank;
    int32_t score;
    std::string wantName, wantInfo, wantRank;
    int32_t wantScore;
  };
  const std::vector<Case> cases = {
      {"only the first apostrophe", "O'Ne'il", "it's Bob's", "Dr.'s'", 10, "ONe'il", "its Bob's", "Dr.s'", 10},
      {"empty name and statement", "", "  ", "Pathfinder", 5, "Player1", "Statement", "Pathfinder", 5},
      {"cut to the fields", std::string(25, 'n'), std::string(40, 's'), std::string(35, 'r'), 1,
       std::string(20, 'n'), std::string(30, 's'), std::string(30, 'r'), 1},
      {"negative score sent as 0", "A", "B", "C", -48611, "A", "B", "C", 0},
  };
  for (const Case& c : cases) {
    // The numbers after the rank are quest, level and skill, in that order.
    const ScoreForm f = make_score_form(c.name, c.statement, c.rank, 1, 7, 2, c.score);
    EXPECT_EQ(f.name, c.wantName) << c.what;
    EXPECT_EQ(f.info, c.wantInfo) << c.what;
    EXPECT_EQ(f.rank, c.wantRank) << c.what;
    EXPECT_EQ(f.score, c.wantScore) << c.what;
  }
}

TEST(ScoreForm, BodyEncodesValuesAndHashesTheRawOnes) {
  const ScoreForm f = make_score_form("Bob&Co", "a=b c", "Cave tourist", 1, 7, 3, 1234);
  const std::string body = score_form_body(f, "s3cr3");
  // rfind from position 0 is a test for the beginning of the body; it stops before the version,
  // which may change.
  EXPECT_EQ(body.rfind("ModeID=2&Name=Bob%26Co&Info=a%3Db%20c&Rank=Cave%20tourist&Score=1234&Skill=3&Level=7"
                       "&Quest=1&Vers=",
                       0),
            0u)
      << body;
  // The numbers run together without separators: score 1234, skill 3, level 7, quest 1. After them
  // come the version, difficulty 0 and the key.
  const std::string hash = platform::Md5Hex("Bob&Coa=b cCave tourist1234371" + f.vers + "0s3cr3");
  EXPECT_NE(body.find("&Difficulty=0&Hash=" + hash), std::string::npos) << body;
  // The key enters the hash only and must not appear in the body as text.
  EXPECT_EQ(body.find("s3cr3"), std::string::npos);
}

// The inputs of 62 and 80 bytes do not fit one 64-byte block with their padding and length, so
// they cover the step to a second block.
TEST(Md5, Rfc1321TestSuite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(platform::Md5Hex(in), want) << in;
}

// Digits are joined across other characters, and none at all gives -1000. A number that is too
// long saturates rather than wrapping round into a valid place.
TEST(ReplyNumber, DigitsJoinedAndSaturated) {
  EXPECT_EQ(reply_number("Rank: 17"), 17);
  EXPECT_EQ(reply_number("no digits"), -1000);
  EXPECT_EQ(reply_number("1500"), 1500);
  EXPECT_EQ(reply_number("1a2b3"), 123);
  const int64_t big = reply_number(std::string(40, '9'));
  EXPECT_GE(big, 1000) << "40 digits stay out of the place range";
  EXPECT_EQ(big, reply_number(std::string(80, '9')));
  // The reply counts from 0, so 17 becomes place 18 and 999 becomes 1000. For a number outside the
  // list the second argument, 5, comes back.
  const std::pair<std::string, int32_t> places[] = {
      {"Rank: 17", 18}, {"no digits", 5}, {"1500", 5}, {"Rank: 999", 1000}, {std::string(40, '9'), 5}};
  for (const auto& [reply, want] : places) EXPECT_EQ(reply_place(reply, 5), want) << reply;
}

// The worker never holds the caller: a request to a closed port comes back failed while
// the submitting thread goes on at once.
TEST(HttpClient, ReturnsAtOnceAndReportsFailure) {
  platform::HttpClient c;
  platform::HttpRequest req;
  req.url = "http://127.0.0.1:9/";
  req.connectTimeoutMs = 500;
  const auto t0 = std::chrono::steady_clock::now();
  const uint64_t id = c.Submit(req);
  // The limit is far below the 500 ms connect timeout, so a Submit that waited for the connection
  // to time out would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50));
  std::vector<platform::HttpReply> done;
  // Polls for 400 times 5 ms, about 2 s, which leaves room for the connect timeout, and stops at
  // the first batch of replies.
  for (int i = 0; i < 400 && done.empty(); ++i) {
    done = c.TakeFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, id);
  EXPECT_FALSE(done[0].ok);
  EXPECT_EQ(c.Pending(), 0u);
}

}  // namespace
