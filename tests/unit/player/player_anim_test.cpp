// The hero's animation: firing, rockets, switches, the jump's height and turning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_player.h"
#include "game/creatures/player_anim.h"
#include "player_fixture.h"
#include "support/game_fixture.h"
#include "support/recording_effects.h"

namespace {

// Angles are in radians: 0 faces right, kPi left and -kPi / 2 the camera.
constexpr float kPi = 3.14159265f;

// A bullet's values as they were when Run first saw it, copied because the bullet itself flies on.
struct Shot {
  float x, y;
  int32_t typ;
  TRicht richt;
};

class PlayerAnim : public GameFixture {
protected:
  // Borrowed: the game owns the object, and SetUp takes the pointer before moving the owner away.
  RecordingEffects* fx = nullptr;
  ScriptInput input;
  MeshPlayer* player = nullptr;
  // The statuses passed through, without repeats in a row, beginning with the one given to Set.
  std::vector<TStatus> statuses;
  std::vector<Shot> shots;
  // Bullets already noted, told apart by address.
  std::set<const KRSprite*> seen;

  // Leaves the player at rest in cell (6, 1), facing right. The strings of build_level run from
  // top to bottom while y counts upwards, so the # row is y 0 and the player stands on it.
  void SetUp() override {
    MakeGame("player");
    auto rec = std::make_unique<RecordingEffects>();
    fx = rec.get();
    game->set_effects(std::move(rec));
    // Binds the key that FireTwoWithoutRocketsOnlyClicks presses.
    game->settings.keyfire2 = KFire2;
    game->flow.nstate = StateAction;
    game->clock.nroundtime = 5;
    build_level(game->level, {
                                 "                ",
                                 "                ",
                                 "################",
                             });
    player = add_player(*game, nullptr);
    player->input = &input;
    // Position and destination are set to the same cell, so no unfinished walk carries the player
    // away.
    player->x = player->nDestX = 6;
    player->y = player->nDesty = 1;
    player->yreihe = 1;
    player->z = 0;
    Set(Stehen, rechts);
  }

  // Puts the player straight into a status, without the steps that normally lead there. Both
  // angles get the same value, so no turn is under way, and the record in statuses starts afresh.
  void Set(TStatus status, TRicht richt) {
    player->status = status;
    player->richt = richt;
    player->nrotatey = player->nrotateto = richt == links ? kPi : richt == rechts ? 0 : -kPi / 2;
    player->set_playeranim(true);
    statuses = {status};
  }

  // Update steps, each with one drawn frame; new shots are noted where they appear.
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      // The bullets are looked up right after animate, so one fired there is noted at its starting
      // point, before the next Update can move it.
      game->engine->Update();
      player->animate(0.02f);
      // Statuses are sampled once a step, so one entered and left within a step would not be
      // recorded.
      if (statuses.back() != player->status) statuses.push_back(player->status);
      for (TG2GroupItem* item : entities_of(*game->engine, ArtBullet)) {
        auto* b = static_cast<KRSprite*>(item);
        if (seen.insert(b).second) shots.push_back({b->x, b->y, b->ntyp, b->richt});
      }
    }
  }
};

// ammoUsed counts rounds, not bullets: the rifle makes two bullets from one round.
struct FireCase {
  const char* name;
  TStatus start;
  TRicht richt;
  bool rifle;
  std::vector<TStatus> sequence;
  std::vector<Shot> shots;
  int32_t ammoUsed;
};

// The trigger is held for 60 steps, 1.2 s of animation, and then released; the shot may come only
// after the release. Bullets start half a cell to the faced side, at x 6.5 or 5.5 for a player at
// 6. Facing the camera, the statuses run through to the end, but no bullet appears and no ammo is
// used.
TEST_F(PlayerAnim, FireSequence) {
  const FireCase cases[] = {
      {"pistol to the right", Stehen, rechts, false,
       {Stehen, ziehen, anlegen, feuern, wegstecken, wegstehen, Stehen}, {{6.5f, 1.54f, 0, rechts}}, 1},
      {"pistol to the left", Stehen, links, false,
       {Stehen, ziehen, anlegen, feuern, wegstecken, wegstehen, Stehen}, {{5.5f, 1.54f, 0, links}}, 1},
      {"rifle", Stehen, rechts, true, {Stehen, gewehrziehen, gewehrfeuern, gewehrnochmal, gewehrweg, Stehen},
       {{6.5f, 1.35f, 0, rechts}, {6.55f, 1.4f, 0, rechts}}, 1},
      {"facing the camera", anlegen, unten, false, {anlegen, feuern, wegstecken, wegstehen, Stehen}, {}, 0},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(c.name);
    shots.clear();
    // The engine's items are freed for each case, so the player has to be made again. A new bullet
    // could get the address of a freed one and would pass for known if seen were not emptied.
    seen.clear();
    game->engine->FreeItems();
    player = add_player(*game, nullptr);
    player->input = &input;
    player->x = player->nDestX = 6, player->y = player->nDesty = 1, player->yreihe = 1, player->z = 0;
    game->progress.nammo = 5;
    game->progress.bolgewehr = c.rifle;
    Set(c.start, c.richt);
    input.keys = {KFire};
    Run(60);
    EXPECT_TRUE(shots.empty()) << "nothing is fired while the trigger is held";
    // From standing, the hold ends in the aiming status of the weapon in use; the camera case
    // begins in anlegen and stays there.
    EXPECT_EQ(player->status, c.start == Stehen ? (c.rifle ? gewehrfeuern : anlegen) : c.start) << "aiming holds";
    input.keys = {};
    Run(200);
    EXPECT_EQ(statuses, c.sequence);
    ASSERT_EQ(shots.size(), c.shots.size());
    // Shots made in one frame are listed in no particular order.
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.x < b.x; });
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_NEAR(shots[i].x, c.shots[i].x, 1e-5f) << i;
      EXPECT_NEAR(shots[i].y, c.shots[i].y, 1e-5f) << i;
      EXPECT_EQ(shots[i].typ, c.shots[i].typ);
      EXPECT_EQ(shots[i].richt, c.shots[i].richt);
    }
    EXPECT_EQ(game->progress.nammo, 5 - c.ammoUsed);
  }
}

TEST_F(PlayerAnim, ReleasingWithoutBulletsKeepsAiming) {
  // One bullet lets the draw begin. Taking it away during the aim leaves nothing to fire on
  // release, and the player stays in anlegen.
  game->progress.nammo = 1;
  input.keys = {KFire};
  Run(40);
  ASSERT_EQ(player->status, anlegen);
  game->progress.nammo = 0;
  input.keys = {};
  Run(40);
  EXPECT_EQ(player->status, anlegen);
  EXPECT_TRUE(shots.empty());
}

// Set enters feuern2 directly, because the trigger does not lead there without rockets. Both cases
// pass through the same statuses; without a rocket nothing is launched and the count stays at 0
// instead of going negative.
TEST_F(PlayerAnim, Rockets) {
  struct Case {
    int32_t rockets;
    size_t fired;
  } cases[] = {{1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rockets);
    shots.clear();
    game->progress.nrockets = c.rockets;
    Set(feuern2, rechts);
    Run(100);
    EXPECT_EQ(statuses, (std::vector<TStatus>{feuern2, rakete, Stehen}));
    ASSERT_EQ(shots.size(), c.fired);
    if (c.fired) {
      EXPECT_EQ(shots[0].typ, BulletRocket);
      EXPECT_NEAR(shots[0].x, 6.5f, 1e-5f);
      EXPECT_NEAR(shots[0].y, 1.0f, 1e-5f);
      // sounds is not cleared between the cases, so this counts over the whole test; a further row
      // that fires would need a clear first.
      EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), SfxRocketLaunch), 1);
    }
    EXPECT_EQ(game->progress.nrockets, 0);
  }
}

// The trigger pulled while standing with no bullets: one empty click, no draw, no shot.
TEST_F(PlayerAnim, FireWithoutBulletsOnlyClicks) {
  for (bool rifle : {false, true}) {
    SCOPED_TRACE(rifle ? "rifle" : "pistol");
    shots.clear();
    fx->sounds.clear();
    Set(Stehen, rechts);
    game->progress.nammo = 0;
    game->progress.bolgewehr = rifle;
    input.keys = {KFire};
    // A single step with the key down must already give the click; the 60 steps after it show that
    // nothing follows.
    Run(1);
    input.keys = {};
    Run(60);
    EXPECT_EQ(statuses, (std::vector<TStatus>{Stehen}));
    EXPECT_EQ(player->status, Stehen);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), SfxEmptyClick), 1);
    EXPECT_EQ(game->progress.nammo, 0);
  }
}

TEST_F(PlayerAnim, FireTwoWithoutRocketsOnlyClicks) {
  game->progress.nrockets = 0;
  input.keys = {KFire2};
  // The key is held for five steps, and the check leaves open how many clicks that makes.
  Run(5);
  EXPECT_EQ(player->status, Stehen);
  EXPECT_GE(std::count(fx->sounds.begin(), fx->sounds.end(), SfxEmptyClick), 1);
}

// A trap as the switch sees it: it only counts its hits.
class CountingTrap : public KRSprite {
public:
  using KRSprite::KRSprite;
  // Keeps the kind of each hit, so the expected {1} means exactly one hit, of kind 1.
  void Hit(int32_t kind) override { hits.push_back(kind); }
  std::vector<int32_t> hits;
};

TEST_F(PlayerAnim, Switches) {
  // Between two walls the right one breaks.
  game->level.levelmitte.set(6, 1, 193);
  // The switch lies in the player's own cell. One step of KDown turns it from 193 to 194 and
  // starts schalter1; the wall is checked after the 80 steps that finish the movement.
  game->level.levelmitte.set(5, 1, 201);
  game->level.levelmitte.set(7, 1, 202);
  input.keys = {KDown};
  Run(1);
  EXPECT_EQ(player->status, schalter1);
  EXPECT_EQ(game->level.levelmitte.at(6, 1), 194);
  input.keys = {};
  Run(80);
  EXPECT_EQ(statuses, (std::vector<TStatus>{Stehen, schalter1, schalter2, Stehen}));
  EXPECT_EQ(game->level.levelmitte.at(7, 1), 0);
  EXPECT_EQ(game->level.levelmitte.at(5, 1), 201);
  EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), SfxSwitch), 1);

  // With no wall beside it, it sets off every trap.
  game->level.levelmitte.set(5, 1, 0);
  // The right wall broke in the first part, so no wall is left now. The switch stands at 194 from
  // that pull and is put back to 193 to be pulled again.
  game->level.levelmitte.set(6, 1, 193);
  auto* t1 = new CountingTrap(*game, game->engine.get());
  auto* t2 = new CountingTrap(*game, game->engine.get());
  // The traps stand 4 cells to the left and 6 to the right of the player, so neither is beside the
  // switch.
  t1->set_art(ArtFalle), t1->x = 2, t1->y = 1;
  t2->set_art(ArtFalle), t2->x = 12, t2->y = 1;
  input.keys = {KDown};
  Run(1);
  input.keys = {};
  Run(80);
  EXPECT_EQ(t1->hits, std::vector<int32_t>{1});
  EXPECT_EQ(t2->hits, std::vector<int32_t>{1});
}

// The first argument is in tenths of a frame, the second is the jump's first frame. The rise is
// 0.00625 a frame, so frame 270 gives 15 * 0.00625 = 0.09375. By frame 271 the height is 0.15, and
// it falls at the same rate: 12 frames later 0.075, and 0 after 24.
TEST(PlayerAnimTable, JumpHeights) {
  const struct {
    float frame, height;
  } cases[] = {{255, 0.0f}, {263, 0.05f}, {270, 0.09375f}, {271, 0.15f}, {283, 0.075f}, {295, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(jump_height(c.frame * 10, 255), c.height, 1e-5f) << c.frame;
}

TEST(PlayerAnimTable, TurningTakesTheShortWay) {
  const struct {
    float from, to;
    int frames;  // frames of 0.02 s it takes
  } cases[] = {
      {kPi, -kPi / 2, 5},    // left to the camera: on past 3/2 pi, not back through 0
      {-kPi / 2, kPi, 5},    // the camera to left: on past -pi
      {0, kPi, 10},          // right to left has no short way
      {-kPi / 2, 0, 5},
      {0, -kPi / 2, 5},
      {kPi, kPi / 2, 5},     // left to the doorway
  };
  for (const auto& c : cases) {
    float a = c.from, t = c.to;
    int frames = 0;
    float travelled = 0;
    // The comparison is exact, so turn_toward has to land on the target itself; the cap of 100
    // frames ends a turn that swings round it.
    while (a != t && frames < 100) {
      const float before = a;
      turn_toward(a, t, 0.02f);
      // A wrap jumps by 2 pi without turning.
      float d = std::fabs(a - before);
      // A step of 0.3 from -3.1 may come out as 2.88, a difference of 5.98; taken from 2 pi that
      // is 0.3 again.
      if (d > kPi) d = std::fabs(d - 2 * kPi);
      travelled += d;
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.from << " -> " << c.to;
    // A quarter turn taken the long way would cover 3/2 pi, about 4.71, and exceed this limit of
    // about 3.47.
    EXPECT_LE(travelled, kPi + 0.33f) << c.from << " -> " << c.to;
    // The angle may end a whole turn away from the wanted one; remainder removes that, so 3/2 pi
    // counts as -pi / 2.
    EXPECT_NEAR(std::remainder(a - c.to, 2 * kPi), 0.0f, 1e-5f);
  }
}

// A walk from standing in a corridor starts with losGehen; the step at its end, the
// walk's first, is heard.
TEST_F(PlayerAnim, TheFirstStepOfAWalkSounds) {
  build_level(game->level, {
                               "################",
                               "                ",
                               "################",
                           });
  input.keys = {KRight};
  int steps = 0;
  // Going one step at a time stops the loop at the first sight of Gehen, before a second footstep
  // could add to the count.
  while (player->status != Gehen && steps < 200) {
    Run(1);
    ++steps;
  }
  ASSERT_EQ(player->status, Gehen);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), losGehen), statuses.end()) << "the walk starts with losGehen";
  EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), int(SfxFootstep)), 1);
}

}  // namespace
