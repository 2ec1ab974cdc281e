/*
 * Moves a hand-driven counter and checks every time value the game derives from it: frame length,
 * tick period, round and leave times, active range and fixed-step game time. The clock tests
 * advance the counter and then call frame_clock, which measures from the previous reading, so that
 * order matters. The last two tests call StartApp first and go through whole application ticks
 * instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flow_fixture.h"

namespace {

TEST_F(FlowTest, FrameTimeIsTheLastFrameCappedAtAFiftieth) {
  struct Row {
    double frameMs;
    double nframetime;
  };
  // 200 ms is cut to 0.05 s while 10 ms passes unchanged. The 50 and 50.001 ms rows sit on either
  // side of the cap, and 0 ms must give a zero frame.
  const Row rows[] = {{200, 0.05}, {10, 0.01}, {50, 0.05}, {50.001, 0.05}, {0, 0.0}, {16.667, 0.016667}};
  for (const Row& r : rows) {
    clock.AdvanceMs(r.frameMs);
    frame_clock(*game);
    EXPECT_NEAR(game->clock.nframetime, r.nframetime, 1e-9) << r.frameMs << " ms";
  }
}

// The autoplay driver drawing every Nth step raises the cap to N steps: the frame it draws
// plays the animations on by all of them, a longer stall is still cut.
TEST_F(FlowTest, FrameTimeCapCanBeRaisedForFramesDrawnEveryNthStep) {
  game->clock.nmaxframetime = 0.4;
  // With the cap at 0.4 s, which is 20 steps of 0.02 s, 400 ms just fits and 1000 ms is cut.
  const std::pair<double, double> rows[] = {{400, 0.4}, {200, 0.2}, {1000, 0.4}};
  for (auto [frameMs, nframetime] : rows) {
    clock.AdvanceMs(frameMs);
    frame_clock(*game);
    EXPECT_NEAR(game->clock.nframetime, nframetime, 1e-9) << frameMs << " ms";
  }
}

TEST_F(FlowTest, TickPeriodFollowsTheCounter) {
  platform::ManualClock ms(1000, /*highResolution=*/false);
  platform::ManualClock zero(0, true);
  platform::ManualClock qpc(3579545, true);
  platform::ManualClock coarse(64, /*highResolution=*/false);  // a low-resolution counter not in ms
  // The period is one over the frequency; a frequency of zero gives 1.0 instead of a division by
  // zero.
  const std::pair<platform::ManualClock*, double> rows[] = {
      {&ms, 0.001}, {&zero, 1.0}, {&qpc, 1.0 / 3579545}, {&coarse, 1.0 / 64}};
  for (auto [c, period] : rows) {
    game->counter = c;
    pick_tick_source(*game);
    EXPECT_DOUBLE_EQ(game->clock.tickperiod, period);
  }
  game->counter = &ms;
  // Choosing the source again also restarts the measurement. Without that the first frame would
  // span the distance between two unrelated counters.
  pick_tick_source(*game);
  ms.Advance(10);
  frame_clock(*game);
  EXPECT_NEAR(game->clock.nframetime, 0.01, 1e-12);
  game->counter = &coarse;
  pick_tick_source(*game);
  coarse.Advance(2);
  frame_clock(*game);
  EXPECT_NEAR(game->clock.nframetime, 2.0 / 64, 1e-12);
}

TEST_F(FlowTest, RoundAndLeaveTimesRunFromTheirResets) {
  reset_scenetime(*game);
  clock.AdvanceMs(1500);
  // The leave time starts 1.5 s after the round, so at 2.0 s the round reads 2.0 and the leave
  // time 0.5.
  reset_leavetime(*game);
  clock.AdvanceMs(500);
  frame_clock(*game);
  EXPECT_NEAR(game->clock.nroundtime, 2.0, 1e-9);
  EXPECT_EQ(game->clock.nleavetime, 0.0) << "only runs while leaving";
  game->flow.bolleaving = true;
  frame_clock(*game);
  EXPECT_NEAR(game->clock.nleavetime, 0.5, 1e-9);
}

TEST(ActiveRange, FollowsFpsTracesOneStepAtATimeWithinBounds) {
  struct Trace {
    const char* name;
    std::vector<std::pair<int, int>> fpsRuns;  // (fps, update steps)
    int expected;
  };
  // The range starts at 12 and stays put from 40 to 50 FPS. "Just outside" goes 12 to 11 at 39
  // FPS, then two steps at 51 bring it to 13; the long runs stop at the bounds 8 and 15.
  const Trace traces[] = {
      {"steady between 40 and 50", {{40, 50}, {45, 50}, {50, 50}}, 12},
      {"slow", {{25, 3}}, 9},
      {"slow for long", {{25, 100}}, 8},
      {"fast for long", {{144, 100}}, 15},
      {"slow then fast", {{20, 100}, {60, 2}}, 10},
      {"just outside", {{39, 1}, {51, 2}}, 13},
  };
  for (const Trace& t : traces) {
    ClockValues c;
    for (auto [fps, steps] : t.fpsRuns) {
      for (int i = 0; i < steps; ++i) {
        const int before = c.nactiverange;
        adapt_activerange(c, fps);
        ASSERT_LE(std::abs(c.nactiverange - before), 1) << t.name;
        ASSERT_GE(c.nactiverange, 8) << t.name;
        ASSERT_LE(c.nactiverange, 15) << t.name;
      }
    }
    EXPECT_EQ(c.nactiverange, t.expected) << t.name;
  }
}

TEST_F(FlowTest, GameTimeMovesByTheFixedStepAtAnyFrameRate) {
  StartApp();
  for (double fps : {30.0, 200.0, 500.0}) {
    const float start = game->clock.ntotaltime;
    const double frameMs = 1000.0 / fps;
    // That makes 60, 400 and 1000 frames. At 500 FPS about ten frames share one update step, at 30
    // FPS a frame brings one or two, hence a tolerance of one step.
    for (int i = 0; i < int(2 * fps + 0.5); ++i) TickAfter(frameMs);
    // Two seconds of real time are 100 update steps of 0.02 s, whatever the frame rate.
    EXPECT_NEAR(game->clock.ntotaltime - start, 2.0f, 0.021f) << fps << " FPS";
    EXPECT_NEAR(game->clock.nframetime, frameMs / 1000.0, 1e-6) << "frames still see their own length";
  }
  EXPECT_FLOAT_EQ(Game::step().dt, 0.02f);
}

TEST_F(FlowTest, UpdateDiceStaysWithinItsRange) {
  StartApp();
  int zeros = 0, maxSeen = 0;
  for (int i = 0; i < 2000; ++i) {
    TickAfter(20);
    maxSeen = std::max(maxSeen, game->clock.nupdatedice);
    zeros += game->clock.nupdatedice == 0;
    ASSERT_GE(game->clock.nupdatedice, 0);
    ASSERT_LE(game->clock.nupdatedice, 82);
    ASSERT_FLOAT_EQ(game->clock.nlevelstep, 0.04f);
  }
  // An even spread over 83 values would give about 24 zeros in 2000 steps, so both limits leave
  // room for chance.
  EXPECT_GT(zeros, 5);
  EXPECT_GT(maxSeen, 75);
}

}  // namespace
