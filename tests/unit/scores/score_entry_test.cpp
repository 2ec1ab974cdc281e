/*
 * Checks how a score enters the ten-place table and when a finished game is good enough for it.
 * The InsertScore tests call insert_into_table on tables of their own and compare the place it
 * returns, the order of the scores and the names. The ScoreEntry tests go through a whole game:
 * its hooks load the table, progress supplies name, score and level, and insert_score leaves the
 * place in the menu state and the table in the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/registration.h"
#include "game/scores/local_scores.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<int32_t> Scores(const ScoreTable& t) {
  std::vector<int32_t> v;
  for (const auto& e : t) v.push_back(e.score);
  return v;
}

// The built-in table (1000 ... 100) with "Player 1" at place 5 (600).
ScoreTable WithPlayerAtFive() {
  ScoreTable t = builtin_scoretable();
  // Names of their own show which entry moved: "N3" began at place 3, wherever it stands
  // afterwards.
  for (size_t i = 0; i < t.size(); ++i) t[i].name = "N" + std::to_string(i + 1);
  t[4].name = "Player 1";
  return t;
}

// The result is the place counted from 1, or 0 when the table stays as it was.
TEST(InsertScore, EntersAtItsPlaceAndHoldsEachNameOnce) {
  struct Case {
    const char* what;
    ScoreTable table;
    int32_t score;
    const char* name;
    int32_t place;
    std::vector<int32_t> scores;
    std::vector<std::string> names;  // the first six, when given
  };
  const ScoreTable builtin = builtin_scoretable();
  // An equal score goes in front of the one already there, so 1000 takes place 1 and pushes the
  // old 1000 to 2. When the player is already listed, the old entry goes instead of the last: with
  // 950 the 600 disappears and the final 100 stays.
  const Case cases[] = {
      {"1000 takes place 1, the last drops out", builtin, 1000, "Ada", 1,
       {1000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}, {"Ada", "Zembrolight"}},
      {"equal to the last entry still enters", builtin, 100, "Ada", 10,
       {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, {}},
      {"below the last entry: nothing", builtin, 99, "Ada", 0, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, {}},
      {"Player 1 at 5 scoring for 2: one entry, at 2", WithPlayerAtFive(), 950, "Player 1", 2,
       {1000, 950, 900, 800, 700, 500, 400, 300, 200, 100}, {"N1", "Player 1", "N2", "N3", "N4", "N6"}},
      {"Player 1 at 5 scoring for 5 again: replaced in place", WithPlayerAtFive(), 650, "Player 1", 5,
       {1000, 900, 800, 700, 650, 500, 400, 300, 200, 100}, {"N1", "N2", "N3", "N4", "Player 1", "N6"}},
      {"Player 1 holds a better place: it stays", WithPlayerAtFive(), 250, "Player 1", 0,
       {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, {"N1", "N2", "N3", "N4", "Player 1", "N6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // insert_into_table changes the table it is given, so it gets a copy of the case's.
    ScoreTable t = c.table;
    EXPECT_EQ(insert_into_table(t, c.score, c.name, "hi", "Pathfinder", 7), c.place);
    EXPECT_EQ(Scores(t), c.scores);
    // A case that lists no names skips this check, and a short list checks only the top places.
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(t[i].name, c.names[i]) << "place " << i + 1;
    int held = 0;
    for (const auto& e : t) held += e.name == c.name;
    EXPECT_LE(held, 1) << "a name is held at most once";
    // Place 0 means no entry was made; 0 - 1 as an index would point far outside the table.
    if (c.place > 0) {
      EXPECT_EQ(t[size_t(c.place - 1)].rank, "Pathfinder");
      EXPECT_EQ(t[size_t(c.place - 1)].level, 7);
    }
  }
}

TEST(InsertScore, LongTextsAreCutAndScoresShowSixDigits) {
  ScoreTable t = builtin_scoretable();
  // Each text has a limit of its own: 20 for the name, 32 for the statement and 30 for the rank.
  insert_into_table(t, 5000, std::string(30, 'n'), std::string(40, 's'), std::string(40, 'r'), 3);
  EXPECT_EQ(t[0].name.size(), 20u);
  EXPECT_EQ(t[0].statement.size(), 32u);
  EXPECT_EQ(t[0].rank.size(), 30u);
  EXPECT_EQ(six_digits(950), "000950");
  EXPECT_EQ(six_digits(0), "000000");
  // Six digits is the least width, not a limit; a longer number stays whole.
  EXPECT_EQ(six_digits(1234567), "1234567");
}

class ScoreEntry : public GameFixture {
protected:
  // The tests below count on the built-in scores 1000 to 100 being loaded.
  void SetUp() override {
    MakeGame("scores");
    register_local_scores(*game);
    game->hooks.load_local_scores();
    game->progress.new_game();
  }
};

TEST_F(ScoreEntry, OnlyAScoreAboveTheLastEntryOrTheOnlineMinimumQualifies) {
  struct Case {
    int32_t score;
    std::optional<int32_t> online;
    bool qualifies;
  };
  // Both limits must be beaten, not just reached: 100 fails against the last entry, although
  // insert_into_table would still take it. With an online minimum of 50, a score of 60 qualifies
  // even though it is too low for the local table. An empty optional means there is no online
  // minimum to beat.
  const Case cases[] = {{100, {}, false}, {101, {}, true}, {50, {}, false}, {60, 50, true}, {50, 50, false}};
  for (const Case& c : cases) {
    game->progress.nscore.set_shown(c.score);
    EXPECT_EQ(score_qualifies(*game, c.online), c.qualifies) << c.score;
  }
}

TEST_F(ScoreEntry, TheFinishedGameGoesIntoTheFile) {
  game->progress.splayername = "Indy";
  game->progress.nscore.set_shown(850);
  game->progress.nlevel = 7;
  insert_score(*game);
  // 850 comes after 1000 and 900, so it takes place 3.
  EXPECT_EQ(game->menu.nlocalplace, 3);
  std::ifstream f(dir / "Pelmora.HSC", std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(f), {}};
  const auto t = decode_scoretable(b);
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)[2].name, "Indy");
  EXPECT_EQ((*t)[2].score, 850);
  EXPECT_EQ((*t)[2].level, 7);
  // The former last entry, 100, has dropped out, which leaves 200 at the end.
  EXPECT_EQ((*t)[9].score, 200);
}

}  // namespace
