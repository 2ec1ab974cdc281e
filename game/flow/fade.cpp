#include "game/flow/fade.h"

#include <algorithm>
#include <cmath>

#include "game/core/game.h"
#include "game/core/guard.h"

namespace {
constexpr double kFadeSeconds = 1.6;
}

void fade_in(Game& game) {
  game.flow.nfade = 0.0f;
  game.flow.bolfadein = true;
}

void fade_out(Game& game) {
  game.flow.nfade = 1.0f;
  game.flow.bolfadein = false;
}

uint8_t fade_alpha(float nfade) {
  double a = std::nearbyint(255.0 * (1.0 - double(std::clamp(nfade, 0.0f, 1.0f))));
  return uint8_t(a);
}

void draw_FadeRect(Game& game) {
  guard(game.errorlog, "Error rendering faderect", [&] {
    FlowVars& f = game.flow;
    const double dt = game.clock.nframetime;
    if (f.bolfadein && f.nfade < 1.0f) f.nfade = float(std::min(1.0, double(f.nfade) + dt / kFadeSeconds));
    else if (!f.bolfadein && f.nfade > 0.0f) f.nfade = float(std::max(0.0, double(f.nfade) - dt / kFadeSeconds));
    // Drawn whenever it darkens anything, including full black at 0: skipping it there
    // would flash the undimmed scene for a frame at the start of a fade-in and leave it
    // showing once a fade-out is complete.
    const uint8_t alpha = fade_alpha(f.nfade);
    if (alpha > 0) call_hook(game, game.hooks.draw_fade_overlay, alpha);
  });
}
