#include "game/flow/my_app.h"

#include <exception>
#include <stdexcept>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/core/game_resources.h"
#include "game/core/guard.h"
#include "game/flow/render_frame.h"
#include "game/flow/sound_setup.h"
#include "game/flow/update_step.h"

TMyApp::TMyApp(Game& game, const TG2CoreSetup& setup) : TG2App(setup), m_Game(game) {}

TMyApp::~TMyApp() {
  if (g2() && g2()->Initialized()) Finalize();
  // Still here when a failure took the core down before Finalize could run.
  StopMeshRenderer();
  if (m_Game.app == this) m_Game.app = nullptr;
}

bool TMyApp::StartMeshRenderer() {
  StopMeshRenderer();
  // One per device: running without one there is nothing to draw with.
  if (!Gfx() || !Gfx()->Device()) return true;
  auto renderer = std::make_unique<TG2MeshRenderer>(*Gfx());
  renderer->Shader = m_Game.settings.Shader;
  if (G2ResFail(renderer->Initialize())) return false;
  m_MeshRenderer = std::move(renderer);
  m_Game.res.meshrenderer = m_MeshRenderer.get();
  return true;
}

void TMyApp::StopMeshRenderer() {
  m_Game.res.meshrenderer = nullptr;
  if (!m_MeshRenderer) return;
  // Once the core is gone, so is its device and everything made on it.
  if (g2() && g2()->Initialized()) m_MeshRenderer->Finalize();
  else m_MeshRenderer->Forget();
  m_MeshRenderer.reset();
}

template <class Fn>
void TMyApp::Shield(Fn&& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    m_Game.write_errorlog(e.what());
  } catch (...) {
    m_Game.write_errorlog("Unknown failure");
  }
}

void TMyApp::OnRender() {
  Shield([&] { render_frame(m_Game); });
}

void TMyApp::OnUpdate() {
  Shield([&] {
    TG2App::OnUpdate();
    update_step(m_Game);
  });
}

void TMyApp::OnKeyDown(uint8_t key) {
  Shield([&] {
    TG2App::OnKeyDown(key);
    guard(m_Game.errorlog, "Error in OnKeyDown", [&] {
      if (key == m_Game.settings.keyescape) m_Game.flow.bolescheld = true;
    });
    if (key == m_Game.settings.keypause) m_Game.flow.bolpauseheld = true;
  });
}

void TMyApp::OnKeyUp(uint8_t key) {
  Shield([&] {
    TG2App::OnKeyUp(key);
    if (key == m_Game.settings.keyescape) m_Game.flow.bolescheld = false;
    if (key == m_Game.settings.keypause) m_Game.flow.bolpauseheld = false;
  });
}

TG2Result TMyApp::Initialize() {
  Game& g = m_Game;
  g.app = this;
  TG2Result result = grOk;

  guard(g.errorlog, "Fehler beim Init App", [&] {
    AppClose = false;
    result = TG2App::Initialize();
    if (G2ResFail(result)) throw std::runtime_error("engine start failed");
  });

  guard(g.errorlog, "Fehler beim Init Render etc", [&] {
    const int w = Gfx() ? Gfx()->Width() : 0;
    const int h = Gfx() ? Gfx()->Height() : 0;
    if (w > 0 && h > 0) {
      g.flow.nscalex = float(w) / 1024.0f;
      g.flow.nscaley = float(h) / 768.0f;
    }
    const bool managers = !(g2() && g2()->Initialized()) || G2ResOk(request_resource_managers(g.res, *g2(), g.files));
    const bool meshes = StartMeshRenderer();
    if (!managers) throw std::runtime_error("resource managers refused");
    if (!meshes) throw std::runtime_error("mesh programs refused");
  });

  // The fade overlay: a black rectangle over the whole back buffer.
  if (!g.hooks.draw_fade_overlay) {
    g.hooks.draw_fade_overlay = [this](uint8_t alpha) {
      if (!Prim2D() || !Gfx()) return;
      if (RenderModes()) RenderModes()->BlendModeNormal();
      Prim2D()->DrawRect(0.0f, 0.0f, float(Gfx()->Width()), float(Gfx()->Height()), TG2Color(0, 0, 0, alpha));
    };
  }

  // No audio device is not a failed start: the game runs silent and says so in the log.
  start_sound(g);

  guard(g.errorlog, "Fehler beim Init Engines", [&] {
    g.engine = std::make_unique<TG2Group>();
    g.bonusengine = std::make_unique<TG2Group>();
    g.flow.bolenginelock = false;
    g.flow.bolbonuslock = false;
  });

  guard(g.errorlog, "Fehler bei Init Ende", [&] {
    g.flow.nnextstate = StateCutscene;
    reset_scenetime(g);
    g.flow.bolleaving = false;
    g.flow.scutscene = "logo.scn";
    reset_scenetime(g);
    g.flow.nstate = StateCutscene;
    g.flow.bolstartup = false;
    set_timer_enabled(g, true);
  });
  return result;
}

TG2Result TMyApp::Finalize() {
  TG2Result r = grOk;
  guard(m_Game.errorlog, "Error freeing engines", [&] {
    m_Game.sound.shutdown_sound();
    if (m_Game.engine) m_Game.engine->FreeItems();
    if (m_Game.bonusengine) m_Game.bonusengine->FreeItems();
    m_Game.engine.reset();
    m_Game.bonusengine.reset();
    StopMeshRenderer();
    if (g2()) release_resource_managers(m_Game.res, *g2());
    r = TG2App::Finalize();
  });
  return r;
}
