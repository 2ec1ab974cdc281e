/*
 * Checks which notice a score gain brings, the rank table lookups, what a gained rank buys in the
 * shop, and where the player lands when he leaves the shrine. The notice tests feed scores to
 * score_announcement with one ScoreState that remembers the last rank and place, so the order of
 * the gains matters. ScoreGame goes through add_score on a whole game, which adds the text and the
 * timer. The shop tests compare choice_offered with what buy_choice then does to a PlayerProgress.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/level_state.h"
#include "game/core/progress.h"
#include "game/core/score_state.h"
#include "game/flow/levelup_shop.h"
#include "game/level/start_game.h"
#include "game/render/hud_layout.h"
#include "game/scores/rank_table.h"
#include "game/scores/score_check.h"
#include "support/game_fixture.h"

namespace {

// A run of score gains in one game; each entry the displayed score after the gain and
// whether that gain brought the rank notice.
struct Gain {
  int32_t score;
  bool announced;
};

// Each case starts with a new ScoreState, which its gains share in order. Past the threshold of
// 5000, a score of 5001 or 5050 is news, but a jump to 5250 is not, even though nothing was shown
// before.
TEST(ScoreCheck, RanksAreAnnouncedOnceAndOnlyInsideTheWindow) {
  struct Case {
    const char* name;
    std::vector<Gain> gains;
  };
  const Case cases[] = {
      {"passing the first threshold is never news", {{1990, false}, {2050, false}, {2150, false}}},
      {"reaching 5050 shows once, 5150 not again", {{4990, false}, {5050, true}, {5150, false}, {5199, false}}},
      {"one jump past the window shows nothing", {{4990, false}, {5250, false}}},
      {"exactly on the threshold is not past it", {{5000, false}, {5001, true}}},
      {"the next rank is news again", {{5050, true}, {10100, true}, {10150, false}}},
      {"the last rank is announced", {{200001, true}}},
  };
  for (const Case& c : cases) {
    ScoreState st;
    for (const Gain& g : c.gains) {
      const ScoreNotice n = score_announcement(st, g.score, std::nullopt);
      EXPECT_EQ(n.kind == ScoreNotice::Rank, g.announced) << c.name << " at " << g.score;
    }
  }
}

// The table runs from best to tenth, and equalling an entry is enough: 2299 brings nothing, while
// 2300 ties the last entry and takes place 10.
TEST(ScoreCheck, HighScorePlacesAreAnnouncedOnceAndNotOverAShowingNotice) {
  const LocalScores table{9000, 8000, 7000, 6000, 5000, 4000, 3000, 2500, 2400, 2300};
  ScoreState st;
  EXPECT_EQ(score_announcement(st, 2299, table).kind, ScoreNotice::None);
  ScoreNotice n = score_announcement(st, 2300, table);
  EXPECT_EQ(n.kind, ScoreNotice::Place);
  EXPECT_EQ(n.place, 10);
  EXPECT_EQ(score_announcement(st, 2350, table).kind, ScoreNotice::None);  // still place 10
  // Set by hand, because score_announcement leaves the timer to its caller. 2450 has passed 2400
  // and would be place 9, but a running notice holds it back.
  st.nnoticetime = 1.0f;
  EXPECT_EQ(score_announcement(st, 2450, table).kind, ScoreNotice::None);  // a notice is showing
  st.nnoticetime = 0;
  n = score_announcement(st, 6500, table);
  EXPECT_EQ(n.kind, ScoreNotice::Place);
  EXPECT_EQ(n.place, 4);
  n = score_announcement(st, 7050, table);
  EXPECT_EQ(n.kind, ScoreNotice::Place);
  EXPECT_EQ(n.place, 3);
  // A rank inside its window wins the line over the place found in the same check; both
  // are remembered.
  n = score_announcement(st, 10050, table);
  EXPECT_EQ(n.kind, ScoreNotice::Rank);
  EXPECT_EQ(st.nlastplace, 1);
}

class ScoreGame : public GameFixture {};

TEST_F(ScoreGame, AGainShowsTheNoticeForFourSecondsAndANewGameForgetsTheRank) {
  MakeGame("scores");
  game->progress.nscore.set_shown(4990);
  // 4990 + 50 = 5040 is past 5000, so the rank is announced. The next gain, to 5090, is still
  // inside the window; the timer staying at zero shows that the rank is not announced twice.
  add_score(*game, 50);
  EXPECT_EQ(game->score.nnotice, "New Rank received, find a LevelUp-Sphere");
  EXPECT_FLOAT_EQ(game->score.nnoticetime, 4.0f);
  game->score.nnoticetime = 0;
  add_score(*game, 50);
  EXPECT_FLOAT_EQ(game->score.nnoticetime, 0.0f);
  // The table's tenth place is reached: the place is announced with its number.
  game->hooks.local_highscores = [](LocalScores& t) {
    t = {9000, 8000, 7000, 6000, 5500, 5400, 5300, 5200, 5150, 5100};
    return true;
  };
  add_score(*game, 50);  // 5140
  EXPECT_EQ(game->score.nnotice, "New local highscore entry: 10");
  // A new game announces its ranks again.
  start_game(*game);
  game->progress.nscore.set_shown(4990);
  game->score.nnoticetime = 0;
  // 5050 is below the table's lowest entry, 5100, so only the rank can bring a notice. The line
  // last held the place text, so finding the rank text proves a new announcement.
  add_score(*game, 60);
  EXPECT_EQ(game->score.nnotice, "New Rank received, find a LevelUp-Sphere");
}

// Valid indexes are 0 to 10. Beyond them the nearest end answers: 11 gives the last threshold and
// -3 the first.
TEST(RankTable, LookupsStayInsideTheTable) {
  EXPECT_EQ(kRankTable.size(), 11u);
  EXPECT_EQ(rank_threshold(0), 2000);
  EXPECT_EQ(rank_threshold(10), 200000);
  EXPECT_EQ(rank_threshold(11), 200000);
  EXPECT_EQ(rank_threshold(-3), 2000);
  EXPECT_STREQ(rank_entry(1).sName, "Grave Robber");
}

PlayerProgress Fresh(int32_t shown, int32_t rank) {
  PlayerProgress p;
  p.new_game();
  p.nscore.set_shown(shown);
  p.nrank = rank;
  return p;
}

std::vector<bool> Offered(const PlayerProgress& p) {
  std::vector<bool> v;
  for (int i = 0; i < 5; ++i) v.push_back(choice_offered(p, i));
  return v;
}

// 5100 is enough for the step from rank 1 but not for the one from rank 2, so a single purchase
// dims all five choices, not just the one bought.
TEST(LevelUpShop, OneRankBuysOneChoiceThenEverythingIsDimmed) {
  PlayerProgress p = Fresh(5100, 1);
  EXPECT_EQ(Offered(p), std::vector<bool>(5, true));
  EXPECT_TRUE(buy_choice(p, 3));
  EXPECT_EQ(p.nrank, 2);
  EXPECT_EQ(p.nspeedup, 1);
  EXPECT_EQ(Offered(p), std::vector<bool>(5, false));
  // A second click on a button that just went dim still arrives: it buys nothing and
  // spends no rank.
  EXPECT_FALSE(buy_choice(p, 3));
  EXPECT_FALSE(buy_choice(p, 0));
  EXPECT_EQ(p.nrank, 2);
  EXPECT_EQ(p.nspeedup, 1);
  EXPECT_EQ(p.nmaxhearts, 4);
}

// A score of 100000 is more than rank 1 asks for, so only the limit of each choice decides. setup
// runs after Fresh so that it can replace the starting values, and check is null where nothing may
// be bought.
TEST(LevelUpShop, ChoicesFollowTheirLimitsAndApplyTheirEffects) {
  struct Case {
    const char* name;
    int choice;
    void (*setup)(PlayerProgress&);
    bool offered;
    void (*check)(const PlayerProgress&);
  };
  const Case cases[] = {
      {"rockets offered at 2", 2, [](PlayerProgress& p) { p.nmaxrockets = 2; p.nrockets = 1; }, true,
       [](const PlayerProgress& p) { EXPECT_EQ(p.nmaxrockets, 3); EXPECT_EQ(p.nrockets, 2); }},
      {"rockets dimmed at 3", 2, [](PlayerProgress& p) { p.nmaxrockets = 3; }, false, nullptr},
      {"hearts 3/4 become 4/5", 0, [](PlayerProgress& p) { p.nhearts = 3; }, true,
       [](const PlayerProgress& p) { EXPECT_EQ(p.nhearts, 4); EXPECT_EQ(p.nmaxhearts, 5); }},
      {"hearts dimmed at 8", 0, [](PlayerProgress& p) { p.nmaxhearts = 8; }, false, nullptr},
      {"ammunition 6/6 becomes 8/8", 1, [](PlayerProgress&) {}, true,
       [](const PlayerProgress& p) { EXPECT_EQ(p.nammo, 8); EXPECT_EQ(p.nmaxammo, 8); }},
      {"ammunition dimmed at 12", 1, [](PlayerProgress& p) { p.nmaxammo = 12; }, false, nullptr},
      {"climbing dimmed at 4", 4, [](PlayerProgress& p) { p.nclimbup = 4; }, false, nullptr},
      {"no choice past the five", 5, [](PlayerProgress&) {}, false, nullptr},
  };
  for (const Case& c : cases) {
    PlayerProgress p = Fresh(100000, 1);
    c.setup(p);
    EXPECT_EQ(choice_offered(p, c.choice), c.offered) << c.name;
    EXPECT_EQ(buy_choice(p, c.choice), c.offered) << c.name;
    EXPECT_EQ(p.nrank, c.offered ? 2 : 1) << c.name;
    if (c.check) c.check(p);
  }
}

TEST(LevelUpShop, ButtonsKeepClearOfTheDataBoxesEachOtherAndTheFootLine) {
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
  };
  // A button joins this list only after its own check, so it is never compared with itself and
  // each pair of buttons is tested once.
  std::vector<Box> taken;
  PlayerProgress p;
  int i = 0;
  for (const HudRect& r : playerdata_layout(p, "Grave Robber", "Score", "NextLevelUp").rects)
    taken.push_back({"data box " + std::to_string(i++), r.x, r.y, r.x + r.w, r.y + r.h});
  // "Press ESC to exit", centred at 720 in the second font at 0.5.
  taken.push_back({"the foot line", 0, 716, 1024, 752});
  for (size_t c = 0; c < kShopChoices.size(); ++c) {
    const ShopChoice& b = kShopChoices[c];
    const Box face{"button " + std::to_string(c), b.x + kShopFace[0], b.y + kShopFace[1],
                   b.x + kShopFace[0] + kShopFace[2], b.y + kShopFace[1] + kShopFace[3]};
    EXPECT_GE(face.x0, 0) << face.name;
    EXPECT_LE(face.x1, 1024) << face.name;
    for (const Box& t : taken) {
      // Boxes are apart when one ends before the other begins on either axis; a shared edge is
      // allowed.
      const bool apart = face.x1 <= t.x0 || t.x1 <= face.x0 || face.y1 <= t.y0 || t.y1 <= face.y0;
      EXPECT_TRUE(apart) << face.name << " overlaps " << t.name;
    }
    taken.push_back(face);
  }
}

TEST(LevelUpShop, NoPurchaseOnceTheLastRankIsTaken) {
  PlayerProgress p = Fresh(900000, 10);
  EXPECT_FALSE(levelup_earned(p));
  EXPECT_EQ(Offered(p), std::vector<bool>(5, false));
  EXPECT_FALSE(buy_choice(p, 3));
  EXPECT_EQ(p.nrank, 10);
  // One rank below the top a purchase is still possible. It takes nrank to 10, and the next one is
  // refused although 900000 is past the last threshold of 200000.
  p.nrank = 9;
  EXPECT_TRUE(buy_choice(p, 3));
  EXPECT_FALSE(buy_choice(p, 4));
  EXPECT_EQ(p.nrank, 10);
}

// He first tries the cell behind him and turns that way, then the cell he faces; with both walled
// he keeps his place and facing. He lands on a whole cell: from 5.02 he comes to 6, not 6.02.
TEST(LevelUpShop, LeavingStepsOffTheShrine) {
  // A floor at row 4, the shrine at (5, 5); walls where a case needs them.
  struct Case {
    const char* name;
    TRicht facing;
    bool wallRight, wallLeft;
    float x;
    TRicht after;
  };
  const Case cases[] = {
      {"facing left, free right: one cell right, facing right", links, false, false, 6, rechts},
      {"facing right, free left: one cell left, facing left", rechts, false, false, 4, links},
      {"facing left, wall right: one cell left", links, true, false, 4, links},
      {"walls both sides: he stays", links, true, true, 5.02f, links},
  };
  for (const Case& c : cases) {
    LevelState lv;
    for (int x = 0; x < 10; ++x) lv.levelmitte.set(x, 4, 200);
    lv.levelmitte.set(5, 5, 229);
    if (c.wallRight) lv.levelmitte.set(6, 5, 200);
    if (c.wallLeft) lv.levelmitte.set(4, 5, 200);
    PlayerMoveState p;
    p.x = 5.02f;
    p.y = 5;
    p.richt = c.facing;
    step_off_shrine(lv, p);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.name;
    EXPECT_EQ(p.richt, c.after) << c.name;
    if (p.x != 5.02f) {
      EXPECT_FLOAT_EQ(p.nDestX, p.x) << c.name;
    }
  }
}

}  // namespace
