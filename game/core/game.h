#pragma once
#include <vector>
#include <memory>
#include <string>

#include "engine/g2_group.h"
#include "game/core/action_state.h"
#include "game/core/billboards.h"
#include "game/core/bonus_state.h"
#include "game/core/bullet_state.h"
#include "game/core/button_state.h"
#include "game/core/chooser_state.h"
#include "game/core/challenge_state.h"
#include "game/core/editor_state.h"
#include "game/core/error_log.h"
#include "game/core/fixture_state.h"
#include "game/core/flow_vars.h"
#include "game/core/game_effects.h"
#include "game/core/game_clock.h"
#include "game/core/game_hooks.h"
#include "game/core/game_random.h"
#include "game/core/game_resources.h"
#include "game/core/hud_state.h"
#include "game/core/language.h"
#include "game/core/settings.h"
#include "game/core/sound_effects.h"
#include "game/core/spawn_factories.h"
#include "game/core/screen_table.h"
#include "game/core/level_state.h"
#include "game/core/local_scores_state.h"
#include "game/core/online_state.h"
#include "game/core/menu_state.h"
#include "game/core/monster_state.h"
#include "game/core/particle_state.h"
#include "game/core/progress.h"
#include "game/core/render_scale.h"
#include "game/core/player_assets.h"
#include "game/core/round_state.h"
#include "game/core/scene_state.h"
#include "game/core/score_state.h"
#include "platform/file_system.h"

namespace platform {
class IClock;
}
class TG2App;

// The game's root object: every game-wide value lives here, grouped by concern, and
// every routine reaches it through the Game& it is given. A test makes a fresh one.
struct Game {
  // `baseDir`: the folder game paths are relative to (the executable's, or a test's).
  // `counter`: the clock the frame clock reads; null freezes it at 0.
  explicit Game(std::string baseDir, platform::IClock* counter = nullptr);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  platform::FileSystem files;
  ErrorLog errorlog{files};
  // The language file, read once and kept: texts are asked for every frame.
  Language language{files};
  platform::IClock* counter = nullptr;

  FlowVars flow;
  ClockValues clock;
  Settings settings;
  // The 3D scene's share of the window, fixed or chosen by the frame rate.
  RenderScaleControl renderscale;
  SceneTargetState scenetarget;
  GameRandom rnd;
  LevelState level;
  PlayerProgress progress;
  // The score line's notices and what was announced; the HUD's pictures and the map view.
  ScoreState score;
  LocalScoreState localscores;
  OnlineState online;
  HudState hud;
  ActionState action;
  RoundState round;
  // The level tally and the crematory.
  BonusState bonus;
  ChallengeState challenge;
  PlayerAssets player;
  SceneLightState scenelights;
  ViewRange view;
  LevelRenderSlot levelrender;
  CutsceneSlot cutscene;

  // The entity groups of the tomb levels and of the bonus and challenge levels.
  std::unique_ptr<TG2Group> engine;
  std::unique_ptr<TG2Group> bonusengine;

  // The mesh and texture managers the asset loaders fill, and the world folder.
  GameResources res;
  // The entity factories construction and the editor reach through the spawn table.
  SpawnFactories spawns;
  ScreenTable screens;
  GameHooks hooks;
  // The empty slots already named in the error log this run.
  std::vector<const void*> reported_hooks;
  // The glow quads queued this frame.
  BillboardState billboards;
  // The particle module (while "Particles" is on), its sprites and spawn budget.
  ParticleState particles;
  // The shot models by shot type.
  BulletMeshes bulletmeshes;
  // The monster models by type and the counts the monster rules share.
  MonsterState monsters;
  // The models of traps, gates, breakable walls, statues and items, and the gate wings.
  FixtureState fixtures;
  // The current screen's menu buttons.
  ButtonState buttons;
  // The menus' demo level camera, the mouse, the loading tips.
  MenuState menu;
  // The file chooser over saved games or levels.
  ChooserState chooser;
  // The level editor.
  EditorState editor;

  // What the rules set off outside themselves; never null (the base does nothing).
  GameEffects& fx() const { return *effects_; }
  // Installs the effects of the running game, or a test's recorder; null restores the
  // silent base.
  void set_effects(std::unique_ptr<GameEffects> effects) {
    effects_ = effects ? std::move(effects) : std::make_unique<GameEffects>();
  }

  // The application object while it exists (it is made after the game state and freed
  // before it).
  TG2App* app = nullptr;

  // The effects and music; silent until the start-up opens a sound device. Declared after
  // `app` so it goes first: its last log lines look the application up.
  GameSound sound{files, errorlog, settings};

  // The time every update step advances the game by.
  static constexpr const StepTime& step() { return kUpdateStep; }

  int32_t Random(int32_t n) { return rnd.Random(n); }
  void write_errorlog(std::string_view msg) noexcept { errorlog.write_errorlog(msg); }

private:
  std::unique_ptr<GameEffects> effects_ = std::make_unique<GameEffects>();
};

// Lets pending window events through; never runs a tick. Callers switch the timer off
// around long work that pumps.
// Without a window (tests) there is nothing to pump or close: these two stay silent.
inline void pump(Game& game) {
  if (game.hooks.pump) game.hooks.pump();
}
// Ends the program through the normal shutdown once the current tick is over.
inline void close_main_window(Game& game) {
  if (game.hooks.close_main_window) game.hooks.close_main_window();
}

// Writes "Empty hook called: <slot>" to the error log, once per run and slot.
void report_empty_hook(Game& game, const void* slot);

// Calls a hook slot; an empty one is a part the shipped game failed to fill, so it is
// named in the error log instead of passing in silence.
template <class F, class... A>
inline void call_hook(Game& game, const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
  else report_empty_hook(game, &f);
}
// The factories of `engine` (bonus false) or `bonusengine` create nothing while locked,
// nor while assets load.
inline bool spawn_locked(const Game& game, bool bonus) {
  return game.flow.bolLoading || (bonus ? game.flow.bolbonuslock : game.flow.bolenginelock);
}

// Marks assets loading for as long as it lives (start-up, a transition's loading step), so
// nothing half-loaded gets an entity; the previous value comes back however it is left.
class LoadingScope {
public:
  explicit LoadingScope(Game& game) : m_Game(game), m_Was(game.flow.bolLoading) { game.flow.bolLoading = true; }
  ~LoadingScope() { m_Game.flow.bolLoading = m_Was; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

private:
  Game& m_Game;
  bool m_Was;
};

// Switches the engine timer when there is one (start-up, scene switches, cutscene ends).
void set_timer_enabled(Game& game, bool on);
bool timer_enabled(const Game& game);
// The engine's frames of the last second, 0 without an engine.
int32_t engine_fps(const Game& game);
// The blend between the last two update states a frame draws (0: the one before, 1: the
// latest); 1 with smoothing off or without a timer.
float step_fraction(const Game& game);
// The renderer can draw now (window not minimised, context valid).
bool can_render(const Game& game);
