#include "game/core/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/core/game.h"
#include "game/render/scene_target.h"
#include "platform/clock.h"

// The auto render scale on a fake clock: frames whose cost follows the scale the way a
// fill-bound renderer's does (with the pixels, so with the square of the scale).
namespace {

struct FrameRun {
  RenderScaleControl control;
  double now = 0;
  int changes = 0;
  double slowSeconds = 0;  // seconds of frames over the 60-per-second budget

  // `cost(scale)`: seconds of work of a frame. A frame never shows quicker than 1/60 s
  // (vsync), so its work on the clock is at least that when `vsync`.
  void Play(double seconds, const std::function<double(float)>& cost, bool vsync = false) {
    const double end = now + seconds;
    while (now < end) {
      const float before = control.Scale();
      double work = cost(before);
      if (work > RenderScaleControl::kBudget * 1.02) slowSeconds += work;
      if (vsync) work = std::max(work, RenderScaleControl::kBudget);
      now += work;
      control.OnFrame(now, work);
      if (control.Scale() != before) ++changes;
    }
  }
};

// Full size costs `fullMs` a frame.
std::function<double(float)> FillBound(double fullMs) {
  return [fullMs](float s) { return (0.5 + (fullMs - 0.5) * double(s) * s) / 1000.0; };
}

}  // namespace

TEST(RenderScaleAuto, SettlesOnTheLargestScaleThatHolds60AndStaysThere) {
  // Full size at 37 ms (27 a second): 0.65 costs 15.8 ms, 0.70 18.3 ms.
  for (bool vsync : {false, true}) {
    SCOPED_TRACE(vsync ? "vsync" : "no vsync");
    FrameRun r;
    r.Play(20, FillBound(37), vsync);
    EXPECT_FLOAT_EQ(r.control.Scale(), 0.65f);
    const int settled = r.changes;
    r.slowSeconds = 0;
    r.Play(120, FillBound(37), vsync);
    EXPECT_FLOAT_EQ(r.control.Scale(), 0.65f);
    // Tries of the next step back off: 4, 8, 16, 32, 64 s apart.
    EXPECT_LE(r.changes - settled, 10);
    EXPECT_LT(r.slowSeconds, 120 * 0.06) << "holds 60 frames a second nearly all the time";
  }
}

TEST(RenderScaleAuto, DropsQuicklyRisesSlowlyAndKeepsToItsRange) {
  FrameRun r;
  r.Play(0.5, FillBound(10));
  EXPECT_FLOAT_EQ(r.control.Scale(), 1.0f) << "a quick renderer keeps full size";
  // Very slow frames: at most two steps a second, never below half.
  r.Play(1.2, FillBound(200));
  EXPECT_GE(r.control.Scale(), 0.9f - 1e-4f);
  r.Play(10, FillBound(200));
  EXPECT_FLOAT_EQ(r.control.Scale(), 0.5f);
  // Roomy again: one step per two seconds, not faster.
  const double t0 = r.now;
  r.Play(3.5, FillBound(4));
  EXPECT_FLOAT_EQ(r.control.Scale(), 0.55f) << "after " << r.now - t0 << " s";
  r.Play(30, FillBound(4));
  EXPECT_FLOAT_EQ(r.control.Scale(), 1.0f);
}

TEST(RenderScaleAuto, AFixedScaleIgnoresTheFrameRate) {
  const struct {
    int percent;
    float scale;
  } cases[] = {{70, 0.7f}, {100, 1.0f}, {20, 0.5f}, {130, 1.0f}};
  for (const auto& c : cases) {
    FrameRun r;
    r.control.SetFixed(c.percent);
    EXPECT_FALSE(r.control.Auto());
    r.Play(10, FillBound(100));
    EXPECT_FLOAT_EQ(r.control.Scale(), c.scale) << c.percent;
    EXPECT_EQ(r.changes, 0);
  }
  FrameRun r;
  r.control.SetFixed(60);
  r.control.SetFixed(0);  // back to auto: starts at full size again
  EXPECT_TRUE(r.control.Auto());
  EXPECT_FLOAT_EQ(r.control.Scale(), 1.0f);
}

// The menus' demo tomb: a new picture ten times a second on the game's clock, the frames
// between showing the last one; a new demo level forgets it.
TEST(MenuScene, ANewPictureIsDueTenTimesASecond) {
  platform::ManualClock clock(1000000);
  Game game("/nonexistent/", &clock);
  pick_tick_source(game);
  EXPECT_TRUE(menu_scene_due(game)) << "no picture yet";
  clock.AdvanceMs(1000);
  game.scenetarget.menudrawn = 1.0;
  const struct {
    double afterMs;
    bool due;
  } cases[] = {{0, false}, {50, false}, {99, false}, {100, true}, {400, true}};
  for (const auto& c : cases) {
    platform::ManualClock at(1000000);
    at.Set(clock.Counter());
    at.AdvanceMs(c.afterMs);
    Game g("/nonexistent/", &at);
    pick_tick_source(g);
    g.scenetarget.menudrawn = 1.0;
    EXPECT_EQ(menu_scene_due(g), c.due) << c.afterMs << " ms after the last picture";
  }
  EXPECT_FALSE(menu_scene_due(game));
  forget_menu_scene(game);
  EXPECT_TRUE(menu_scene_due(game)) << "forgotten, it is drawn afresh";
}
