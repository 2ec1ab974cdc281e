#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/flow/name_entry.h"
#include "game/core/settings.h"
#include "game/flow/action_round.h"
#include "game/flow/change_scene.h"
#include "game/flow/game_menu.h"
#include "game/flow/main_menu.h"
#include "game/flow/registration.h"
#include "game/flow/saved_games.h"
#include "game/scores/saved_game.h"
#include "game/level/level_loading.h"
#include "game/creatures/mesh_player.h"
#include "support/recording_effects.h"

namespace {

// The game brought up as start-up does, with every screen and switch this layer has, and
// a level the tests can enter.
class SceneSwitch : public FlowTest {
protected:
  void SetUp() override {
    FlowTest::SetUp();
    std::filesystem::create_directories(dir + "Level");
    register_game(*game);
    auto fx = std::make_unique<RecordingEffects>();
    effects = fx.get();
    game->set_effects(std::move(fx));
    game->hooks.close_main_window = [this] { ++closed; };
  }

  // A one-floor level: start at (2, 5), exit door at (8, 5).
  void WriteLevel(const std::string& name) {
    LevelState& lv = game->level;
    lv = LevelState{};
    for (int x = 0; x <= 12; ++x) lv.levelmitte.set(x, 4, 200);
    lv.levelmitte.set(2, 5, 255);
    lv.levelvorne.set(8, 5, 221);
    ASSERT_TRUE(save_level(*game, name).loaded);
    lv = LevelState{};
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) TickAfter(20);
  }

  RecordingEffects* effects = nullptr;
  int closed = 0;
};

// With "XScene" off and no cutscene player, the logo and the intro end on their first
// frames and the game goes on: before end_cutscene was installed it stayed in the logo,
// rerunning the end sequence (timer off and on) every frame.
TEST_F(SceneSwitch, CutscenesEndOnceAndTheGameMovesOn) {
  game->settings.XScene = false;
  WriteLevel("Level\\tomb01-1");
  StartApp();
  EXPECT_EQ(game->flow.nstate, StateCutscene);
  Frames(5);
  // The main menu over the one level there is, which has no hero in it.
  EXPECT_EQ(game->flow.nstate, StateMainMenu);
  EXPECT_EQ(game->progress.nwelt, 1);
  EXPECT_EQ(game->progress.nlevel, 1);
  EXPECT_EQ(mesh_player(*game), nullptr);
  // "StartGame", "NewGame": the briefing ends at once, the name prompt opens over world
  // 1's run, and once the runner is through the level starts.
  mainmenu_click(*game, 0);
  gamemenu_click(*game, 0);
  Frames(5);
  EXPECT_EQ(game->flow.nstate, StateNameEntry);
  ASSERT_NE(mesh_player(*game), nullptr);
  EXPECT_FLOAT_EQ(mesh_player(*game)->x, 50);
  nameentry_key(*game, 13);
  EXPECT_EQ(game->flow.nstate, StateChallenge);
  EXPECT_EQ(game->progress.splayername, "Player 1");
  game->challenge.schallengestart.clear();
  mesh_player(*game)->z = 1.02f;
  Frames(5);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(game->progress.nlevel, 1);
  ASSERT_NE(mesh_player(*game), nullptr);
  EXPECT_FLOAT_EQ(mesh_player(*game)->x, 2);
  const int stops = [&] {
    std::ifstream f(dir + "G2Log.txt");
    std::string line;
    int n = 0;
    while (std::getline(f, line)) n += line.find("Timer Stoped.") != std::string::npos;
    return n;
  }();
  Frames(20);
  std::ifstream f(dir + "G2Log.txt");
  std::string line;
  int later = 0;
  while (std::getline(f, line)) later += line.find("Timer Stoped.") != std::string::npos;
  EXPECT_EQ(later, stops) << "the end of a cutscene ran again";
}

// A refused campaign level shows the refusal screen, and Escape leaves it for the main
// menu (over no demo level: there is none).
TEST_F(SceneSwitch, ARefusedLevelHasAScreenEscapeLeaves) {
  game->settings.XScene = false;
  StartApp();  // no level files at all
  Frames(5);
  EXPECT_EQ(game->flow.nstate, StateMainMenu);
  enter_level(*game, 1, 1);
  Frames(1);
  EXPECT_EQ(game->flow.nstate, StateLevelDamaged);
  Frames(3);
  EXPECT_EQ(game->flow.nstate, StateLevelDamaged);
  game->flow.bolescheld = true;
  Frames(1);
  EXPECT_EQ(game->flow.nstate, StateMainMenu);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(game->menu.bolmenulevel);
}

TEST_F(SceneSwitch, TheExitLeadsToTheTallyAndTheTallyToTheNextLevel) {
  WriteLevel("Level\\tomb01-1");
  WriteLevel("Level\\tomb01-2");
  StartApp();
  enter_level(*game, 1, 1);
  ASSERT_EQ(game->flow.nstate, StateAction);
  // What the controller does at the exit door: freeze, tally next.
  game->flow.nprevstate = StateAction;
  game->flow.nnextstate = StateBonusTally;
  game->flow.bolleaving = true;
  reset_leavetime(*game);
  Frames(10);  // 0.2 s: still frozen
  EXPECT_EQ(game->flow.nstate, StateAction);
  Frames(10);
  EXPECT_EQ(game->flow.nstate, StateBonusTally);
  // The tally is done.
  game->flow.nnextstate = StateAction;
  change_scene(*game);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(game->progress.nlevel, 2);
  ASSERT_NE(mesh_player(*game), nullptr);
}

// The tally leads to level 2 and the game is saved there; a save that cannot be written
// is logged and the switch still reaches the level. "Continue" then loads the save.
TEST_F(SceneSwitch, TheNextLevelIsSavedAndAFailedSaveDoesNotStopTheSwitch) {
  WriteLevel("Level\\tomb01-1");
  WriteLevel("Level\\tomb01-2");
  StartApp();
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "writable" : "a folder where the save goes");
    std::filesystem::remove_all(dir + "Player 1.sav");
    if (!writable) std::filesystem::create_directories(dir + "Player 1.sav");
    game->files.InvalidateCache();
    enter_level(*game, 1, 1);
    ASSERT_EQ(game->flow.nstate, StateAction);
    game->progress.nscore.set_shown(777);
    game->flow.nprevstate = StateBonusTally;
    game->flow.nnextstate = StateAction;
    change_scene(*game);
    EXPECT_EQ(game->flow.nstate, StateAction);
    EXPECT_EQ(game->progress.nlevel, 2);
    EXPECT_NE(mesh_player(*game), nullptr);
    EXPECT_EQ(std::filesystem::is_regular_file(dir + "Player 1.sav"), writable);
    std::ifstream log(dir + "Errorlog.txt");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_EQ(text.find("Error saving game") != std::string::npos, true) << "logged by the first round";
  }
  EXPECT_EQ(std::filesystem::file_size(dir + "Player 1.sav"), 48u);
  // A new game, then "Continue" from the game menu: level 2 with the score saved.
  start_gamemenu(*game);
  EXPECT_EQ(game->level.nlevelfile, "Player 1");
  game->progress.new_game();
  gamemenu_click(*game, 1);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(game->progress.nlevel, 2);
  EXPECT_EQ(game->progress.nscore.shown(), 777);
  EXPECT_NE(mesh_player(*game), nullptr);
}

// A game saved as level 6 begins has world 2's challenge first, then level 6.
TEST_F(SceneSwitch, AGameSavedAtAWorldsFirstLevelLoadsIntoItsChallenge) {
  WriteLevel("Level\\tomb02-1");
  int challenges = 0;
  game->hooks.start_challenge = [&] { ++challenges; };
  StartApp();
  SavedGame g;
  g.score = ProgressScore::kOffset + 4000;
  g.level = 6;
  g.maxhearts = 5;
  g.hearts = 2;
  g.maxammo = g.bullets = 8;
  g.maxrockets = g.rockets = 2;
  const auto bytes = encode_savedgame(g);
  std::ofstream(dir + "INDY.sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 48);
  game->files.InvalidateCache();
  game->level.nlevelfile = "INDY";
  continue_game(*game);
  EXPECT_EQ(challenges, 1);
  EXPECT_EQ(game->flow.nstate, StateChallenge);
  EXPECT_EQ(game->progress.splayername, "INDY");
  EXPECT_EQ(game->progress.nwelt, 2);
  EXPECT_EQ(game->progress.nlevel, 6);
  EXPECT_EQ(game->progress.nhearts, 5);
  EXPECT_EQ(game->progress.nscore.shown(), 4000);
  game->flow.nprevstate = StateChallenge;
  game->flow.nnextstate = StateAction;
  change_scene(*game);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(game->progress.nlevel, 6);
  EXPECT_NE(mesh_player(*game), nullptr);
}

// Level 6 begins world 2 with its challenge; after it the same level is built.
TEST_F(SceneSwitch, ANewWorldStartsWithItsChallenge) {
  WriteLevel("Level\\tomb02-1");
  int challenges = 0;
  game->hooks.start_challenge = [&] { ++challenges; };
  StartApp();
  game->progress.nlevel = 5;
  game->progress.nwelt = 1;
  game->flow.nprevstate = StateBonusTally;
  game->flow.nnextstate = StateAction;
  change_scene(*game);
  EXPECT_EQ(challenges, 1);
  EXPECT_EQ(game->flow.nstate, StateChallenge);
  EXPECT_EQ(game->progress.nwelt, 2);
  EXPECT_EQ(game->progress.nlevel, 6);
  // The challenge is over with hearts left.
  game->flow.nprevstate = StateChallenge;
  game->flow.nnextstate = StateAction;
  change_scene(*game);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(game->progress.nwelt, 2);
  EXPECT_NE(mesh_player(*game), nullptr);
}

// A user level set in another world is drawn with that world's data: the world is taken
// from the level's settings before its data loads (it used to load world 1's, then the
// level named its own world too late).
TEST_F(SceneSwitch, AUserLevelLoadsTheDataOfItsWorld) {
  std::filesystem::create_directories(dir + "userlevel");
  for (int world : {4, 7}) {
    game->progress.nwelt = world;
    WriteLevel("userlevel\\inworld");
    StartApp();
    game->progress.nwelt = 1;
    enter_userlevel(*game, "inworld");
    EXPECT_EQ(game->flow.nstate, StateAction);
    EXPECT_EQ(game->progress.nwelt, world);
    EXPECT_EQ(game->res.sWelt, "Welt" + std::to_string(world));
  }
}

// The last heart lost: once his death has played out the round ends in game over. With
// nothing behind the end of the death the hero fell through the level for good.
TEST_F(SceneSwitch, GameOverTakesAHeartAndPlaysItsMusic) {
  WriteLevel("Level\\tomb01-1");
  StartApp();
  enter_level(*game, 1, 1);
  ASSERT_NE(mesh_player(*game), nullptr);
  game->progress.nhearts = 1;
  mesh_player(*game)->Hit(HitMonster);
  ASSERT_EQ(mesh_player(*game)->status, sterben);
  Frames(50);  // 1 s: still dying
  EXPECT_EQ(game->flow.nstate, StateAction);
  const int hearts = game->progress.nhearts;
  effects->calls.clear();
  Frames(50);
  EXPECT_EQ(game->progress.nhearts, hearts - 1);
  EXPECT_EQ(game->flow.nstate, StateGameOver);
  EXPECT_EQ(game->flow.nprevstate, StateAction);
  EXPECT_NE(std::find(effects->calls.begin(), effects->calls.end(), "music GameOver"), effects->calls.end());
  EXPECT_TRUE(app->Tmr()->Enabled());
}

// Sound that cannot start leaves the run silent, and the player's stored volumes alone.
TEST_F(SceneSwitch, FailedSoundMutesTheRunOnly) {
  game->settings.VolSound = 77;
  game->settings.VolMusic = 55;
  game->hooks.start_sound = [] { return false; };
  StartApp();
  EXPECT_TRUE(ErrorLogged("Fehler beim Init Sound"));
  EXPECT_TRUE(game->flow.bolsilent);
  EXPECT_EQ(game->settings.VolSound, 77);
  EXPECT_EQ(game->settings.VolMusic, 55);
}

TEST_F(SceneSwitch, AnAntialiasingPastTheOfferIsClampedAndLogged) {
  game->settings.Antialiasing = 9;
  StartApp();
  EXPECT_TRUE(ErrorLogged("Antialiasing 9 not offered, using 16x"));
}

}  // namespace
