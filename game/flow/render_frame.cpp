#include "game/flow/render_frame.h"

#include <strings.h>

#include <cstring>

#include "game/core/game.h"
#include "engine/g2_app.h"
#include "engine/g2_timer.h"
#include "game/core/guard.h"
#include "game/render/scene_target.h"

namespace {

// Every second pass of the 60-a-second loop: a cap of exactly 30 would miss passes that
// come a little early and fall to 20.
constexpr int32_t kMenuFrameRate = 32;

bool menu_state(uint8_t s) { return s == StateMainMenu || s == StateGameMenu || s == StateExtras || s == StateOptions; }

// Everything a menu frame shows over the demo tomb: a frame whose signature matches the
// last one's, while the tomb is not due, would show the same picture again.
uint64_t menu_signature(const Game& game) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](double v) {
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    h = (h ^ bits) * 1099511628211ull;
  };
  const MenuState& m = game.menu;
  const Settings& s = game.settings;
  for (double v : {double(game.flow.nstate), double(m.nmousex), double(m.nmousey), double(game.flow.nhoverbutton),
                   double(game.flow.nfade), double(game.flow.bolfadein), double(m.bolkeyspage), double(m.bolgfxpage),
                   double(m.nbindslot), double(m.bolsavefailed), double(s.AmbLight), double(s.DifLight),
                   double(s.VolSound), double(s.VolMusic), double(s.Brightness), double(s.RenderScale),
                   double(s.Particles), double(s.FPS), double(s.Joystick), double(m.bolgfxfullscreen),
                   double(m.bolgfxshader), double(m.sgfxresolution.size()), double(m.sgfxresolution.empty() ? 0 : m.sgfxresolution[0]),
                   double(game.renderscale.Scale())})
    mix(v);
  for (const KeyBindingSlot& b : key_binding_slots()) mix(double(s.*b.field));
  for (const TButtonRec& b : game.buttons.nbuttons) {
    for (double v : {double(b.x), double(b.y), double(b.scale), double(b.enabled), double(b.visible),
                     double(b.text1.size()), double(b.highlight.argb)})
      mix(v);
    for (char c : b.text1) mix(double(c));
  }
  if (s.FPS) mix(double(game.app && game.app->Tmr() ? game.app->Tmr()->FPS() : 0));
  return h;
}

void cutscene_frame(Game& game) {
  guard(game.errorlog, "Error rendering xscene", [&] {
    FlowVars& f = game.flow;
    const bool ends = (f.bolescheld && game.clock.nroundtime > 1.0) || f.bolsceneover || !game.settings.XScene;
    if (!ends) {
      call_hook(game, game.hooks.play_cutscene_frame);
      return;
    }
    const std::string ended = f.scutscene;
    const bool wasLogo = strcasecmp(ended.c_str(), "logo.scn") == 0;
    f.bolsceneover = true;
    set_timer_enabled(game, false);
    game.fx().stop_music();
    // The logo's resources are shared with the intro that follows it.
    call_hook(game, game.hooks.release_cutscene, wasLogo);
    call_hook(game, game.hooks.render_stop);
    f.nprevstate = StateCutscene;
    call_hook(game, game.hooks.end_cutscene);
    if (!wasLogo) f.bolsceneover = true;
    reset_scenetime(game);
    set_timer_enabled(game, true);
  });
}

}  // namespace

void render_frame(Game& game) {
  frame_clock(game);
  const uint8_t state = game.flow.nstate;
  if (state == StateCutscene) {
    cutscene_frame(game);
    return;
  }
  // StateSwitching has no routine: a switch is running and nothing is drawn.
  const ScreenRoutine* routine = game.screens.Get(state);
  if (!routine) return;
  // A menu over a tomb that is not due shows what it showed: no frame, the last one stays.
  uint64_t signature = 0;
  if (game.flow.bolmenucap && menu_state(state)) {
    signature = menu_signature(game);
    if (!menu_scene_due(game) && signature == game.scenetarget.menusignature) return;
  }
  // The render scale goes by what the frame's work cost on the game's clock (under the
  // autoplay driver's clock that is nothing, so its frames keep their full size).
  const uint64_t start = read_ticks(game);
  (*routine)(game);
  const uint64_t end = read_ticks(game);
  const double tick = game.clock.tickperiod;
  game.renderscale.OnFrame(double(end) * tick, double(end - start) * tick);
  game.scenetarget.menusignature = signature;
  // A player reading a menu needs no 60 frames a second; the update steps keep theirs.
  if (game.flow.bolmenucap && game.app && game.app->Tmr()) {
    const int32_t cap = menu_state(game.flow.nstate) ? kMenuFrameRate : 0;
    if (game.app->Tmr()->MaxFPS() != cap) game.app->Tmr()->SetMaxFPS(cap);
  }
}
