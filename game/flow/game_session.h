#pragma once
#include <memory>
#include <string>

#include "platform/window.h"

struct Game;
class TMyApp;
namespace platform {
class IClock;
}

// How a session starts: the game folder, the clock everything reads, the window.
struct SessionOptions {
  std::string baseDir;
  // The engine log; empty: "G2Log.txt" beside the binary.
  std::string logPath;
  platform::IClock* clock = nullptr;  // the engine timer's; required; outlives the session
  // The game's frame clock (round and leave times); null: the engine's. A clock that moves
  // by the update step makes a run repeatable step for step.
  platform::IClock* gameClock = nullptr;
  bool vsync = true;
  // A fixed client size instead of the "Resolution" setting (0: the setting's).
  int width = 0, height = 0;
  // Cutscenes off whatever "XScene" says (the driver and the benchmarks).
  bool noCutscenes = false;
  // The seed of the game's random generator; 0 draws one from the clock.
  uint32_t seed = 0;
  // Input only from the event-injection calls (the driver, replays): see WindowDesc.
  bool scripted = false;
};

// The running game: its window, the root object and the application object, made in the
// start-up order and torn down in the shutdown order. `pelmora` and the autoplay driver
// both run through it, so the driver plays exactly what a player plays.
class GameSession {
public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The start-up sequence up to and including TMyApp::Initialize. False (and `error`)
  // when there is no window.
  bool Start(std::string* error);
  // Shutdown: timer off, statistics, music, the groups, the last scene; then the app goes.
  void Close();

  Game& game() { return *m_Game; }
  TMyApp& app() { return *m_App; }
  platform::IWindow& window() { return *m_Window; }
  uint32_t seed() const { return m_Seed; }

private:
  class Restore;
  SessionOptions m_Options;
  uint32_t m_Seed = 0;
  std::unique_ptr<Game> m_Game;
  std::unique_ptr<platform::IWindow> m_Window;
  std::unique_ptr<Restore> m_Restore;
  std::unique_ptr<TMyApp> m_App;
};
