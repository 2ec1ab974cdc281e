// Pelmora II: creates the window, the game state and the application object, runs the
// frame loop and shuts everything down in order.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"
#include "game/flow/shutdown.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/frame_loop.h"
#include "platform/window.h"

namespace {

// Coming back to the window starts the engine timer again, unless start-up is still
// running.
class RestoreListener final : public platform::IWindowListener {
public:
  explicit RestoreListener(Game& game) : m_Game(game) {}
  void OnWindowEvent(const platform::WindowEvent& e) override {
    if (e.type != platform::EventType::Restored && e.type != platform::EventType::FocusGained) return;
    if (m_Game.app && !m_Game.app->EngineStopped() && !m_Game.flow.bolstartup) set_timer_enabled(m_Game, true);
  }

private:
  Game& m_Game;
};

// The default framebuffer is made with the multisample count the settings ask for:
// "Antialiasing" n > 0 picks the n-th of the counts 2, 4, 8, 16; the window steps down
// from there when the display cannot give it.
platform::WindowDesc window_desc(const Settings& settings) {
  platform::WindowDesc desc;
  if (settings.Antialiasing > 0) desc.samples = 1 << std::min(settings.Antialiasing, 4);
  return desc;
}

}  // namespace

int main() {
  platform::InstallQuitSignals();
  const std::string exeDir = platform::FileSystem::ExecutableDir();
  platform::SystemClock clock;

  auto game = std::make_unique<Game>(exeDir, &clock);
  game->flow.bolenginelock = true;
  game->flow.bolbonuslock = true;
  game->rnd.Randomize(clock.Counter());
  pick_tick_source(*game);
  game->flow.bolstartup = true;
  load_settings(game->settings, game->files, game->errorlog);
  game->flow.nlightcount = game->settings.Lights;
  game->clock.nactiverange = 12;

  std::string error;
  std::unique_ptr<platform::IWindow> window = platform::CreateSdlWindow(window_desc(game->settings), &error);
  if (!window) {
    std::fprintf(stderr, "Pelmora II: cannot open the window: %s\n", error.c_str());
    game->write_errorlog("Error creating window");
    return 1;
  }
  platform::IWindow* win = window.get();
  game->hooks.pump = [win] { win->Pump(); };
  game->hooks.close_main_window = [win] { win->RequestQuit(); };

  RestoreListener restore(*game);
  window->AddListener(&restore);

  game->write_errorlog("Program starting...");
  pick_tick_source(*game);

  {
    TG2CoreSetup setup;
    setup.clock = &clock;
    setup.headerWindow = win;
    TMyApp app(*game, setup);
    game->app = &app;
    app.SetHandle(win);
    // The engine starts with the window's own size.
    app.Gfx()->InitParams.m_Width = uint16_t(win->ClientWidth());
    app.Gfx()->InitParams.m_Height = uint16_t(win->ClientHeight());
    app.Initialize();

    platform::RunFrameLoop(*window, [&app] { app.Tick(); });

    form_close(*game);
    app.Finalize();
    game->app = nullptr;
  }
  window->RemoveListener(&restore);
  game.reset();
  window.reset();
  return 0;
}
