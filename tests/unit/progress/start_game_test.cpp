/*
 * Spoils a game's progress, flags and round state as a played campaign would, calls start_game,
 * and expects all of it back at the values a new game begins with.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/game.h"
#include "game/level/start_game.h"
#include "starting_values.h"
#include "support/game_fixture.h"

namespace {

class StartGame : public GameFixture {};

TEST_F(StartGame, BeginsAFreshCampaign) {
  MakeGame("progress");
  Game& game = *this->game;
  game.flow.bolleaving = true;
  game.level.bolLoadFailed = true;
  game.level.bolUserLevel = true;
  // The values set here differ from the starting ones, such as 10 against 6 for nmaxammo, so a
  // field that start_game skipped would show.
  game.progress.nscore.add(900);
  game.progress.nlevel = 12;
  game.progress.nmaxammo = 10;
  game.progress.nammo = 1;
  game.progress.bolgewehr = true;
  game.progress.nrank = 3;
  game.progress.ncollected[2] = 4;
  game.round.freeze();
  game.action.bolwelcomeplayed = true;
  start_game(game);
  EXPECT_FALSE(game.round.bolfrozen);
  EXPECT_FALSE(game.action.bolwelcomeplayed) << "the greeting sounds again in the next game";
  EXPECT_FALSE(game.flow.bolleaving);
  EXPECT_FALSE(game.level.bolLoadFailed);
  EXPECT_FALSE(game.level.bolUserLevel);
  ExpectStartingValues(game.progress);
}

}  // namespace
