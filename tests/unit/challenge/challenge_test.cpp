/*
 * Tests the challenge run: a track in lanes 47 to 53 on which the runner starts at high z and
 * heads for row 0 while stones roll the other way. The track tests lay a whole level and compare
 * two records of it, the entities in bonusengine and the cell codes in levelbonus. The contact
 * tests skip the track, set single entities beside a player and read from hits who was struck and
 * in which order. Time passes only through Update calls of 0.02 s each, so waits are written as
 * step counts. The last tests cover the name prompt, whose confirmation leads into the challenge
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/bonus/challenge_level.h"
#include "game/creatures/collision.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_rolling_stone.h"
#include "game/flow/name_entry.h"
#include "unit/creatures/creature_fixture.h"

namespace {

using creatures::CreatureFixture;
using creatures::Probe;
using creatures::ProbePlayer;

class Challenge : public CreatureFixture {
protected:
  void SetUp() override { Start("challenge", StateChallenge); }

  // Gives the living entities of one art, and an empty list while there is no bonusengine. The
  // cast is unchecked, so ask only for arts whose entities derive from KRSprite.
  std::vector<KRSprite*> Entities(EntityArt art) {
    std::vector<KRSprite*> out;
    if (game->bonusengine)
      for (TG2GroupItem* e : entities_of(*game->bonusengine, art))
        if (!e->Dead()) out.push_back(static_cast<KRSprite*>(e));
    return out;
  }
  // Called after Die() in the table tests, so that each row begins with the previous row's
  // entities dealt with.
  void Sweep() { game->bonusengine->Update(); }
};

// --- the track ---------------------------------------------------------------------

TEST_F(Challenge, LevelOneTrackRunsFrom41To0WithTheBarrierBetween23And29) {
  // The layout is random, so several seeds are tried in the same game. The exact barrier count
  // below also shows that laying a new track leaves no rollers of the previous one alive.
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    game->rnd.Randomize(seed);
    game->progress.nlevel = 1;
    init_challengelevel(*game);
    EXPECT_EQ(game->round.nbonusmaxz, 41.0f);
    EXPECT_EQ(game->round.nbonusminx, 47.0f);
    EXPECT_EQ(game->round.nbonusmaxx, 53.0f);
    std::vector<float> barrier;
    for (KRSprite* e : Entities(ArtFalle)) {
      EXPECT_GE(e->z, 0.0f);
      EXPECT_LE(e->z, 41.0f);
      if (e->x > 53) barrier.push_back(e->z);  // only the barrier reaches past the lanes
    }
    // Sixteen rollers one lane apart stand at 47 to 62. The filter keeps those beyond 53, which
    // are 54 to 62, hence nine.
    ASSERT_EQ(barrier.size(), 9u);  // sixteen rollers from lane 47 on
    EXPECT_TRUE(std::all_of(barrier.begin(), barrier.end(), [&](float z) { return z == barrier[0]; }));
    EXPECT_GE(barrier[0], 23.0f);
    EXPECT_LE(barrier[0], 29.0f);
    for (KRSprite* e : Entities(ArtItem)) {
      EXPECT_GE(e->x, 49.0f);
      EXPECT_LE(e->x, 51.0f);
      EXPECT_EQ(game->level.levelbonus.at(int(e->x), int(e->z)), 150 + e->ntyp) << "its cell glows";
    }
    EXPECT_EQ(game->level.levelbonus.at(46, 0), 218);
    EXPECT_EQ(game->level.levelbonus.at(54, 3), 219);
    EXPECT_EQ(game->level.levelbonus.at(46, 54), 200);
    MeshPlayer* p = add_challengeplayer(*game);
    ASSERT_NE(p, nullptr);
    // Two rows behind the track's start at 41, in the middle of lanes 47 to 53.
    EXPECT_EQ(p->z, 43.0f);
    EXPECT_EQ(p->x, 50.0f);
    EXPECT_EQ(mesh_player(*game), p);
  }
}

// At level 36 the track is 110 rows long, past the 100-row grid: those rows' items and
// traps are made, but nothing is written for them (a write at row 105 of lane 49 would
// land in row 5 of lane 50).
TEST_F(Challenge, LongTrackKeepsItsLengthAndWritesNothingPastRow99) {
  game->progress.nlevel = 36;
  // Kept across the seeds: traps and items fall at random, so a single track need not have one
  // past row 100, but one of the four must.
  float far = 0;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    game->rnd.Randomize(seed);
    init_challengelevel(*game);
    EXPECT_EQ(game->round.nbonusmaxz, 111.0f);
    std::vector<KRSprite*> items = Entities(ArtItem);
    for (KRSprite* e : Entities(ArtFalle)) far = std::max(far, e->z);
    for (KRSprite* e : items) far = std::max(far, e->z);
    for (int x = 47; x <= 53; ++x)
      for (int z = 0; z < 100; ++z) {
        // Checks from the cell back to the item: any code in these lanes must belong to an item
        // standing there, so a write that spilled over from a neighbouring lane would show up as a
        // code without its item.
        const int code = game->level.levelbonus.at(x, z);
        if (code == 0) continue;
        const bool itemHere = std::any_of(items.begin(), items.end(), [&](KRSprite* e) {
          return int(e->x) == x && int(e->z) == z && code == 150 + e->ntyp;
        });
        EXPECT_TRUE(itemHere) << "cell " << x << "," << z << " holds " << code << " without its item";
      }
    for (int z = 100; z < 120; ++z) EXPECT_EQ(game->level.levelbonus.at(49, z), 0);
  }
  EXPECT_GE(far, 100.0f) << "the track's far rows still have their items and traps";
  EXPECT_LE(far, 110.0f);
}

// --- stones ------------------------------------------------------------------------

TEST_F(Challenge, NoStoneBeforeFireNorNearTheEnd) {
  ProbePlayer* p = AddPlayer(50, 0, 30, EntityGroup::Bonus);
  // Any text here holds the stones back; clearing it below starts the run.
  game->challenge.schallengestart = "Start";
  challenge_spawn(*game);
  EXPECT_TRUE(Entities(ArtFallStein).empty()) << "the run has not begun";
  game->challenge.schallengestart.clear();
  struct Row {
    float z;
    bool stone;
  } rows[] = {{30, true}, {8.01f, true}, {8, false}, {3, false}};
  // The limit itself is excluded: at 8.01 a stone still comes, at exactly 8 none does.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.z);
    p->z = r.z;
    // Wound up again for each row, because a spawn sets it back to 0 and the next row would then
    // get no stone for lack of time.
    game->clock.ntotaltime = 5;
    challenge_spawn(*game);
    const auto stones = Entities(ArtFallStein);
    EXPECT_EQ(stones.size(), r.stone ? 1u : 0u);
    if (r.stone) {
      EXPECT_EQ(game->clock.ntotaltime, 0.0) << "the next one at least 2 s later";
      EXPECT_GE(stones[0]->x, 47.0f);
      EXPECT_LE(stones[0]->x, 52.0f);
    }
    for (KRSprite* s : stones) s->Die();
    Sweep();
  }
}

TEST_F(Challenge, StoneDropsInRollsTowardTheRunnerAndIsGonePast100) {
  ProbePlayer* p = AddPlayer(50, 0, 30, EntityGroup::Bonus);
  (void)p;
  MeshRollingStone* s = add_bonusrollingstone(*game, 0, 49);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->y, 4.0f);
  // Twenty steps bring it from 4 to 0.8. The twenty-first would reach 0.64, but it comes to rest
  // at 0.77.
  for (int i = 0; i < 21; ++i) s->Update();  // 0.42 s at 8 cells a second: down
  EXPECT_NEAR(s->y, 0.77f, 1e-4f);
  EXPECT_EQ(s->z, 0.0f) << "it rolls only once down";
  for (int i = 0; i < 50; ++i) s->Update();
  EXPECT_NEAR(s->z, 3.5f, 0.01f);  // a second at 3.5 cells a second
  // One step rolls it 0.07 further, to 100.06, which is past the end.
  s->z = 99.99f;
  s->Update();
  EXPECT_TRUE(s->Dead());
}

// --- contacts ----------------------------------------------------------------------

TEST_F(Challenge, WhatTouchesTheRunnerHurtsHimOrNot) {
  // ymove is how far a trap is drawn in (0 is fully out) and nohurt the harmless time it has left.
  // Jumping saves the runner from a roller but not from a spike.
  struct Row {
    const char* what;
    EntityArt art;
    int32_t typ;
    float ymove, nohurt;
    TStatus runner;
    bool hurts;
  } rows[] = {
      {"spike out", ArtFalle, FalleSpikesUp, 0, 0, rennen, true},
      {"spike half out", ArtFalle, FalleSpikesUp, -0.29f, 0, rennen, true},
      {"spike retracted", ArtFalle, FalleSpikesUp, -0.5f, 0, rennen, false},
      {"saw retracted", ArtFalle, FalleSawUp, -0.3f, 0, rennen, false},
      {"spike out jumped over", ArtFalle, FalleSpikesUp, 0, 0, springen, true},
      {"roller run into", ArtFalle, 10, 0, 0, rennen, true},
      {"roller jumped over", ArtFalle, 10, 0, 0, springen, false},
      {"roller that has just hurt", ArtFalle, 10, 0, 0.5f, rennen, false},
      {"cobra", ArtFalle, FalleCobraLeft, 0, 0, rennen, false},
      {"stone", ArtFallStein, 0, 0, 0, rennen, true},
      {"stone that has just hit", ArtFallStein, 0, 0, 0.2f, rennen, false},
  };
  ProbePlayer* p = AddPlayer(50, 0, 20, EntityGroup::Bonus);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    hits.clear();
    p->status = r.runner;
    // The same spot for every row, within touching distance of the runner, so only the state in
    // the row decides the outcome.
    Probe* e = AddProbe(r.art, "e", 50.2f, 0, 19.7f, r.typ, EntityGroup::Bonus);
    e->nYmove = r.ymove;
    e->nnohurt = r.nohurt;
    EXPECT_EQ(check_playerchallenge(*game), r.hurts);
    // The whole list is compared, so the order counts too: the trap or stone is told first, then
    // the player, and each only once.
    if (r.hurts)
      EXPECT_EQ(hits, (std::vector<std::string>{r.art == ArtFalle ? "e:-1" : "e:1", "player:1"}));
    else
      EXPECT_TRUE(hits.empty());
    e->Die();
    Sweep();
  }
}

// A real roller and a real stone: one hurt, then harmless for their time.
TEST_F(Challenge, RollerHurtsOncePerItsHarmlessTimeAndAStoneFor1s) {
  ProbePlayer* p = AddPlayer(50, 0, 20, EntityGroup::Bonus);
  p->status = rennen;
  // The row comes before the lane in this call: z 19.8, x 50.
  MeshFalle* roller = add_challengefalle(*game, 10, 19.8f, 50, cube.get());
  ASSERT_NE(roller, nullptr);
  EXPECT_FALSE(roller->bolshoot);
  EXPECT_TRUE(check_playerchallenge(*game));
  EXPECT_FALSE(check_playerchallenge(*game)) << "once per harmless time";
  // 51 steps are 1.02 s.
  for (int i = 0; i < 51; ++i) roller->Update();
  EXPECT_TRUE(check_playerchallenge(*game)) << "and again after it";
  roller->Die();
  Sweep();

  hits.clear();
  // A real stone writes nothing to hits, so only the player's entry is expected.
  MeshRollingStone* s = add_bonusrollingstone(*game, 0, 50);
  ASSERT_NE(s, nullptr);
  s->mesh = cube.get();
  s->y = 0.3f, s->z = 19.8f;
  EXPECT_TRUE(check_playerchallenge(*game));
  EXPECT_EQ(hits, (std::vector<std::string>{"player:1"}));
  // The checks at 49 and 51 steps lie on either side of 1 s, so rounding at the fiftieth cannot
  // tip the result. Each Update moves the stone, so it is put back every time.
  for (int i = 0; i < 49; ++i) {
    s->Update();
    s->y = 0.3f, s->z = 19.8f;  // held where it touches
  }
  EXPECT_FALSE(check_playerchallenge(*game)) << "0.98 s after the hit";
  s->Update();
  s->Update();
  s->y = 0.3f, s->z = 19.8f;
  EXPECT_TRUE(check_playerchallenge(*game)) << "1.02 s after it";
}

// Picking up an item also makes check_playerchallenge return true, so true does not by itself mean
// a hurt. Here only the item appears in hits, not the player.
TEST_F(Challenge, ItemsGiveFiftyAndTheDiamondAHundred) {
  AddPlayer(50, 0, 20, EntityGroup::Bonus);
  struct Row {
    int32_t typ;
    int32_t points;
  } rows[] = {{2, 50}, {6, 50}, {11, 100}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typ);
    hits.clear();
    const int32_t before = game->progress.nscore.shown();
    const int32_t counted = game->progress.ncollected[size_t(r.typ)];
    AddProbe(ArtItem, "i", 50, 0, 20, r.typ, EntityGroup::Bonus);
    EXPECT_TRUE(check_playerchallenge(*game));
    EXPECT_EQ(game->progress.nscore.shown() - before, r.points);
    EXPECT_EQ(game->progress.ncollected[size_t(r.typ)], counted + 1);
    EXPECT_EQ(hits, (std::vector<std::string>{"i:0"}));
    for (KRSprite* e : Entities(ArtItem)) e->Die();
    Sweep();
  }
}

// --- drawing budget ----------------------------------------------------------------

TEST(ChallengeDraw, DistancesFollowTheFrameRate) {
  // The rows fit half the frame rate, at most 20 for the right wall and at least 20 for the left
  // wall and floor: 30 gives 15, 20 and 20, while 100 gives 20, 50 and 50.
  struct Row {
    int32_t fps, right, left, floor;
  } rows[] = {{30, 15, 20, 20}, {100, 20, 50, 50}, {40, 20, 20, 20}, {0, 0, 20, 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fps);
    const challenge::DrawDistances d = challenge::draw_distances(r.fps);
    EXPECT_EQ(d.rightwall, r.right);
    EXPECT_EQ(d.leftwall, r.left);
    EXPECT_EQ(d.floor, r.floor);
  }
}

// --- the name prompt ---------------------------------------------------------------

TEST(NameEntry, KeysEditTheName) {
  // The codes are virtual keys, where a letter key has the code of its capital; 'b' is 98, which
  // is 2 on the number pad. The limit of sixteen applies to adding only, so a full name can still
  // be shortened.
  struct Row {
    const char* what;
    std::string before;
    uint8_t vk;
    std::string after;
  } rows[] = {
      {"a letter, upper case", "", 'B', "B"},
      {"a digit", "B", '7', "B7"},
      {"minus", "B7", 189, "B7-"},
      {"space refused", "AB", ' ', "AB"},
      {"comma refused", "AB", 188, "AB"},
      {"a lower-case code is no letter key", "AB", 'b', "AB"},
      {"period refused", "AB", 190, "AB"},
      {"slash refused", "AB", 191, "AB"},
      {"backspace", "AB", 8, "A"},
      {"the other backspace", "AB", 14, "A"},
      {"backspace on nothing", "", 8, ""},
      {"fifteen take one more", "ABCDEFGHIJKLMNO", 'P', "ABCDEFGHIJKLMNOP"},
      {"sixteen are the most", "ABCDEFGHIJKLMNOP", 'Q', "ABCDEFGHIJKLMNOP"},
      {"but can be shortened", "ABCDEFGHIJKLMNOP", 8, "ABCDEFGHIJKLMNO"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string name = r.before;
    nameentry_edit(name, r.vk);
    EXPECT_EQ(name, r.after);
  }
}

class NameEntryGame : public GameFixture {
protected:
  void SetUp() override {
    MakeGame("challenge");
    game->flow.nstate = StateNameEntry;
    game->progress.splayername.clear();
  }
};

TEST_F(NameEntryGame, WarnsWhileASaveOfTheNameExistsAndConfirmsWithReturn) {
  // The unnamed stream closes at the end of this statement, so the file is there before the first
  // key.
  std::ofstream(dir / "BO.sav") << "x";
  nameentry_key(*game, 'B');
  EXPECT_FALSE(game->challenge.bolsaveexists);
  nameentry_key(*game, 'O');
  EXPECT_TRUE(game->challenge.bolsaveexists) << "BO.sav is there";
  // Every key looks for the save anew: BOB has none, and the backspace returns to BO, which has.
  nameentry_key(*game, 'B');
  EXPECT_FALSE(game->challenge.bolsaveexists);
  nameentry_key(*game, 8);
  EXPECT_TRUE(game->challenge.bolsaveexists);
  EXPECT_EQ(game->flow.nstate, StateNameEntry);
  nameentry_key(*game, 13);
  EXPECT_EQ(game->flow.nstate, StateChallenge) << "the warning does not stop the confirmation";
  EXPECT_EQ(game->progress.splayername, "BO");
}

TEST_F(NameEntryGame, AnEmptyNameBecomesPlayer1) {
  // The prompt refuses spaces, so the blank name is set directly. The state is reset each time
  // because Return has already moved it on.
  for (const char* typed : {"", "  "}) {
    game->flow.nstate = StateNameEntry;
    game->progress.splayername = typed;
    nameentry_key(*game, 13);
    EXPECT_EQ(game->progress.splayername, "Player 1");
    EXPECT_EQ(game->flow.nstate, StateChallenge);
  }
}

}  // namespace
