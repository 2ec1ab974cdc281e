/*
 * Tests the fixed-step timer alone and then the application frame that runs on it. A test moves
 * the manual clock and calls OnTimer or Tick; the timer turns the elapsed time into 20 ms update
 * steps, carries the remainder over, and then renders at most once. Plug callbacks or overridden
 * hooks count the calls, so results are exact and need no real waiting. The timer has to be
 * enabled before time is advanced, or nothing is called.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/g2_app.h"
#include "engine/g2_timer.h"

namespace {

// Counts what the timer calls through one plug.
struct Counted {
  TG2PlugTimer* plug = nullptr;
  int ticks = 0, updates = 0, renders = 0;
  // The callbacks capture this object's address, so it must stay in place while the timer can
  // still call them. The plug must have been requested beforehand.
  void Bind() {
    plug->OnTimer = [this] { ++ticks; };
    plug->OnUpdate = [this] { ++updates; };
    plug->OnRender = [this] { ++renders; };
  }
};

class TimerTest : public CoreTest {
protected:
  // The core has to be initialised before it hands out a plug. The timer is left disabled, so each
  // test chooses when timing starts.
  void SetUp() override {
    core = std::make_unique<TG2Core>(CoreSetup());
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(core->RequestPlug(c.plug), grOk);
    c.Bind();
    timer = core->Timer();
  }
  // Owned by the derived fixture, so the core is destroyed before the clock it points to in the
  // base class.
  std::unique_ptr<TG2Core> core;
  TG2Timer* timer = nullptr;
  Counted c;
};

TEST_F(TimerTest, StepsPerTickAndCarriedRemainder) {
  timer->SetEnabled(true);
  // (gap since the last update point in ms, steps expected, renders expected)
  struct Row {
    double gapMs;
    int steps;
  };
  // 65 ms: 3 steps, 5 ms carried; +15 ms makes 20: one more; 19.999 ms: none yet.
  const Row rows[] = {{65, 3}, {15, 1}, {19.999, 0}, {0.001, 1}, {2000, 100}};
  int renders = 0;
  for (const Row& r : rows) {
    // Updates are counted afresh for each row, while renders keep a running total. The last row
    // shows that a two second gap is caught up in full, with 100 steps in one tick.
    c.updates = 0;
    AdvanceMs(r.gapMs);
    timer->OnTimer();
    ++renders;
    EXPECT_EQ(c.updates, r.steps) << "gap " << r.gapMs;
    EXPECT_EQ(c.renders, renders) << "exactly one render per tick";
  }
}

TEST_F(TimerTest, FiftyStepsPerSecondAtAnyTickRate) {
  for (double tickMs : {1000.0 / 30.0, 5.0, 1.0, 47.0}) {
    // Enabling a running timer is ignored, so it is switched off first to give each rate a new
    // start.
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    c.updates = 0;
    c.renders = 0;
    // Enough ticks for about ten seconds, rounded to the nearest: at 47 ms that is 213 ticks or
    // 10011 ms. The step count may therefore differ from 500 by one.
    const int ticks = int(10000.0 / tickMs + 0.5);
    for (int i = 0; i < ticks; ++i) {
      AdvanceMs(tickMs);
      timer->OnTimer();
    }
    EXPECT_NEAR(c.updates, 500, 1) << "tick " << tickMs << " ms";
    EXPECT_EQ(c.renders, ticks);
  }
}

TEST_F(TimerTest, DisablingInsideAnUpdateStopsTheRestOfTheTick) {
  Counted second;
  ASSERT_EQ(core->RequestPlug(second.plug), grOk);
  second.Bind();
  c.plug->OnUpdate = [this] {
    if (++c.updates == 2) timer->SetEnabled(false);
  };
  timer->SetEnabled(true);
  // 100 ms make five steps due. Both plugs run step 1, the first plug disables the timer in step
  // 2, and the rest of that step, steps 3 to 5 and the render are dropped.
  AdvanceMs(100);
  timer->OnTimer();
  EXPECT_EQ(c.updates, 2);
  EXPECT_EQ(second.updates, 1) << "the second plug of step 2 must not run";
  EXPECT_EQ(c.renders + second.renders, 0);
}

TEST_F(TimerTest, PlugsRunInRequestOrder) {
  Counted second;
  ASSERT_EQ(core->RequestPlug(second.plug), grOk);
  std::vector<std::string> order;
  c.plug->OnTimer = [&] { order.push_back("t1"); };
  c.plug->OnUpdate = [&] { order.push_back("u1"); };
  c.plug->OnRender = [&] { order.push_back("r1"); };
  second.plug->OnTimer = [&] { order.push_back("t2"); };
  second.plug->OnUpdate = [&] { order.push_back("u2"); };
  // second has no render callback: unassigned callbacks are skipped
  timer->SetEnabled(true);
  AdvanceMs(40);
  // The 40 ms give two steps. All timer callbacks run first, then each step goes through every
  // plug before the next step begins, and rendering comes last.
  timer->OnTimer();
  // The graphics engine's device check is the first plug; it records nothing here.
  EXPECT_EQ(order, (std::vector<std::string>{"t1", "t2", "u1", "u2", "u1", "u2", "r1"}));
}

TEST_F(TimerTest, TargetUpsZeroRunsNoStepsAndDoesNotDivideByZero) {
  timer->SetTargetUPS(0);
  timer->SetEnabled(true);
  EXPECT_EQ(timer->SpeedFactor(), 0.0f);
  AdvanceMs(500);
  timer->OnTimer();
  EXPECT_EQ(c.updates, 0);
  // With no update steps the tick still renders.
  EXPECT_EQ(c.renders, 1);
}

TEST_F(TimerTest, MaxFpsHoldsRendersBack) {
  timer->SetMaxFPS(10);  // one render per 100 ms
  timer->SetEnabled(true);
  for (int i = 0; i < 10; ++i) {
    AdvanceMs(20);
    timer->OnTimer();
  }
  // Ten ticks cover 200 ms, so renders fall due at 100 and 200 ms. The cap leaves updates alone:
  // one for each 20 ms tick.
  EXPECT_EQ(c.renders, 2);
  EXPECT_EQ(c.updates, 10);
}

TEST_F(TimerTest, FpsCountsRendersPerSecondAndAverageIsLogged) {
  timer->SetEnabled(true);
  // 250 ticks of 10 ms make 2.5 seconds. The log shows whole seconds, cut and not rounded, hence
  // 00:00:02 below.
  for (int i = 0; i < 250; ++i) {
    AdvanceMs(10);
    timer->OnTimer();
  }
  EXPECT_EQ(timer->FPS(), 100);
  timer->SetEnabled(false);
  EXPECT_TRUE(LogHas("[00:00:02] [===Timer====] - Timer Stoped."));
  EXPECT_TRUE(LogHas("[00:00:02] [===Timer====] - Timer Average FPS = 100"));
}

TEST_F(TimerTest, EnableIsIgnoredWhenUnchangedOrEngineDown) {
  timer->SetEnabled(true);
  timer->SetEnabled(true);
  int started = 0;
  for (const auto& l : LogLines()) started += l.find("Timer Started.") != std::string::npos;
  EXPECT_EQ(started, 1);

  // This core is never initialised, so enabling its timer has no effect. The log was read
  // beforehand because this core is given the same log path.
  TG2Core cold(CoreSetup());
  cold.Timer()->SetEnabled(true);
  EXPECT_FALSE(cold.Timer()->Enabled());
}

TEST_F(TimerTest, NothingRunsWhileDisabled) {
  AdvanceMs(100);
  timer->OnTimer();
  EXPECT_EQ(c.ticks + c.updates + c.renders, 0);
}

// The application frame on top of the timer.
class RecordingApp : public TG2App {
public:
  using TG2App::TG2App;
  void OnUpdate() override {
    ++updates;
    // Zero means never throw. The count goes up first, so the update that throws is included in
    // it.
    if (throwAt && updates == throwAt) throw std::runtime_error("boom in update");
  }
  void OnRender() override { ++renders; }
  void OnKeyDown(uint8_t k) override { keys.push_back(k); }
  void OnJoyDown(uint8_t b) override { joy.push_back(b); }
  int updates = 0, renders = 0, throwAt = 0;
  std::vector<uint8_t> keys, joy;
};

class AppTest : public CoreTest {
protected:
  void SetUp() override {
    app = std::make_unique<RecordingApp>(CoreSetup());
    // Window and device must be in place before Initialize, because the handle is fixed from then
    // on.
    app->SetHandle(&window);
    AttachGpu(app->Gfx());
    ASSERT_EQ(app->Initialize(), grOk);
    app->Tmr()->SetEnabled(true);
  }
  void TickAfter(double ms) {
    AdvanceMs(ms);
    app->Tick();
  }
  std::unique_ptr<RecordingApp> app;
};

TEST_F(AppTest, PauseFreezesOnlyAppTime) {
  TickAfter(60);
  EXPECT_EQ(app->AppTime(), 60u);
  app->SetPause(true);
  TickAfter(60);
  EXPECT_EQ(app->AppTime(), 60u);
  // Each 60 ms tick makes three steps, so updates and renders go on during the pause and only
  // AppTime stands still.
  EXPECT_EQ(app->updates, 6);
  EXPECT_EQ(app->renders, 2);
}

TEST_F(AppTest, NoRenderWhileTheWindowCannotRender) {
  window.minimized = true;
  TickAfter(40);
  EXPECT_EQ(app->updates, 2) << "updates go on while minimised";
  EXPECT_EQ(app->renders, 0);
  window.minimized = false;
  // Minimising and a lost context are tested one at a time, since either alone must hold rendering
  // back.
  window.contextValid = false;
  TickAfter(20);
  EXPECT_EQ(app->renders, 0);
  window.contextValid = true;
  TickAfter(20);
  EXPECT_EQ(app->renders, 1);
}

TEST_F(AppTest, InputPlugRoutesToHooksAndTracksJoystickButtons) {
  app->PlugInput()->OnKeyDown(1);
  app->PlugInput()->OnJoyDown(0);
  app->PlugInput()->OnJoyDown(1);
  app->PlugInput()->OnJoyDown(7);
  EXPECT_TRUE(app->joydown0 && app->joydown1);
  app->PlugInput()->OnJoyUp(0);
  EXPECT_FALSE(app->joydown0);
  EXPECT_EQ(app->keys, std::vector<uint8_t>{1});
  // Button 7 reaches the hook like the others, though only buttons 0 and 1 are checked through
  // flags.
  EXPECT_EQ(app->joy, (std::vector<uint8_t>{0, 1, 7}));
}

TEST_F(AppTest, EscapingFailureStopsTheEngineAfterTheTickUnwinds) {
  app->throwAt = 2;
  // Five seconds make 250 steps due. The throw in the second one drops the others and the render,
  // which is why updates stays at 2.
  clock.Set(5000000);  // five seconds after start
  app->Tick();
  EXPECT_TRUE(app->EngineStopped());
  EXPECT_EQ(app->g2(), nullptr);
  EXPECT_EQ(app->Tmr(), nullptr);
  EXPECT_FALSE(app->Running());
  EXPECT_EQ(app->renders, 0);
  EXPECT_TRUE(LogHas("[00:00:05] [===Timer====] - Timer Stoped."));
  EXPECT_TRUE(LogHas("[00:00:05] [Application=] - (E) std::runtime_error: boom in update"));
  // The closing line must be the last entry, after the timer's stop and the error, so a failure
  // can still be read in the log.
  EXPECT_EQ(LogLines().back(), "[00:00:05] Application closed.");
  // Stopped for good: further ticks do nothing and the app can still be destroyed.
  TickAfter(100);
  EXPECT_EQ(app->updates, 2);
  EXPECT_EQ(app->Finalize(), grNotInitialized);
  app.reset();
}

TEST_F(AppTest, LoopPumpsAndTicksUntilTheWindowAsksToQuit) {
  app->Tmr()->SetMode(tmManual);
  // Each pass pumps, then ticks; the clock moves 20 ms per pass.
  int passes = 0;
  // Time moves inside the tick itself. The quit flag is set during the fifth pass, which still
  // finishes and renders; the sixth pump sees it and the loop ends without another tick.
  app->PlugTimer()->OnTimer = [&] {
    clock.AdvanceMs(20);
    if (++passes == 5) window.quit = true;
  };
  app->Loop();
  EXPECT_EQ(passes, 5);
  EXPECT_EQ(window.pumps, 6) << "the pass after the quit request only pumps";
  EXPECT_EQ(app->renders, 5);
}

TEST_F(AppTest, FinalizeGivesBackPlugsAndModules) {
  EXPECT_EQ(app->g2()->ModCount(), 5u);  // render, 2D render, 2D primitives, render modes, camera
  EXPECT_NE(app->Cam(), nullptr);
  EXPECT_EQ(app->Finalize(), grOk);
  // After a normal Finalize the app keeps its core, unlike after an escaped failure, where g2() is
  // null.
  EXPECT_FALSE(app->g2()->Initialized());
  EXPECT_EQ(app->g2()->ModCount(), 0u);
  EXPECT_EQ(app->PlugTimer(), nullptr);
  // The core warns about modules it has to clean up itself, so silence here shows that the app
  // released its own first.
  for (const auto& l : LogLines()) EXPECT_EQ(l.find("Modules are unreleased"), std::string::npos) << l;
}

}  // namespace
