#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct StepTime;

// Services of later parts of the game that the frame loop calls. Each starts empty (a
// no-op) and is filled by the part that provides it, so the loop runs, and tests run it,
// before those parts exist or without them.
struct GameHooks {
  // Lets pending window events through without running a tick (start-up, scene switches).
  std::function<void()> pump;
  // Closes the main window: the frame loop ends after the current tick and the game shuts
  // down in order. Never tear anything down from inside a tick.
  std::function<void()> close_main_window;

  // Update step.
  std::function<void()> update_sound;                      // listener + sound system
  std::function<void()> update_particles;                  // may throw: particles get cleared
  std::function<void()> clear_particles;
  std::function<void(const StepTime&)> advance_buttons;    // menu buttons
  std::function<bool()> challenge_prompt;                  // the challenge shows its start prompt
  std::function<void()> challenge_spawn;                   // a rolling stone when the player's z > 8
  std::function<void()> jitter_lights;                     // light flicker of the scene lights

  // Cutscenes.
  std::function<void()> play_cutscene_frame;
  std::function<void(bool keepShared)> release_cutscene;
  std::function<void()> end_cutscene;
  std::function<void()> stop_music;
  std::function<void()> render_stop;                       // ends the scene being drawn
  std::function<void()> present;                           // shows the back buffer

  // Shutdown.
  std::function<void()> save_statistics;

  // A black rectangle over the whole back buffer with this alpha (0..255).
  std::function<void(uint8_t alpha)> draw_fade_overlay;
};

template <class F, class... A>
inline void call_hook(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}
