// Start-up and level switches of the real game on a fake clock, under the current display
// (xvfb-run for headless machines):
//   StartToMenu   process-level start (window, settings, engine, permanent data) up to the
//                 first screen after the start-up cutscenes, with cutscenes off
//   LevelSwitch   leaving a level to the first frame of the next, the busiest fixture level
// and the peak resident memory after a level is built. Targets: 1.5 s, 200 ms, 250 MB.
//   MenuMemory    the peak resident memory once the main menu has drawn for ten seconds
//   Tomb01_5      the same in world 1's fifth level, the busiest of the world (both 250 MB)
//   MenuGrowth    the main menu left running (--menu-minutes=N, 5 by default): what it
//                 holds after its first minute and at the end (target: under 5 MB more)
// Each case's peak counts everything the process held before it: run one alone with
// --benchmark_filter for its own figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_mgr.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/change_scene.h"
#include "game/flow/game_session.h"
#include "game/flow/my_app.h"
#include "game/level/level_loading.h"
#include "platform/clock.h"
#include "platform/memory.h"

namespace {

constexpr uint64_t kStep = 20000;

bool Startup(int s) { return s == StateCutscene || s == StateLoading || s == StateSwitching; }

struct Bench {
  platform::ManualClock engineClock{1000000}, gameClock{1000000};
  std::unique_ptr<GameSession> session;

  bool Start() {
    SessionOptions o;
    o.baseDir = std::string(PELMORA_BIN_DIR) + "/";
    o.clock = &engineClock;
    o.gameClock = &gameClock;
    o.vsync = false;
    o.noCutscenes = true;
    o.seed = 1;
    session = std::make_unique<GameSession>(o);
    std::string error;
    if (!session->Start(&error)) return false;
    session->app().Tmr()->SetMode(tmManual);
    session->app().OnStep = [this] { gameClock.Advance(kStep); };
    return true;
  }
  void Tick() {
    session->window().Pump();
    engineClock.Advance(kStep);
    session->app().Tick();
  }
};

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

double RssMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int g_MenuMinutes = 5;

void Report(benchmark::State& state, Game& g) {
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["rss_mb"] = RssMb();
  state.counters["textures"] =
      double((g.res.textures ? g.res.textures->Count() : 0) + (g.res.texturestemp ? g.res.texturestemp->Count() : 0));
  state.counters["lit_variants"] = double(g.res.meshrenderer ? g.res.meshrenderer->LitVariants() : 0);
  // The images on the device, each counted once however many names show it.
  std::set<uint64_t> seen;
  double bytes = 0;
  for (TG2TextureMgr* m : {g.res.textures, g.res.texturestemp})
    for (size_t i = 0; m && i < m->Count(); ++i)
      if (auto* t = dynamic_cast<TG2Texture2DBase*>(m->At(i)))
        if (t->Texture() && seen.insert(uint64_t(t->Texture().id)).second)
          bytes += double(t->RealWidth()) * t->RealHeight() * 4 * (t->Levels() > 1 ? 4.0 / 3.0 : 1.0);
  if (std::getenv("BENCH_LIST_IMAGES")) {
    std::set<uint64_t> listed;
    for (TG2TextureMgr* m : {g.res.textures, g.res.texturestemp})
      for (size_t i = 0; m && i < m->Count(); ++i)
        if (auto* t = dynamic_cast<TG2Texture2DBase*>(m->At(i)))
          if (t->Texture() && listed.insert(uint64_t(t->Texture().id)).second)
            std::fprintf(stderr, "%8.2f MB %dx%d (%dx%d) %d %s\n",
                         double(t->RealWidth()) * t->RealHeight() * 4 * (t->Levels() > 1 ? 4.0 / 3.0 : 1.0) / 1048576.0,
                         t->Width(), t->Height(), t->RealWidth(), t->RealHeight(), t->Levels(), t->Name().c_str());
  }
  if (std::getenv("BENCH_LIST_MAPS")) {
    // Resident kilobytes per mapped file (anonymous memory under "[anon]").
    std::ifstream maps("/proc/self/smaps");
    std::map<std::string, long> kb;
    std::string line, name;
    while (std::getline(maps, line)) {
      if (!line.empty() && std::isxdigit(uint8_t(line[0])) && line.find('-') < 16) {
        std::istringstream in(line);
        std::string range, perms, off, dev, inode;
        in >> range >> perms >> off >> dev >> inode;
        std::getline(in, name);
        name.erase(0, name.find_first_not_of(' '));
        if (name.empty()) name = "[anon]";
      } else if (line.rfind("Rss:", 0) == 0) {
        kb[name] += std::atol(line.c_str() + 4);
      }
    }
    for (const auto& [n, k] : kb)
      if (k > 2048) std::fprintf(stderr, "%8.1f MB %s\n", double(k) / 1024.0, n.c_str());
  }
  const struct mallinfo2 mi = mallinfo2();
  state.counters["heap_used_mb"] = double(mi.uordblks + mi.hblkhd) / 1048576.0;
  state.counters["heap_kept_free_mb"] = double(mi.fordblks) / 1048576.0;
  state.counters["images"] = double(seen.size());
  state.counters["image_mb"] = bytes / (1024.0 * 1024.0);
}

// The busiest fixture: a 90 x 40 tomb with every floor full of monsters, items, traps,
// gates and torches.
void WriteBusyLevel() {
  Game g(std::string(PELMORA_BIN_DIR) + "/");
  LevelState& lv = g.level;
  for (int x = 0; x <= 90; ++x)
    for (int y = 0; y <= 40; ++y) {
      lv.levelhinten.set(x, y, 200);
      if (y % 2 == 0 || x == 0 || x == 90) {
        lv.levelmitte.set(x, y, 200);
        lv.levelvorne.set(x, y, y % 4 == 0 ? 200 : 0);
        continue;
      }
      const int k = (x * 7 + y * 3) % 10;
      if (k == 0) lv.levelmitte.set(x, y, uint8_t(50 + x % 11));
      else if (k == 2) lv.levelmitte.set(x, y, uint8_t(150 + x % 17));
      else if (k == 4) lv.levelmitte.set(x, y, uint8_t(180 + x % 12));
      else if (k == 6) lv.levelhinten.set(x, y, 212);
      else if (k == 8 && x % 3 == 0) lv.levelvorne.set(x, y, 220);
    }
  lv.levelmitte.set(2, 1, 255);
  lv.levelvorne.set(88, 39, 221);
  save_level(g, "userlevel\\bench_busy");
}

void BM_StartToMenu(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    if (!b.Start()) {
      state.SkipWithError("no window");
      return;
    }
    for (int i = 0; i < 3000 && Startup(b.session->game().flow.nstate); ++i) b.Tick();
    state.PauseTiming();
    b.session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LevelSwitch(benchmark::State& state) {
  WriteBusyLevel();
  Bench b;
  if (!b.Start()) {
    state.SkipWithError("no window");
    return;
  }
  Game& g = b.session->game();
  enter_userlevel(g, "bench_busy");
  b.Tick();
  for (auto _ : state) {
    enter_userlevel(g, "bench_busy");
    b.Tick();  // the first frame of the new level
  }
  state.counters["entities"] = double(g.engine ? g.engine->Count() : 0);
  state.counters["peak_rss_mb"] = PeakRssMb();
  if (g.flow.nstate != StateAction) state.SkipWithError("the level did not start");
}
BENCHMARK(BM_LevelSwitch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_MenuMemory(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    if (!b.Start()) {
      state.SkipWithError("no window");
      return;
    }
    const double started = double(mallinfo2().uordblks) / 1048576.0;
    for (int i = 0; i < 3000 && Startup(b.session->game().flow.nstate); ++i) b.Tick();
    const double menu = double(mallinfo2().uordblks) / 1048576.0;
    for (int i = 0; i < 500; ++i) b.Tick();
    state.counters["heap_at_window_mb"] = started;
    state.counters["heap_at_menu_mb"] = menu;
    Report(state, b.session->game());
    if (b.session->game().flow.nstate != StateMainMenu) state.SkipWithError("not in the main menu");
  }
}
BENCHMARK(BM_MenuMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Tomb01_5(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    if (!b.Start()) {
      state.SkipWithError("no window");
      return;
    }
    Game& g = b.session->game();
    for (int i = 0; i < 3000 && Startup(g.flow.nstate); ++i) b.Tick();
    enter_level(g, 1, 5);
    for (int i = 0; i < 3000 && g.flow.nstate != StateAction; ++i) b.Tick();
    // He walks the first floor, so the view moves over the tomb.
    for (int i = 0; i < 500; ++i) b.Tick();
    Report(state, g);
    if (g.flow.nstate != StateAction) state.SkipWithError("the level did not start");
  }
}
BENCHMARK(BM_Tomb01_5)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_MenuGrowth(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    if (!b.Start()) {
      state.SkipWithError("no window");
      return;
    }
    Game& g = b.session->game();
    for (int i = 0; i < 3000 && Startup(g.flow.nstate); ++i) b.Tick();
    const int minute = 50 * 60;
    for (int i = 0; i < minute; ++i) b.Tick();
    const double first = RssMb();
    for (int i = minute; i < g_MenuMinutes * minute; ++i) b.Tick();
    const double last = RssMb();
    Report(state, g);
    state.counters["minutes"] = g_MenuMinutes;
    state.counters["rss_after_1min_mb"] = first;
    state.counters["growth_mb"] = last - first;
    // Left alone, the menu may go on to its own screens; the run counts what they hold too.
    state.counters["end_state"] = g.flow.nstate;
  }
}
BENCHMARK(BM_MenuGrowth)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

// Start-up and level switches are measured as the game runs them, allocator set-up included.
int main(int argc, char** argv) {
  platform::KeepFreedMemory();
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--menu-minutes=", 15) == 0) {
      g_MenuMinutes = std::max(2, std::atoi(argv[i] + 15));
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
