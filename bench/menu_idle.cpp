// The main menu left alone, as a player reading it leaves it: the real game at its own
// pace (60 frames a second at most, the demo tomb wandering behind the buttons) on the
// system clock, under the current display (xvfb-run for headless machines). Prints the
// processor time of every thread of the process (the renderer's included) per second of
// wall time, and the frames drawn per second. Target: at most 0.5 s a second.
//   bench_menu_idle [seconds]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/game_session.h"
#include "game/flow/my_app.h"
#include "platform/clock.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 20.0;
  if (!std::getenv("DISPLAY")) {
    std::printf("menu_idle: no DISPLAY; run under xvfb-run -a -s \"-screen 0 1024x768x24\"\n");
    return 1;
  }
  platform::SystemClock clock;
  SessionOptions o;
  o.baseDir = std::string(PELMORA_BIN_DIR) + "/";
  o.clock = &clock;
  o.vsync = false;
  o.noCutscenes = true;
  o.seed = 1;
  o.width = 1024;
  o.height = 768;
  GameSession session(o);
  std::string error;
  if (!session.Start(&error)) {
    std::printf("menu_idle: no window: %s\n", error.c_str());
    return 1;
  }
  Game& g = session.game();
  TMyApp& app = session.app();
  int frames = 0;
  auto run = [&](double wall) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall);
    while (std::chrono::steady_clock::now() < end && !session.window().QuitRequested()) {
      session.window().Pump();
      app.Tick();
      session.window().PaceFrame();
      ++frames;
    }
  };
  // To the menu, then a few seconds for the render scale to settle.
  for (int i = 0; i < 600 && g.flow.nstate != StateMainMenu; ++i) run(0.05);
  if (g.flow.nstate != StateMainMenu) {
    std::printf("menu_idle: the main menu did not come (state %d)\n", int(g.flow.nstate));
    return 1;
  }
  run(4.0);
  frames = 0;
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  run(seconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  std::printf("menu_idle: %.2f s of processor time per second (target 0.5), %d frames a second drawn, "
              "%.1f loop passes, render scale %.2f, over %.1f s\n",
              cpu / wall, int(app.Tmr() ? app.Tmr()->FPS() : 0), double(frames) / wall, double(g.renderscale.Scale()),
              wall);
  session.Close();
  return 0;
}
