#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/change_scene.h"
#include "game/flow/game_session.h"
#include "game/flow/my_app.h"
#include "game/level/level_loading.h"
#include "platform/clock.h"

// The screens that draw a tomb switch the depth test on first, on the running game. The
// device starts with it off (and the bonus level leaves it off): a tomb drawn without it
// shows its back walls over the front, and the software renderer shades and blends every
// layer, many times the cost of the frame.
namespace {

TEST(TombDepth, TheMenuAndTheRoundDrawTheTombWithTheDepthTest) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
  const std::string bin = PELMORA_BIN_DIR;
  {
    // A floor with a wall in front of the start and the back layer behind it.
    Game g(bin + "/");
    LevelState& lv = g.level;
    for (int x = 0; x <= 10; ++x) {
      lv.levelmitte.set(x, 4, 200);
      for (int y = 4; y <= 7; ++y) lv.levelhinten.set(x, y, 200);
    }
    lv.levelmitte.set(0, 5, 200);
    lv.levelmitte.set(10, 5, 200);
    lv.levelmitte.set(3, 5, 255);
    lv.levelvorne.set(5, 5, 200);
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_depth").loaded);
  }
  platform::ManualClock engineClock{1000000}, gameClock{1000000};
  SessionOptions so;
  so.baseDir = bin + "/";
  so.clock = &engineClock;
  so.gameClock = &gameClock;
  so.vsync = false;
  so.width = 320;
  so.height = 240;
  so.noCutscenes = true;
  so.seed = 5;
  GameSession session(so);
  std::string why;
  ASSERT_TRUE(session.Start(&why)) << why;
  TMyApp& app = session.app();
  if (app.Tmr()) app.Tmr()->SetMode(tmManual);
  app.OnStep = [&] { gameClock.Advance(20000); };
  auto tick = [&] {
    session.window().Pump();
    engineClock.Advance(20000);
    app.Tick();
  };
  Game& g = session.game();
  for (int i = 0; i < 3000 && (g.flow.nstate == StateCutscene || g.flow.nstate == StateLoading ||
                               g.flow.nstate == StateSwitching);
       ++i)
    tick();
  TG2Graphics* gfx = app.Gfx();
  ASSERT_NE(gfx, nullptr);
  TG2RenderStates& rs = gfx->RenderStates;

  // The main menu's demo tomb: nothing draws after it that would switch the test on.
  ASSERT_EQ(g.flow.nstate, StateMainMenu);
  ASSERT_TRUE(g.menu.bolmenulevel);
  rs.SetZEnable(false);
  tick();
  EXPECT_TRUE(rs.ZEnable()) << "the menu's tomb";

  // The round: the state at the moment the level is drawn.
  enter_userlevel(g, "e2e_depth");
  for (int i = 0; i < 300 && g.flow.nstate != StateAction; ++i) tick();
  ASSERT_EQ(g.flow.nstate, StateAction);
  int drawn = 0;
  bool depthOn = false;
  const auto level = g.hooks.render_level;
  g.hooks.render_level = [&](float x, float y) {
    ++drawn;
    depthOn = rs.ZEnable();
    level(x, y);
  };
  rs.SetZEnable(false);
  tick();
  g.hooks.render_level = level;
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(depthOn) << "the round's tomb";
  session.Close();
}

}  // namespace
