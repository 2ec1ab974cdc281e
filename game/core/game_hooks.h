#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct StepTime;

// Services of the window and of the screens above the frame loop that it calls, and the
// calls of a lower layer into a higher one. Each starts empty and is filled by the part
// that provides it, so the loop runs, and tests run it, before those parts exist or without
// them; an empty slot that is called does nothing but write one error-log line naming it
// (call_hook in game.h). Effects of the game's rules
// (sound, particles, camera, lights) go through GameEffects instead.
struct GameHooks {
  // Lets pending window events through without running a tick (start-up, scene switches).
  std::function<void()> pump;
  // Closes the main window: the frame loop ends after the current tick and the game shuts
  // down in order. Never tear anything down from inside a tick.
  std::function<void()> close_main_window;
  // The window was asked to close (close button, SIGTERM): long loads stop early.
  std::function<bool()> quit_requested;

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

  // The screens and levels other parts of the game bring; the scene switches call them
  // and go on without them.
  std::function<void()> start_menu;                         // the main menu with a new demo level
  std::function<bool(const std::string& name)> load_cutscene; // false: no cutscene to play
  std::function<void()> start_challenge;
  std::function<void()> start_bonus;                        // the tally, or the crematory's start
  std::function<void()> enter_bonuslevel;                   // builds the crematory level
  std::function<void()> save_game;
  std::function<void()> start_high;                         // loads and shows the high scores
  std::function<void()> enterscore;                         // the name entry for a qualifying score
  std::function<bool()> start_sound;                        // false: no device, the run is silent
  std::function<void()> load_permanent;                     // data kept the whole run (player, particles)
  // Start-up: the local table (the built-in one first, the file over it, written back),
  // the statistics, and the online list with its start-up entry (only with a score server;
  // must not hold start-up up).
  std::function<void()> load_local_scores;
  std::function<void()> load_statistics;
  std::function<void()> online_startup;
  // The local high-score table's ten displayed scores, best first; false while there is
  // no table (the score check then announces no places).
  std::function<bool(std::array<int32_t, 10>& scores)> local_highscores;
  // Called with the finished frame before it is shown (screenshots, recordings).
  std::function<void()> before_present;

  // The level renderer, as the round draws it (a test looks in here); the lights and the
  // shrine that the entities below the renderer ask for; the drawn window, asked by the map.
  std::function<void(float x, float y)> render_level;      // layers, lights, effects, billboards
  // The drawn cells: the whole level (the map view) or the window around the player.
  std::function<void(bool wholelevel)> set_viewrange;
  // Places the scene lights for an entity about to be drawn at tomb point (x, y).
  std::function<void(float x, float y)> set_lights;
  // Draws a level-up shrine at (x, y, z).
  std::function<void(float x, float y, float z)> render_levelup;

  // The menus' ways into the parts that own them: the editor with a fresh level, the last
  // game loaded and played, the file chooser over saved games (true) or user levels.
  std::function<void()> start_edit;
  std::function<void()> continue_game;
  std::function<void(bool savegames)> open_chooser;
  // The finished game's score earns a place in a table (then `enterscore` takes over).
  std::function<bool()> score_qualifies;

  // A black rectangle over the whole back buffer with this alpha (0..255).
  std::function<void(uint8_t alpha)> draw_fade_overlay;
};

// Every slot by name, with its address and whether it is filled: the error line of an
// empty slot names it, and the registration test walks them all. A new slot goes here too.
template <class V>
void for_each_hook(const GameHooks& h, V&& v) {
  v("pump", &h.pump, bool(h.pump));
  v("close_main_window", &h.close_main_window, bool(h.close_main_window));
  v("quit_requested", &h.quit_requested, bool(h.quit_requested));
  v("advance_buttons", &h.advance_buttons, bool(h.advance_buttons));
  v("challenge_prompt", &h.challenge_prompt, bool(h.challenge_prompt));
  v("challenge_spawn", &h.challenge_spawn, bool(h.challenge_spawn));
  v("play_cutscene_frame", &h.play_cutscene_frame, bool(h.play_cutscene_frame));
  v("release_cutscene", &h.release_cutscene, bool(h.release_cutscene));
  v("end_cutscene", &h.end_cutscene, bool(h.end_cutscene));
  v("render_stop", &h.render_stop, bool(h.render_stop));
  v("present", &h.present, bool(h.present));
  v("end_action", &h.end_action, bool(h.end_action));
  v("start_levelup", &h.start_levelup, bool(h.start_levelup));
  v("save_statistics", &h.save_statistics, bool(h.save_statistics));
  v("start_menu", &h.start_menu, bool(h.start_menu));
  v("load_cutscene", &h.load_cutscene, bool(h.load_cutscene));
  v("start_challenge", &h.start_challenge, bool(h.start_challenge));
  v("start_bonus", &h.start_bonus, bool(h.start_bonus));
  v("enter_bonuslevel", &h.enter_bonuslevel, bool(h.enter_bonuslevel));
  v("save_game", &h.save_game, bool(h.save_game));
  v("start_high", &h.start_high, bool(h.start_high));
  v("enterscore", &h.enterscore, bool(h.enterscore));
  v("start_sound", &h.start_sound, bool(h.start_sound));
  v("load_permanent", &h.load_permanent, bool(h.load_permanent));
  v("load_local_scores", &h.load_local_scores, bool(h.load_local_scores));
  v("load_statistics", &h.load_statistics, bool(h.load_statistics));
  v("online_startup", &h.online_startup, bool(h.online_startup));
  v("local_highscores", &h.local_highscores, bool(h.local_highscores));
  v("before_present", &h.before_present, bool(h.before_present));
  v("render_level", &h.render_level, bool(h.render_level));
  v("set_viewrange", &h.set_viewrange, bool(h.set_viewrange));
  v("set_lights", &h.set_lights, bool(h.set_lights));
  v("render_levelup", &h.render_levelup, bool(h.render_levelup));
  v("start_edit", &h.start_edit, bool(h.start_edit));
  v("continue_game", &h.continue_game, bool(h.continue_game));
  v("open_chooser", &h.open_chooser, bool(h.open_chooser));
  v("score_qualifies", &h.score_qualifies, bool(h.score_qualifies));
  v("draw_fade_overlay", &h.draw_fade_overlay, bool(h.draw_fade_overlay));
}
