/*
 * Checks the player's progress record: new_game against the shared starting values,
 * init_playerdata with its flag both ways, the score's shown and stored forms, and count_collected
 * at the edges of its table. Each test builds its own records, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "game/core/progress.h"
#include "starting_values.h"

namespace {

TEST(Progress, NewGameShowsTheStartingValues) {
  PlayerProgress p;
  // The fields set here all differ from the starting values (hearts 2 against 4), so one that
  // new_game left alone would fail the check.
  p.nscore.add(1234);
  p.nrank = 3;
  p.nlevel = 17;
  p.nmaxhearts = 7;
  p.nhearts = 2;
  p.splayername = "Someone";
  p.ncollected[4] = 5;
  p.bolgewehr = true;
  p.new_game();
  ExpectStartingValues(p);
  // A record that was never reset starts the same way.
  PlayerProgress fresh;
  ExpectStartingValues(fresh);
}

struct LevelStart {
  bool bolNew;
  int heartsAfter;
  int ammoAfter;
  int rocketsAfter;
  int collectedAfter;
};

class InitPlayerdata : public ::testing::TestWithParam<LevelStart> {};

TEST_P(InitPlayerdata, RefillsOrCarriesOverAndAlwaysDropsTheRifle) {
  const LevelStart& c = GetParam();
  PlayerProgress p;
  p.nmaxhearts = 6;
  p.nhearts = 2;
  p.nmaxammo = 10;
  p.nammo = 3;
  p.nmaxrockets = 3;
  p.nrockets = 0;
  p.bolgewehr = true;
  p.ncollected[1] = 4;
  p.ntally[1] = 2;
  // With true, hearts rise from 2 to the record's own maximum of 6, not a new game's 4; with false
  // they stay at 2.
  p.init_playerdata(c.bolNew);
  EXPECT_FALSE(p.bolgewehr);
  EXPECT_EQ(p.nhearts, c.heartsAfter);
  EXPECT_EQ(p.nammo, c.ammoAfter);
  EXPECT_EQ(p.nrockets, c.rocketsAfter);
  EXPECT_EQ(p.ncollected[1], c.collectedAfter);
  EXPECT_EQ(p.ntally[1], c.bolNew ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Both, InitPlayerdata,
                         ::testing::Values(LevelStart{true, 6, 10, 3, 0},    // a normal level start
                                           LevelStart{false, 2, 3, 0, 4}));  // straight from a challenge level

TEST(Progress, ScoreOffsetNeverShows) {
  ProgressScore s;
  // With a zero offset the checks below could not tell the stored score from the shown one.
  EXPECT_GT(ProgressScore::kOffset, 0);
  EXPECT_EQ(s.shown(), 0);
  EXPECT_EQ(s.stored_with_offset(), ProgressScore::kOffset);
  s.add(50);
  s.add(100);
  EXPECT_EQ(s.shown(), 150);
  EXPECT_EQ(s.stored_with_offset(), 150 + ProgressScore::kOffset);
  // A saved game carries the stored value; loading it back shows the same score.
  ProgressScore loaded;
  loaded.set_stored_with_offset(s.stored_with_offset());
  EXPECT_EQ(loaded.shown(), 150);
  loaded.set_shown(7);
  EXPECT_EQ(loaded.stored_with_offset(), 7 + ProgressScore::kOffset);
  s.reset();
  EXPECT_EQ(s.shown(), 0);
}

TEST(Progress, CollectionCountersIgnoreTypesOutsideTheTable) {
  PlayerProgress p;
  p.count_collected(0);
  p.count_collected(19);
  p.count_collected(19);
  p.count_collected(20);
  p.count_collected(-1);
  // 0, 19 and 19 count, giving 3; summing the whole table also catches 20 or -1 landing in another
  // slot.
  int total = 0;
  for (int n : p.ncollected) total += n;
  EXPECT_EQ(total, 3);
  EXPECT_EQ(p.ncollected[19], 2);
}

}  // namespace
