#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/game.h"
#include "game/level/start_game.h"
#include "support/game_fixture.h"

namespace {

class StartGame : public GameFixture {};

TEST_F(StartGame, BeginsAFreshCampaign) {
  MakeGame("progress");
  Game& game = *this->game;
  game.flow.bolleaving = true;
  game.level.bolLoadFailed = true;
  game.level.bolUserLevel = true;
  game.progress.nscore.add(900);
  game.progress.nlevel = 12;
  game.progress.nmaxammo = 10;
  game.progress.nammo = 1;
  game.progress.bolgewehr = true;
  start_game(game);
  EXPECT_FALSE(game.flow.bolleaving);
  EXPECT_FALSE(game.level.bolLoadFailed);
  EXPECT_FALSE(game.level.bolUserLevel);
  const PlayerProgress& p = game.progress;
  EXPECT_EQ(p.nscore.shown(), 0);
  EXPECT_EQ(p.nlevel, 0);
  EXPECT_EQ(p.nhearts, 4);
  EXPECT_EQ(p.nmaxhearts, 4);
  EXPECT_EQ(p.nammo, 6);
  EXPECT_EQ(p.nmaxammo, 6);
  EXPECT_EQ(p.nrockets, 1);
  EXPECT_EQ(p.nmaxrockets, 1);
  EXPECT_FALSE(p.bolgewehr);
  EXPECT_EQ(p.splayername, "Player 1");
}

}  // namespace
