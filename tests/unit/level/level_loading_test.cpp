/*
 * Runs one level through load_level under a campaign name, a user name, a missing name and an
 * empty one, and compares the resulting screen states. The steps share one game and one folder, so
 * their order matters: the saved level supplies the files that are copied and loaded later.
 */
#include "game/level/level_loading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/game.h"
#include "game/level/grid_queries.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

class LevelLoading : public GameFixture {};

TEST_F(LevelLoading, GameEntersTheScreenTheResultAsksFor) {
  MakeGame("level_loading", {"Level", "userlevel"});
  Game& game = *this->game;
  game.progress.nwelt = 2;
  game.level.levelmitte.set(4, 4, 255);
  set_edited_marker(game.level);
  game.flow.nstate = StateEditor;
  ASSERT_TRUE(save_level(game, "userlevel\\mine").loaded);
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"})
    fs::copy_file(dir / "userlevel" / (std::string("mine") + ext), dir / "Level" / (std::string("tomb02-1") + ext));
  // The copies bypassed game.files, so what it has cached about the folder may be out of date.
  game.files.InvalidateCache();

  int32_t edit = 0;
  game.flow.nstate = StateLoading;
  LevelResult campaign = load_level(game, campaign_level_name(2, 6), edit);
  EXPECT_EQ(campaign.screen, LevelScreen::Refusal);
  EXPECT_EQ(game.flow.nstate, StateLevelDamaged);
  EXPECT_TRUE(game.level.bolLoadFailed);

  // The refused load leaves this flag set; it is reset so the next load starts clean.
  game.level.bolLoadFailed = false;
  game.level.bolUserLevel = true;
  game.flow.nstate = StateLoading;
  EXPECT_TRUE(load_level(game, "userlevel\\mine", edit).loaded);
  EXPECT_EQ(game.flow.nstate, StateLoading);
  EXPECT_EQ(game.level.nstartx, 4);
  EXPECT_EQ(edit, 1);

  load_level(game, "userlevel\\missing", edit);
  EXPECT_EQ(game.flow.nstate, StateMainMenu);
  load_level(game, "", edit);
  EXPECT_EQ(game.flow.nstate, StateFileChooser);
}

}  // namespace
