// Pelmora II: creates the window, the game state and the application object, runs the
// frame loop and shuts everything down in order.
//
//   pelmora [--record FILE | --replay FILE]
//
// --record keeps the run's seed and input tick by tick (the game's clock then moves by the
// update step, so the run can be played again exactly); --replay plays such a file.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/game_session.h"
#include "game/flow/input_record.h"
#include "game/flow/my_app.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/frame_loop.h"
#include "platform/memory.h"
#include "platform/window.h"
#include "engine/g2_log.h"
#include "platform/user_folders.h"

namespace {

// 20 ms of game time for each update step, so 50 steps make one second.
constexpr uint64_t kStepMicros = 20000;

int usage() {
  std::fprintf(stderr, "usage: pelmora [--record FILE | --replay FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string recordPath, replayPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) recordPath = argv[++i];
    else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) replayPath = argv[++i];
    else return usage();
  }
  if (!recordPath.empty() && !replayPath.empty()) return usage();

  platform::KeepFreedMemory();
  platform::InstallQuitSignals();
  platform::SystemClock systemClock;
  platform::ManualClock engineClock(1000000), stepClock(1000000);

  Recording replay;
  if (!replayPath.empty()) {
    std::string error;
    if (!load_recording(replayPath, replay, &error)) {
      std::fprintf(stderr, "Pelmora II: cannot replay %s: %s\n", replayPath.c_str(), error.c_str());
      return 1;
    }
  }

  SessionOptions opt;
  // An installed copy cannot write beside itself: it keeps its files in the player's folders.
  const platform::GameFolder folder = platform::PickGameFolder(platform::FileSystem::ExecutableDir());
  if (!folder.error.empty()) std::fprintf(stderr, "Pelmora II: %s\n", folder.error.c_str());
  opt.baseDir = folder.base;
  if (folder.perUser) opt.logPath = folder.base + "G2Log.txt";
  const bool stepped = !recordPath.empty() || !replayPath.empty();
  opt.clock = replayPath.empty() ? static_cast<platform::IClock*>(&systemClock) : &engineClock;
  opt.gameClock = stepped ? &stepClock : nullptr;
  opt.seed = replayPath.empty() ? 0 : replay.seed;
  if (!replayPath.empty()) {
    opt.width = replay.width;
    opt.height = replay.height;
    opt.scripted = true;
  }

  GameSession session(opt);
  std::string error;
  if (!session.Start(&error)) {
    std::fprintf(stderr, "Pelmora II: cannot open the window: %s\n", error.c_str());
    // The engine never came up to start its log: this one line says why.
    TG2Log log(opt.baseDir + "G2Log.txt");
    log.Start("Did2 v1.1 Log");
    log.Write("(E) Cannot open the window: " + error, "Application");
    return 1;
  }
  TMyApp& app = session.app();
  int32_t steps = 0;
  app.OnStep = [&] {
    ++steps;
    stepClock.Advance(kStepMicros);
  };

  if (!replayPath.empty()) {
    if (app.Tmr()) app.Tmr()->SetMode(tmManual);
    ReplayCursor cursor(replay);
    const std::vector<platform::WindowEvent>* events = nullptr;
    int32_t tickSteps = 0;
    while (cursor.Next(events, tickSteps)) {
      if (events)
        for (const platform::WindowEvent& e : *events) inject_event(e);
      session.window().Pump();
      if (session.window().QuitRequested() || app.EngineStopped()) break;
      engineClock.Advance(uint64_t(tickSteps) * kStepMicros);
      app.Tick();
      session.window().PaceFrame();
    }
  } else {
    Recording record;
    record.seed = session.seed();
    record.width = session.window().ClientWidth();
    record.height = session.window().ClientHeight();
    RunRecorder recorder(record);
    if (!recordPath.empty()) session.window().AddListener(&recorder);
    platform::RunFrameLoop(session.window(), [&] {
      steps = 0;
      app.Tick();
      if (!recordPath.empty()) recorder.EndTick(steps);
    });
    if (!recordPath.empty()) {
      session.window().RemoveListener(&recorder);
      if (!save_recording(recordPath, record)) std::fprintf(stderr, "Pelmora II: cannot write %s\n", recordPath.c_str());
    }
  }
  session.Close();
  return 0;
}
