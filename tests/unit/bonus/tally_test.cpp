#include <gtest/gtest.h>

#include <vector>

#include "engine/g2_group.h"
#include "game/bonus/bonus_tally.h"
#include "game/core/game.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/change_scene.h"
#include "game/flow/registration.h"
#include "game/level/level_loading.h"
#include "platform/window_event.h"
#include "support/recording_effects.h"
#include "unit/flow/flow_fixture.h"

namespace {

// The game as start-up brings it up, in a one-floor level whose exit the hero has just
// reached with what the test gave him, and a second level to go on to.
class Tally : public FlowTest {
protected:
  void SetUp() override {
    FlowTest::SetUp();
    std::filesystem::create_directories(dir + "Level");
    register_game(*game);
    game->set_effects(std::make_unique<RecordingEffects>());
    WriteLevel("Level\\tomb01-1");
    WriteLevel("Level\\tomb01-2");
    StartApp();
    enter_level(*game, 1, 1);
    ASSERT_EQ(game->flow.nstate, StateAction);
  }

  void WriteLevel(const std::string& name) {
    LevelState& lv = game->level;
    lv = LevelState{};
    for (int x = 0; x <= 12; ++x) lv.levelmitte.set(x, 4, 200);
    lv.levelmitte.set(2, 5, 255);
    lv.levelvorne.set(8, 5, 221);
    ASSERT_TRUE(save_level(*game, name).loaded);
    lv = LevelState{};
  }

  // What the exit door hands over: the tally starts.
  void ReachTheExit() {
    game->flow.nprevstate = StateAction;
    game->flow.nnextstate = StateBonusTally;
    change_scene(*game);
    ASSERT_EQ(game->flow.nstate, StateBonusTally);
  }

  int FlyingItems() const {
    int n = 0;
    if (game->engine)
      for (TG2GroupItem* e : entities_of(*game->engine, ArtItem)) n += dynamic_cast<MeshFlyItem*>(e) != nullptr;
    return n;
  }

  void Escape(bool down) {
    platform::WindowEvent e;
    e.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
    e.scancode = 41;  // the window's code for Escape
    window.Emit(e);
  }
};

// Three gold bars and a diamond: four treasures fly out of the backpack, one every 0.2 s
// from the second 2 on, worth 50 each; the key counts for nothing and stays counted.
// The tally goes on until its eleventh second, then the next level starts.
TEST_F(Tally, TreasuresFlyOutOneByOneAndTheNextLevelFollowsAtElevenSeconds) {
  PlayerProgress& pr = game->progress;
  pr.ncollected[ItemGold] = 3;
  pr.ncollected[ItemDiamond] = 1;
  pr.ncollected[ItemKey] = 1;
  const int32_t score = pr.nscore.shown();
  ReachTheExit();

  std::vector<double> flew;  // seconds of tally at which an item appeared
  int ticks = 0;
  while (game->flow.nstate == StateBonusTally && ticks < 700) {
    const int before = FlyingItems();
    TickAfter(20);
    ++ticks;
    if (game->flow.nstate == StateBonusTally && FlyingItems() > before) flew.push_back(ticks * 0.02);
    if (ticks == 400) {
      // All four are out: the rows read what was counted.
      EXPECT_EQ(pr.ntally[ItemGold], 3);
      EXPECT_EQ(pr.ntally[ItemDiamond], 1);
      EXPECT_EQ(pr.ntally[ItemKey], 0);
      EXPECT_EQ(pr.ncollected[ItemKey], 1);
      EXPECT_EQ(tally_row_text(pr.ntally[ItemGold]), "3 *100 = 300");
      EXPECT_EQ(tally_row_text(pr.ntally[ItemDiamond]), "1 *100 = 100");
      EXPECT_EQ(tally_row_text(pr.ntally[ItemChest]), "0 *100 = 0");
      EXPECT_EQ(pr.nscore.shown(), score + 200);
    }
    if (ticks == 540) {
      // Past the tenth second the screen fades out.
      EXPECT_EQ(game->flow.nstate, StateBonusTally);
      EXPECT_FALSE(game->flow.bolfadein);
    }
  }
  ASSERT_EQ(flew.size(), 4u);
  EXPECT_GT(flew[0], 2.0);
  EXPECT_LT(flew[0], 2.3);
  for (size_t i = 1; i < flew.size(); ++i) EXPECT_NEAR(flew[i] - flew[i - 1], 0.2, 0.001) << i;

  // Left after 11 s of tally, into level 2.
  EXPECT_GE(ticks, 550);
  EXPECT_LE(ticks, 552);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(pr.nlevel, 2);
  EXPECT_EQ(pr.nscore.shown(), score + 200);
  ASSERT_NE(mesh_player(*game), nullptr);
  EXPECT_EQ(ErrorLogText().find("Error in bonus scene"), std::string::npos);
}

// Escape ends the tally at once, wherever its count is.
TEST_F(Tally, EscapeEndsItAtOnce) {
  game->progress.ncollected[ItemCoin] = 10;
  ReachTheExit();
  for (int i = 0; i < 130; ++i) TickAfter(20);
  ASSERT_EQ(game->flow.nstate, StateBonusTally);
  EXPECT_EQ(game->progress.ntally[ItemCoin], 2);  // at 2.2 s and 2.4 s
  Escape(true);
  TickAfter(20);
  Escape(false);
  EXPECT_EQ(game->flow.nstate, StateAction);
  EXPECT_EQ(game->progress.nlevel, 2);
  EXPECT_FALSE(game->flow.bolescheld);
}

// The collected counts hold twenty entries: the count stops at the end of them.
TEST_F(Tally, TheCountStopsAtTheLastItemType) {
  game->progress.ncollected[PlayerProgress::kItemTypes - 1] = 2;  // no treasure: passed over
  ReachTheExit();
  for (int i = 0; i < 300; ++i) TickAfter(20);
  EXPECT_EQ(game->bonus.ntallyindex, PlayerProgress::kItemTypes);
  EXPECT_EQ(game->progress.ncollected[PlayerProgress::kItemTypes - 1], 2);
  EXPECT_EQ(FlyingItems(), 0);
}

}  // namespace
