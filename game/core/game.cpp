/*
 * Ties the root object to the engine by asking the timer and renderer through `game.app`, with a
 * resting answer (off, 0, 1 or false) while that pointer is null, and names empty hooks in the
 * error log.
 */
#include "game/core/game.h"

#include "engine/g2_render.h"
#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "engine/g2_app.h"

#include <algorithm>
#include <string>

Game::Game(std::string baseDir, platform::IClock* clk) : files(std::move(baseDir)), counter(clk) {}

Game::~Game() {
  // Items may point at each other across groups; empty both before either goes.
  if (engine) engine->FreeItems();
  if (bonusengine) bonusengine->FreeItems();
}

void set_timer_enabled(Game& game, bool on) {
  if (game.app && game.app->Tmr()) game.app->Tmr()->SetEnabled(on);
}

bool timer_enabled(const Game& game) { return game.app && game.app->Tmr() && game.app->Tmr()->Enabled(); }

int32_t engine_fps(const Game& game) { return game.app && game.app->Tmr() ? game.app->Tmr()->FPS() : 0; }

float step_fraction(const Game& game) {
  if (!game.clock.smoothmotion) return 1.0f;
  return game.app && game.app->Tmr() ? game.app->Tmr()->StepFraction() : 1.0f;
}

bool can_render(const Game& game) {
  if (!game.app) return false;
  // The renderer's answer decides when there is one; the graphics object is asked only without it.
  if (game.app->Render()) return game.app->Render()->GetCanRender();
  return game.app->Gfx() && game.app->Gfx()->CanRender();
}

// The slot's address is its identity: a hook copied out of `game.hooks` matches no entry and is
// logged as "(unknown)".
void report_empty_hook(Game& game, const void* slot) {
  auto& seen = game.reported_hooks;
  if (std::find(seen.begin(), seen.end(), slot) != seen.end()) return;
  // Remembered at the first call, so a hook found empty every frame uses up one write of the log's
  // budget, not all 999.
  seen.push_back(slot);
  std::string name = "(unknown)";
  for_each_hook(game.hooks, [&](const char* n, const void* at, bool) {
    if (at == slot) name = n;
  });
  game.write_errorlog("Empty hook called: " + name);
}
