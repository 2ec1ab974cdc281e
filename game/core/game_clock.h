#pragma once
#include <cstdint>

namespace platform {
class IClock;
}
struct Game;

// The time one update step advances the game by. Every rule that runs inside an update
// step moves by `dt`, never by the length of the last rendered frame, so the game runs
// at the same speed at any frame rate. Update routines take it as a parameter:
//
//   void MeshMonster::Update(const StepTime& step) { ntime += step.dt; ... }
struct StepTime {
  float dt;
};
inline constexpr StepTime kUpdateStep{0.02f};

// The frame clock. `nframetime` is for what is drawn per frame (fades, camera glides,
// animation playback); it must not drive update-step rules (use StepTime).
struct ClockValues {
  double tickperiod = 0.001;    // seconds per counter tick
  uint64_t lastframestamp = 0;
  uint64_t scenestamp = 0;
  uint64_t leavestamp = 0;
  double nframetime = 0.0;      // seconds of the last frame, at most nmaxframetime
  double nroundtime = 0.0;      // seconds since reset_scenetime
  double nleavetime = 0.0;      // seconds since reset_leavetime while bolleaving, else 0
  float ntotaltime = 0.0f;      // game time advanced by update steps since start
  float nlevelstep = 0.04f;     // the fixed per-update scale some rules multiply by
  int32_t nupdatedice = 0;      // 0..82 each update step; rare events fire at 0
  int32_t nactiverange = 12;    // cells within which monsters and traps are updated, 8..15
  int32_t nbillboardcount = 0;  // billboards queued in the current frame
  // Drawing places moving things between their last two update states by the frame's
  // share of the step (step_fraction); off, every frame shows the latest state.
  bool smoothmotion = true;

  static constexpr double kMaxFrameTime = 0.05;
  // A stalled frame plays its animations on by no more than this. The autoplay driver,
  // drawing only every Nth step, raises it to N steps so they keep the game's time.
  double nmaxframetime = kMaxFrameTime;
};

// Picks the counter and its period (1 / frequency, a frequency of 0 counting as 1; 0.001
// without a counter) and takes a new last-frame stamp.
void pick_tick_source(Game& game);
uint64_t read_ticks(const Game& game);
void reset_scenetime(Game& game);
void reset_leavetime(Game& game);
// Steps 1-3 of a frame: nframetime (capped), nroundtime, nleavetime, the stamps.
void frame_clock(Game& game);
// Adapts nactiverange to the frame rate: one cell less below 40 FPS, one more above 50,
// within 8..15.
void adapt_activerange(ClockValues& clock, int32_t fps);
