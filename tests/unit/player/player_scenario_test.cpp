// The player in a game: fixture levels, scripted controls, whole update steps (each
// followed by one drawn frame of 0.02 s), and where he ends up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "game/creatures/mesh_player.h"
#include "game/render/scene_lights.h"
#include "player_fixture.h"
#include "support/game_fixture.h"
#include "support/recording_effects.h"

namespace {


// One stretch of held controls. An empty key set means he lets go and carries on by himself. The
// status is an int rather than a TStatus so that -1 can stand for no check.
struct Phase {
  std::set<int> keys;
  int steps;
  int status = -1;  // expected at the end of the phase (-1: any)
};

// One row of the table. Either callback may be null: setup runs after Place and overrides what it
// set, and check runs last, after the common comparison of x, y and status.
struct Scenario {
  const char* name;
  std::vector<std::string> rows;
  std::function<void(Game&, MeshPlayer&)> setup;
  std::vector<Phase> script;
  float x, y;
  TStatus status;
  std::function<void(Game&, MeshPlayer&, RecordingEffects&)> check;
};

// The game owns the recorder, so fx is only a borrowed pointer. The player in turn points at this
// fixture's input, which is why changing input.keys between steps is enough to steer him.
class PlayerScenario : public GameFixture {
protected:
  RecordingEffects* fx = nullptr;
  ScriptInput input;
  MeshPlayer* player = nullptr;

  void SetUp() override {
    MakeGame("player");
    // The raw pointer has to be taken before the move, which leaves rec empty.
    auto rec = std::make_unique<RecordingEffects>();
    fx = rec.get();
    game->set_effects(std::move(rec));
    game->settings.keyfire2 = KFire2;
    game->flow.nstate = StateAction;
    // Well past the first second, in which a crematory door does not yet take him; the case that
    // needs the early moment sets 0.5 itself.
    game->clock.nroundtime = 5;
  }

  // The player stands at 'P' facing right, done with coming in.
  void Place(const std::vector<std::string>& rows) {
    // Rows without a 'P' give (0, 0), so their setup has to put him somewhere else before the
    // first step.
    AsciiLevel at = build_level(game->level, rows);
    player = add_player(*game, nullptr);
    ASSERT_NE(player, nullptr);
    player->input = &input;
    // Position and destination are set alike, so he has no unfinished walk to complete on the
    // first step.
    player->x = player->nDestX = player->xlast = at.px;
    player->y = player->nDesty = player->ylast = at.py;
    player->yreihe = int32_t(at.py);
    player->z = 0;
    player->status = Stehen;
    player->richt = rechts;
    player->nrotatey = player->nrotateto = 0;
    // Comes after the status is set. Tests that change the status by hand call it again for the
    // same reason, so that animation and status belong together.
    player->set_playeranim(true);
  }

  // One update step of the group (as the frame loop runs it while not frozen) and one
  // drawn frame.
  void Step() {
    // Once the round freezes, the remaining steps of a phase do nothing. A script may therefore
    // ask for more steps than a door needs, and the checks see the state as it was when the round
    // froze.
    if (game->round.bolfrozen) return;
    game->engine->Update();
    player->animate(0.02f);
  }
};

TEST_F(PlayerScenario, Table) {
  const std::vector<std::string> floor = {
      "          ",
      "   P      ",
      "##########",
  };
  auto front = [](char door) {
    std::string doors = "          ";
    doors[3] = door;
    return std::vector<std::string>{doors, "##########"};
  };
  // The door rows have no 'P': he stands in the doorway at (3, 1).
  auto atDoor = [](Game&, MeshPlayer& p) { p.x = p.nDestX = 3, p.y = p.nDesty = 1, p.yreihe = 1; };
  // A cell takes 35 steps at normal speed. Walking splits them into 1 held and 34 released, which
  // shows that a tap commits him to the whole cell; the leap splits them into 3 and 32. The 100
  // steps after the leap climb one row, from y = 1 to y = 2.
  const Scenario cases[] = {
      {"walk one cell", floor, nullptr, {{{KRight}, 1, Gehen}, {{}, 34}}, 4, 1, Stehen, nullptr},
      {"the exit door", front('E'), atDoor, {{{KDown}, 1, rausgehen}, {{}, 60, Stehen}}, 3, 1, Stehen,
       [](Game& g, MeshPlayer& p, RecordingEffects& fx) {
         EXPECT_EQ(p.z, 1.0f);
         EXPECT_TRUE(g.round.bolfrozen);
         EXPECT_EQ(g.flow.nnextstate, StateBonusTally);
         EXPECT_EQ(g.flow.nprevstate, StateAction);
         EXPECT_EQ(std::count(fx.sounds.begin(), fx.sounds.end(), SfxDoorOpens), 1);
       }},
      {"a crematory door in the first second", front('C'),
       [](Game& g, MeshPlayer& p) {
         // Still inside the first second, so the same key that opens the door in the next case
         // only makes him duck.
         g.clock.nroundtime = 0.5;
         p.x = p.nDestX = 3, p.y = p.nDesty = 1, p.yreihe = 1;
       },
       {{{KDown}, 5}}, 3, 1, ducken,
       [](Game& g, MeshPlayer& p, RecordingEffects&) {
         EXPECT_EQ(p.z, 0.0f);
         EXPECT_FALSE(g.round.bolfrozen);
       }},
      {"a crematory door later", front('C'), atDoor, {{{KDown}, 1, rausgehen}, {{}, 60}}, 3, 1, Stehen,
       [](Game& g, MeshPlayer&, RecordingEffects&) {
         EXPECT_TRUE(g.round.bolfrozen);
         EXPECT_EQ(g.flow.nnextstate, StateBonusLevel);
         EXPECT_FALSE(g.round.bolcrumble);
       }},
      {"a pair of transport doors",
       {
           "          ",
           "        T ",
           "      ####",
           "  T       ",
           "##########",
       },
       [](Game& g, MeshPlayer& p) {
         // Each record names a door's own cell and then its partner's: from (2, 1) to (8, 3), and
         // the second record leads back.
         g.level.doortable[0] = {2, 1, 8, 3};
         g.level.doortable[1] = {8, 3, 2, 1};
         p.x = p.nDestX = 2, p.y = p.nDesty = 1, p.yreihe = 1;
       },
       {{{KDown}, 1, rausgehen}, {{}, 300}}, 8, 3, Stehen,
       [](Game& g, MeshPlayer& p, RecordingEffects& fx) {
         // Both ends change their code, the door he left by as well as the one he came out of.
         EXPECT_EQ(g.level.levelvorne.at(2, 1), tile::kTransportArrived);
         EXPECT_EQ(g.level.levelvorne.at(8, 3), tile::kTransportArrived);
         EXPECT_FALSE(g.round.boltransport);
         EXPECT_EQ(p.z, 0.0f);
         EXPECT_EQ(p.yreihe, 3);
         EXPECT_EQ(std::count(fx.sounds.begin(), fx.sounds.end(), SfxTransportDoor), 2);
       }},
      {"a flight between transport doors over a crypt and the exit",
       {
           "          ",
           "        T ",
           "      ####",
           "  TCE     ",
           "##########",
       },
       [](Game& g, MeshPlayer& p) {
         g.level.doortable[0] = {2, 1, 8, 3};
         g.level.doortable[1] = {8, 3, 2, 1};
         p.x = p.nDestX = 2, p.y = p.nDesty = 1, p.yreihe = 1;
       },
       {{{KDown}, 1, rausgehen}, {{}, 300}}, 8, 3, Stehen,
       [](Game& g, MeshPlayer&, RecordingEffects&) {
         // The crypt at (3, 1) and the exit at (4, 1) lie right beside the door he leaves by. A
         // frozen round would mean that one of them had taken him on the way.
         EXPECT_FALSE(g.round.bolfrozen);
         EXPECT_FALSE(g.round.boltransport);
         EXPECT_EQ(g.level.levelvorne.at(8, 3), tile::kTransportArrived);
       }},
      {"a transport door whose record was dropped", front('T'), atDoor, {{{KDown}, 60}}, 3, 1, Stehen,
       [](Game& g, MeshPlayer& p, RecordingEffects&) {
         // The fresh level has no door record, so even 60 steps of holding down neither move him
         // in depth nor change the door's code.
         EXPECT_EQ(p.z, 0.0f);
         EXPECT_EQ(g.level.levelvorne.at(3, 1), tile::kTransportDoor);
       }},
      {"jumping off a rope",
       {
           "    |     ",
           "    P     ",
           "####|  ###",
           "####   ###",
       },
       [](Game& g, MeshPlayer& p) {
         // 'P' writes no tile, which leaves a hole in the rope where he hangs. The ropes have
         // already been recoded by now, so the middle piece is set directly.
         g.level.levelmitte.set(4, 2, tile::kRopeMiddle);
         p.status = klettern;
         p.set_playeranim(true);
       },
       {{{KLeft}, 3, abspringen}, {{}, 80}}, 3, 2, Stehen, nullptr},
      {"leaping at a rope and climbing it",
       {
           "    |     ",
           "    |     ",
           "   P|     ",
           "#### #####",
       },
       nullptr, {{{KRight}, 3, anspringen}, {{}, 32, klettern}, {{KUp}, 100}}, 4, 2, klettern, nullptr},
  };
  // All cases share one game, so whatever an earlier case may have changed is put back before the
  // next hero is placed.
  for (const Scenario& c : cases) {
    SCOPED_TRACE(c.name);
    game->level = LevelState{};
    game->round = RoundState{};
    // No case expects this state, so a check on nnextstate or nprevstate can only pass if the case
    // itself set it.
    game->flow.nnextstate = game->flow.nprevstate = StateCutscene;
    game->clock.nroundtime = 5;
    // Clears out the previous case's hero, so that Update does not move him beside the new one.
    // The player pointer must not be used again until Place has renewed it.
    if (game->engine) game->engine->FreeItems();
    fx->sounds.clear();
    Place(c.rows);
    if (c.setup) c.setup(*game, *player);
    for (const Phase& ph : c.script) {
      input.keys = ph.keys;
      for (int i = 0; i < ph.steps; ++i) Step();
      if (ph.status >= 0) {
        EXPECT_EQ(player->status, TStatus(ph.status));
      }
    }
    EXPECT_EQ(player->x, c.x);
    EXPECT_EQ(player->y, c.y);
    EXPECT_EQ(player->status, c.status);
    if (c.check) c.check(*game, *player, *fx);
  }
}

// The near gate stands at 6, next to him, with its tiles in the grid. The far one at 14 is a
// sprite without tiles, there to show that distance does not matter once he has the key.
TEST_F(PlayerScenario, TheKeyOpensEveryLockedGate) {
  Place({
      "                ",
      "     PG         ",
      "################",
  });
  auto gate = [&](float x, int32_t typ) {
    auto* g = new FakeGate(*game, game->engine.get());
    g->set_art(ArtTor);
    g->x = x, g->y = 1, g->ntyp = typ;
    return g;
  };
  FakeGate* near = gate(6, tile::kLockedGate);
  FakeGate* far = gate(14, tile::kLockedGate);
  Step();
  EXPECT_EQ(near->ntyp, tile::kLockedGate) << "no key, no gate";
  game->progress.bolkey = true;
  Step();
  EXPECT_EQ(near->ntyp, tile::kUnlockedGate);
  EXPECT_EQ(far->ntyp, tile::kUnlockedGate);
  // Unlocking has to clear both layers: the gate's code in front and the occupied cell behind it,
  // which would otherwise go on blocking the way.
  EXPECT_EQ(game->level.levelvorne.at(6, 1), 0);
  EXPECT_EQ(game->level.levelmitte.at(6, 1), 0);
  EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), SfxGateUnlocks), 2);
  // And the way is open.
  input.keys = {KRight};
  // A cell takes 35 steps, so 40 with the key held bring him from 5 past 6 if the gate's cell is
  // free.
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_GT(player->x, 5.9f);
}

struct HitCase {
  const char* name;
  float skull, shield;
  int32_t hearts;
  TStatus status;
  int32_t kind;
  int32_t heartsAfter;
  TStatus statusAfter;
  int monsterHits, trapHits;
  bool deathCry;
};

// A running skull or shield timer wards off the hit altogether. A contact costs a heart but counts
// as neither monster nor trap, and on a rope he keeps climbing unless it was his last heart.
TEST_F(PlayerScenario, Hits) {
  const HitCase cases[] = {
      {"shield", 0, 3, 3, Stehen, HitMonster, 3, Stehen, 0, 0, false},
      {"skull", 3, 0, 3, Stehen, HitMonster, 3, Stehen, 0, 0, false},
      {"a monster", 0, 0, 3, Stehen, HitMonster, 2, schmerz, 1, 0, false},
      {"a trap", 0, 0, 3, Gehen, HitTrap, 2, schmerz, 0, 1, false},
      {"on a rope he holds on", 0, 0, 3, klettern, HitMonster, 2, klettern, 1, 0, false},
      {"the last heart", 0, 0, 1, Stehen, HitContact, 0, sterben, 0, 0, true},
      {"the last heart on a rope", 0, 0, 1, klettern, HitMonster, 0, sterben, 1, 0, true},
      {"while dying", 0, 0, 0, sterben, HitMonster, 0, sterben, 0, 0, false},
  };
  Place({"   P  ", "######"});
  // One hero serves all the cases, so everything a hit reads or changes is set anew; nhittime, for
  // one, would still be 1 from the last wound when the dying case expects 0.
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    game->round.stats = {};
    fx->sounds.clear();
    fx->particles.clear();
    player->ntimeskull = c.skull;
    player->ntimeshield = c.shield;
    player->nhittime = 0;
    game->progress.nhearts = c.hearts;
    player->status = c.status;
    player->set_playeranim(true);
    // Moved off its start so that an animation begun again would show up as a changed position.
    player->nanimpos += 50;
    const float animpos = player->nanimpos;
    // Called without a step after it, so the checks see the work of Hit alone.
    player->Hit(c.kind);
    EXPECT_EQ(game->progress.nhearts, c.heartsAfter);
    EXPECT_EQ(player->status, c.statusAfter);
    EXPECT_EQ(game->round.stats.nstatplayerharmedmonster, c.monsterHits);
    EXPECT_EQ(game->round.stats.nstatplayerharmedtrap, c.trapHits);
    EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), SfxHeroDeath), c.deathCry ? 1 : 0);
    const bool hurt = c.heartsAfter != c.hearts;
    EXPECT_EQ(fx->particles.size(), hurt ? 9u : 0u);
    EXPECT_EQ(player->nhittime, hurt ? 1.0f : 0.0f);
    if (!hurt) {
      EXPECT_EQ(player->nanimpos, animpos) << "the animation goes on undisturbed";
    }
  }
}

// A monster that survives touching the dying hero touches him again at every step.
TEST_F(PlayerScenario, ADyingHeroIsNotHurtAgain) {
  Place({"   P  ", "######"});
  game->progress.nhearts = 1;
  int gameOvers = 0;
  // Leaving StateAction is what stops the loop below. If each touch started the dying over again,
  // this would not be reached within the 200 steps and gameOvers would stay 0.
  game->hooks.end_action = [&] {
    ++gameOvers;
    game->flow.nstate = StateGameOver;
  };
  player->Hit(HitMonster);
  for (int i = 0; i < 200 && game->flow.nstate == StateAction; ++i) {
    player->Hit(HitMonster);
    Step();
  }
  EXPECT_EQ(game->progress.nhearts, 0);
  EXPECT_EQ(game->round.stats.nstatplayerharmedmonster, 1);
  EXPECT_EQ(std::count(fx->sounds.begin(), fx->sounds.end(), SfxHeroDeath), 1);
  EXPECT_EQ(gameOvers, 1) << "the death plays out once and ends the round";
}

struct SwayCase {
  const char* name;
  std::set<int> keys;
  int steps;
  int32_t cam;       // the "Cam" setting
  float yaw0;        // the lean he starts with
  float yaw, pitch;  // after the steps
};

// The camera leans while he walks: dt/16 a step toward the side he walks from, a further
// s/64 with the "Cam" setting at 0, held within 0.1122 rad; standing still keeps the lean.
TEST_F(PlayerScenario, CameraSway) {
  // That is 0.00125 and 0.000625 rad a step. Twenty steps to the right give -0.025, or -0.0375
  // with Cam at 0, and 200 steps to the left would give 0.25 but stop at the limit. The pitch does
  // not add up: it is one step's worth however long he walks, and 0 when he stands.
  const float walk = 0.02f / 16, extra = 0.04f / 64;
  const SwayCase cases[] = {
      {"walking right", {KRight}, 20, 1, 0, -20 * walk, walk},
      {"walking left", {KLeft}, 20, 1, 0, 20 * walk, walk},
      {"walking right, Cam 0", {KRight}, 20, 0, 0, -20 * (walk + extra), walk},
      {"a long walk", {KLeft}, 200, 1, 0, 0.1122f, walk},
      {"standing", {}, 20, 1, 0.05f, 0.05f, 0},
  };
  for (const SwayCase& c : cases) {
    SCOPED_TRACE(c.name);
    game->level = LevelState{};
    game->round = RoundState{};
    if (game->engine) game->engine->FreeItems();
    game->settings.Cam = c.cam;
    // The row is wide because 200 steps cover nearly six cells, and he must not run into an edge
    // and stop.
    Place({"                                                        ",
           "                           P                            ",
           "########################################################"});
    // Set after Place and the new RoundState, which would otherwise wipe out the starting lean.
    game->round.ncamyaw = c.yaw0;
    input.keys = c.keys;
    for (int i = 0; i < c.steps; ++i) Step();
    EXPECT_NEAR(game->round.ncamyaw, c.yaw, 1e-5f);
    EXPECT_NEAR(game->round.ncampitch, c.pitch, 1e-5f);
  }
}

struct CrumbleCase {
  const char* name;
  float x, z;    // where he stands
  float crack;   // his cell's crack before the step
  TStatus status;
  bool crumble;  // the crematory is the crumbling one
  float crackAfter;
  TStatus statusAfter;
  float drawnY;  // the height he is drawn at
};

// The crumbling floor gives way under him a quarter cell a second, kills him once it is
// through, and he is drawn sunk into it (but not while he draws his pistol); outside the
// chamber and in the sarcophagus hall nothing breaks.
TEST_F(PlayerScenario, CrumblingFloor) {
  const float dt = 0.02f;
  // One step adds 0.02 / 4 = 0.005, so 0.3 becomes 0.305, while 0.999 becomes 1.004 and he falls
  // through. In the gateway the crack stays at 0.3, yet he is still drawn sunk by that much.
  const CrumbleCase cases[] = {
      {"in the chamber", 45, 45, 0.3f, Stehen, true, 0.3f + dt / 4, Stehen, -(0.3f + dt / 4)},
      {"through the floor", 45, 45, 0.999f, Stehen, true, 0.999f + dt / 4, sterben, -(0.999f + dt / 4)},
      {"in the gateway", 42, 40, 0.3f, Stehen, true, 0.3f, Stehen, -0.3f},
      {"the sarcophagus hall", 45, 45, 0.3f, Stehen, false, 0.3f, Stehen, 0},
      {"drawing his pistol", 45, 45, 0.3f, ziehen, true, 0.3f + dt / 4, ziehen, 0},
  };
  for (const CrumbleCase& c : cases) {
    SCOPED_TRACE(c.name);
    game->level = LevelState{};
    game->round = RoundState{};
    game->flow.nstate = StateBonusLevel;
    game->round.bolcrumble = c.crumble;
    game->round.nbonusminx = 40, game->round.nbonusmaxx = 51;
    if (game->engine) game->engine->FreeItems();
    // The single cell only serves to create the hero; the lines below move him to crematory
    // coordinates, where the floor is laid out over x and z.
    Place({"P"});
    player->x = player->nDestX = c.x;
    player->y = 0;
    player->z = player->nDesty = c.z;  // in the crematory nDesty is his target depth
    player->status = c.status;
    player->set_playeranim(true);
    game->level.levelcrack.set(int(c.x), int(c.z), c.crack);
    // Update alone, as one step of the floor is all that is measured.
    game->engine->Update();
    EXPECT_NEAR(game->level.levelcrack.at(int(c.x), int(c.z)), c.crackAfter, 1e-5f);
    EXPECT_EQ(player->status, c.statusAfter);
    EXPECT_EQ(game->round.bolfrozen, c.statusAfter == sterben);
    // The fourth row of the matrix holds the translation, so this element is his drawn height.
    EXPECT_NEAR(player->world_matrix().m[3][1], c.drawnY, 1e-5f);
  }
}

// On the shop screen over the challenge run the hero is drawn in a shrine of his own; in
// the tomb the shop shows the shrine of the level he stands on.
TEST_F(PlayerScenario, TheShrineOnTheShopScreen) {
  const struct {
    uint8_t next;
    int shrines;
  } cases[] = {{StateChallenge, 1}, {StateAction, 0}};
  Place({"   P  ", "######"});
  std::vector<float> at;
  // Each shrine drawn adds three numbers, so the length of the list tells how many there were.
  game->hooks.render_levelup = [&](float x, float y, float z) { at.insert(at.end(), {x, y, z}); };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.next));
    at.clear();
    game->flow.nstate = StateLevelUp;
    game->flow.nnextstate = c.next;
    player->Render(PassSolid);
    EXPECT_EQ(at.size(), size_t(3 * c.shrines));
    if (c.shrines) {
      EXPECT_EQ(at, (std::vector<float>{player->x, player->y, player->z}));
    }
  }
}

}  // namespace

namespace {

// The hero's lamp takes the light colour of the world he is in.
TEST(PlayerLamp, TakesTheWorldsColour) {
  Game game(std::string(PELMORA_TEST_OUTPUT) + "/");
  game.settings.DifLight = 100;
  game.progress.nwelt = 3;
  // Has to follow each change of nwelt, since the lamp is compared after the world's colour has
  // been set from it.
  set_worldcolor(game);
  // The expected colour goes through the same settings as the lamp, so the test fixes world 3's
  // base colour and not the brightness formula.
  const TG2Color world3 = light_diffuse(game.settings, TG2Color(190, 235, 195));
  const TG2Color lamp = player_lamp_colour(game);
  EXPECT_EQ(lamp.argb, world3.argb);
  game.progress.nwelt = 1;
  set_worldcolor(game);
  EXPECT_NE(player_lamp_colour(game).argb, world3.argb) << "world 1 lights differently";
}

}  // namespace
