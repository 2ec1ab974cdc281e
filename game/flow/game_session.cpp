#include "game/flow/game_session.h"

#include "engine/g2_graphics.h"
#include "engine/g2_input.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/my_app.h"
#include "game/flow/registration.h"
#include "game/flow/shutdown.h"
#include "game/flow/start_params.h"
#include "platform/clock.h"
#include "platform/display.h"

// Coming back to the window starts the engine timer again, unless start-up is still
// running.
class GameSession::Restore final : public platform::IWindowListener {
public:
  explicit Restore(Game& game) : m_Game(game) {}
  void OnWindowEvent(const platform::WindowEvent& e) override {
    if (e.type != platform::EventType::Restored && e.type != platform::EventType::FocusGained) return;
    // The listener is registered before Start assigns app, so an event can arrive while app is
    // still null.
    if (m_Game.app && !m_Game.app->EngineStopped() && !m_Game.flow.bolstartup) set_timer_enabled(m_Game, true);
  }

private:
  Game& m_Game;
};

GameSession::GameSession(SessionOptions options) : m_Options(std::move(options)) {}

GameSession::~GameSession() { Close(); }

bool GameSession::Start(std::string* error) {
  platform::IClock& clock = *m_Options.clock;
  m_Game = std::make_unique<Game>(m_Options.baseDir, m_Options.gameClock ? m_Options.gameClock : &clock);
  Game& g = *m_Game;
  g.flow.bolenginelock = true;
  g.flow.bolbonuslock = true;
  m_Seed = m_Options.seed ? m_Options.seed : uint32_t(clock.Counter() & 0x7FFFFFFF);
  g.rnd.Randomize(m_Seed);
  pick_tick_source(g);

  // A save the last run left half done is completed before anything reads its files, and
  // what killed writes left behind goes.
  switch (g.files.FinishInterruptedSave()) {
    case platform::FileSystem::Recovery::Finished: g.write_errorlog("Finished a save the last run left undone"); break;
    case platform::FileSystem::Recovery::RolledBack: g.write_errorlog("Undid a save the last run left undone"); break;
    case platform::FileSystem::Recovery::Failed: g.write_errorlog("Error finishing a save the last run left undone"); break;
    case platform::FileSystem::Recovery::Nothing: break;
  }
  if (const size_t stale = g.files.RemoveStaleTemporaries())
    g.write_errorlog("Removed " + std::to_string(stale) + " temporary files of interrupted writes");

  // The built-in local table comes first, so a first run writes it and never an empty one;
  // the online list only with a score server configured, and never holding start-up up.
  load_settings(g.settings, g.files, g.errorlog);
  g.renderscale.SetFixed(g.settings.RenderScale);
  g.flow.bolmenucap = !m_Options.gameClock && !m_Options.scripted;
  if (m_Options.noCutscenes) g.settings.XScene = false;
  g.flow.bolstartup = true;
  register_local_scores(g);
  call_hook(g, g.hooks.load_local_scores);
  call_hook(g, g.hooks.load_statistics);
  g.flow.nlightcount = g.settings.Lights;
  g.clock.nactiverange = 12;
  g.flow.sloadheadline = get_text(g, "Loading Init Data");
  if (!g.settings.IgnoreOnline && !g.settings.ScoreServer.empty())
    guard(g.errorlog, "Error downloading Hi-Score", [&] { call_hook(g, g.hooks.online_startup); });
  g.write_errorlog("Program starting...");
  pick_tick_source(g);

  platform::WindowDesc desc;
  desc.vsync = m_Options.vsync;
  desc.scripted = m_Options.scripted;
  desc.showCursor = false;  // the menus draw their own pointer
  // The player's own gamepad mappings, beside the settings.
  desc.padMappingFile = g.files.Resolve("Ini\\gamecontrollerdb.txt");
  const StartParams sp = start_params(g.settings, {2, 4, 8, 16});
  desc.samples = sp.antialiasing ? sp.samples : 0;
  desc.width = 800;
  desc.height = 600;
  std::string why;
  m_Window = platform::CreateSdlWindow(desc, &why);
  if (!m_Window) {
    if (error) *error = why;
    g.write_errorlog("Error creating window");
    return false;
  }
  platform::IWindow* win = m_Window.get();
  g.hooks.pump = [win] { win->Pump(); };
  g.hooks.close_main_window = [win] { win->RequestQuit(); };
  g.hooks.quit_requested = [win] { return win->QuitRequested(); };
  m_Restore = std::make_unique<Restore>(g);
  m_Window->AddListener(m_Restore.get());

  register_game(g);

  if (m_Options.width > 0 && m_Options.height > 0) {
    g.settings.Resolution = std::to_string(m_Options.width) + "x" + std::to_string(m_Options.height);
  } else {
    // The player's "Resolution" must fit the screen it is shown on.
    StartParams want = start_params(g.settings, {});
    const platform::DisplayMode desk = platform::DesktopDisplayMode();
    const std::string asked = g.settings.Resolution;
    if (clamp_resolution(want.width, want.height, desk.width, desk.height)) {
      g.settings.Resolution = std::to_string(want.width) + "x" + std::to_string(want.height);
      g.write_errorlog("Resolution " + asked + " does not fit the screen, using " + g.settings.Resolution);
    }
  }
  TG2CoreSetup setup;
  // The engine log goes where the game's other files go: the player's folder when the
  // game's own is read-only, a run's own data folder (the driver's --data) otherwise.
  if (!m_Options.logPath.empty()) setup.logPath = m_Options.logPath;
  else if (!m_Options.baseDir.empty()) setup.logPath = m_Options.baseDir + "G2Log.txt";
  setup.clock = &clock;
  setup.headerWindow = win;
  m_App = std::make_unique<TMyApp>(g, setup);
  g.app = m_App.get();
  m_App->SetHandle(win);
  m_App->Initialize();

  // Without a joystick both axes read 0: the setting is switched off for this run.
  if (TG2Input* in = m_App->Inp(); !in || !in->JoystickAquired()) g.settings.Joystick = false;
  // Start pauses and Back escapes, as their keys do.
  if (TG2Input* in = m_App->Inp()) {
    in->SetPadKey(7, g.settings.keypause);
    in->SetPadKey(6, g.settings.keyescape);
  }
  return true;
}

void GameSession::Close() {
  // A second call, such as the destructor's after an explicit Close, ends here because the first
  // one reset m_Game.
  if (!m_Game) return;
  if (m_App) {
    // Needs the app, the window and the hooks still in place, so it comes before all the resets.
    form_close(*m_Game);
    m_App->Finalize();
    m_App.reset();
  }
  m_Game->app = nullptr;
  // The window must forget the listener before it is destroyed, and before the Game it refers to
  // is.
  if (m_Window && m_Restore) m_Window->RemoveListener(m_Restore.get());
  m_Game->hooks.pump = nullptr;
  m_Game->hooks.close_main_window = nullptr;
  m_Game->hooks.quit_requested = nullptr;
  m_Game.reset();
  m_Restore.reset();
  m_Window.reset();
}
