#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct StepTime;

// Services of the window and of the screens above the frame loop that it calls. Each
// starts empty (a no-op) and is filled by the part that provides it, so the loop runs, and
// tests run it, before those parts exist or without them. Effects of the game's rules
// (sound, particles, camera, lights) go through GameEffects instead.
struct GameHooks {
  // Lets pending window events through without running a tick (start-up, scene switches).
  std::function<void()> pump;
  // Closes the main window: the frame loop ends after the current tick and the game shuts
  // down in order. Never tear anything down from inside a tick.
  std::function<void()> close_main_window;

  // Update step.
  std::function<void(const StepTime&)> advance_buttons;    // menu buttons
  std::function<bool()> challenge_prompt;                  // the challenge shows its start prompt
  std::function<void()> challenge_spawn;                   // a rolling stone when the player's z > 8

  // Cutscenes.
  std::function<void()> play_cutscene_frame;
  std::function<void(bool keepShared)> release_cutscene;
  std::function<void()> end_cutscene;
  std::function<void()> render_stop;                       // ends the scene being drawn
  std::function<void()> present;                           // shows the back buffer

  // The round: game over when the hero's death has played out; the level-up shop when he
  // steps onto the shrine.
  std::function<void()> end_action;
  std::function<void()> start_levelup;

  // Shutdown.
  std::function<void()> save_statistics;

  // Places the scene lights for an entity about to be drawn at tomb point (x, y).
  std::function<void(float x, float y)> set_lights;

  // A black rectangle over the whole back buffer with this alpha (0..255).
  std::function<void(uint8_t alpha)> draw_fade_overlay;
};

template <class F, class... A>
inline void call_hook(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}
