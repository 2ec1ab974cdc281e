#include "game/flow/my_app.h"
#include "game/flow/name_entry.h"
#include "game/flow/editor_screen.h"

#include <algorithm>

#include "game/render/level_render.h"
#include "game/render/particle_effects.h"
#include "game/render/scene_lights.h"

#include <exception>
#include <stdexcept>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "engine/g2_camera.h"
#include "engine/g2_font_mgr.h"
#include "engine/g2_lights.h"
#include "game/core/asset_loaders.h"
#include "game/core/game_resources.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/change_scene.h"
#include "game/flow/loading_screen.h"
#include "game/flow/file_chooser.h"
#include "game/flow/menu_input.h"
#include "game/flow/options_screen.h"
#include "engine/g2_input.h"
#include "game/flow/render_frame.h"
#include "game/flow/scene_setup.h"
#include "game/flow/start_params.h"
#include "platform/display.h"
#include "platform/window.h"
#include "game/flow/sound_setup.h"
#include "game/flow/update_step.h"

TMyApp::TMyApp(Game& game, const TG2CoreSetup& setup) : TG2App(setup), m_Game(game) {}

TMyApp::~TMyApp() {
  if (g2() && g2()->Initialized()) Finalize();
  // Still here when a failure took the core down before Finalize could run: the fonts
  // went with it.
  StopMeshRenderer();
  m_Game.res.font = m_Game.res.font2 = nullptr;
  m_Game.res.fonts = nullptr;
  m_Game.particles.module = nullptr;
  m_Game.particles.sprites.fill(nullptr);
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
  if (FrameDue && !FrameDue()) return;
  Shield([&] { render_frame(m_Game); });
}

void TMyApp::OnUpdate() {
  Shield([&] {
    TG2App::OnUpdate();
    update_step(m_Game);
  });
  if (OnStep) OnStep();
}

void TMyApp::OnKeyDown(uint8_t key) {
  Shield([&] {
    TG2App::OnKeyDown(key);
    guard(m_Game.errorlog, "Error in OnKeyDown", [&] {
      if (key == m_Game.settings.keyescape) m_Game.flow.bolescheld = true;
      if (m_Game.flow.nstate == StateFileChooser && PlugInput())
        chooser_key(m_Game, uint8_t(PlugInput()->KeyToChar(key)));
      if (m_Game.flow.nstate == StateNameEntry && PlugInput())
        nameentry_key(m_Game, uint8_t(PlugInput()->KeyToChar(key)));
      if (m_Game.flow.nstate == StateEditor && PlugInput())
        editor_key(m_Game, uint8_t(PlugInput()->KeyToChar(key)));
      if (m_Game.flow.nstate == StateOptions) options_bind_key(m_Game, key);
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

void TMyApp::OnMouseDown(uint8_t button) {
  Shield([&] {
    TG2App::OnMouseDown(button);
    if (!PlugInput()) return;
    const TG2Point p = PlugInput()->MousePos();
    form_mouse_down(m_Game, float(p.X), float(p.Y));
  });
}

void TMyApp::OnMouseMove(TG2Point shift) {
  Shield([&] {
    TG2App::OnMouseMove(shift);
    if (!PlugInput()) return;
    const TG2Point p = PlugInput()->MousePos();
    form_mouse_move(m_Game, float(p.X), float(p.Y));
  });
}

namespace {

// The round is what a pulled-out pad pauses; menus wait for the mouse anyway.
bool round_running(uint8_t s) { return s == StateAction; }

}  // namespace

void TMyApp::OnDeviceReset() {
  Shield([&] {
    TG2App::OnDeviceReset();
    // The window was resized or went full screen: the 1024 x 768 layout scales to it.
    const int w = Gfx() ? Gfx()->Width() : 0, h = Gfx() ? Gfx()->Height() : 0;
    if (w > 0 && h > 0) {
      m_Game.flow.nscalex = float(w) / 1024.0f;
      m_Game.flow.nscaley = float(h) / 768.0f;
    }
  });
}

void TMyApp::OnJoyDown(uint8_t button) {
  Shield([&] {
    TG2App::OnJoyDown(button);
    // On the menus the pad's first button clicks where its stick put the pointer.
    if (button == 0 && m_Game.settings.Joystick && !round_running(m_Game.flow.nstate))
      form_mouse_down(m_Game, m_Game.menu.nmousex, m_Game.menu.nmousey);
  });
}

void TMyApp::OnJoyMove(TG2Point shift) {
  Shield([&] {
    TG2App::OnJoyMove(shift);
    if (!m_Game.settings.Joystick || round_running(m_Game.flow.nstate)) return;
    // The stick drives the pointer, up to 12 layout pixels a tick at full tilt.
    const float sx = m_Game.flow.nscalex, sy = m_Game.flow.nscaley;
    const float dx = float(shift.X - 32767) / 32768.0f * 12.0f * sx;
    const float dy = float(shift.Y - 32767) / 32768.0f * 12.0f * sy;
    const float x = std::clamp(m_Game.menu.nmousex + dx, 0.0f, 1024.0f * sx - 1);
    const float y = std::clamp(m_Game.menu.nmousey + dy, 0.0f, 768.0f * sy - 1);
    form_mouse_move(m_Game, x, y);
  });
}

void TMyApp::OnJoyAttached() {
  Shield([&] {
    // A pad plugged in mid-game is the player's at once, if the settings ask for one.
    m_Game.settings.Joystick = m_Game.settings.JoystickChosen;
    m_Game.write_errorlog("Joystick connected");
  });
}

void TMyApp::OnJoyLost() {
  Shield([&] {
    FlowVars& f = m_Game.flow;
    const bool used = m_Game.settings.Joystick;
    // Its axes now read nothing: without the setting off the hero would walk left.
    m_Game.settings.Joystick = false;
    m_Game.write_errorlog("Joystick removed");
    if (used && round_running(f.nstate)) {
      f.nprevstate = f.nstate;
      f.bolpauseheld = false;
      f.nstate = StatePause;
    }
  });
}

TG2Result TMyApp::Initialize() {
  Game& g = m_Game;
  g.app = this;
  TG2Result result = grOk;

  guard(g.errorlog, "Fehler beim Init App", [&] {
    // The window comes up at 800 x 600 and takes the size the settings ask for here.
    const StartParams sp = start_params(g.settings, {2, 4, 8, 16});
    if (sp.antialiasingClamped)
      g.write_errorlog("Antialiasing " + std::to_string(g.settings.Antialiasing) + " not offered, using " +
                       (sp.antialiasing ? std::to_string(sp.samples) + "x" : std::string("none")));
    if (Handle()) Handle()->SetClientSize(sp.width, sp.height);
    if (Gfx()) {
      TG2GraphicsInitParams& ip = Gfx()->InitParams;
      ip.m_Width = uint16_t(Handle() ? Handle()->ClientWidth() : sp.width);
      ip.m_Height = uint16_t(Handle() ? Handle()->ClientHeight() : sp.height);
      // Full screen needs a display that lists its modes; without one the window stays a
      // window rather than the engine refusing to start.
      ip.m_FullScreen = sp.fullscreen && !platform::ListDisplayModes().empty();
      // GL windows have no 16-bit buffers: R5G6B5 asks for the 32-bit one.
      ip.m_FormatBackBuffer = sp.format == fmtR5G6B5 ? fmtX8R8G8B8 : sp.format;
      ip.m_FormatSurfaceDS = fmtD24S8;
      ip.m_Antialiasing = sp.antialiasing;
      ip.m_AntialiasingSampleCount = uint16_t(sp.samples);
    }
    AppClose = false;
    result = TG2App::Initialize();
    if (G2ResFail(result)) throw std::runtime_error("engine start failed");
    if (Gfx()) Gfx()->RenderStates.SetLighting(true);
  });

  guard(g.errorlog, "Fehler beim Init Render etc", [&] {
    set_ambient(g, StateLoading);
    const int w = Gfx() ? Gfx()->Width() : 0;
    const int h = Gfx() ? Gfx()->Height() : 0;
    if (w > 0 && h > 0) {
      g.flow.nscalex = float(w) / 1024.0f;
      g.flow.nscaley = float(h) / 768.0f;
    }
    const bool up = g2() && g2()->Initialized();
    const bool managers = !up || G2ResOk(request_resource_managers(g.res, *g2(), g.files));
    const bool meshes = StartMeshRenderer();
    if (Cam()) {
      Cam()->SetView(TG2Vec3{4, 10, 4}, TG2Vec3{4, 10, 20}, TG2Vec3{0, 1, 0});
      Cam()->SetPerspective(1.0f, h > 0 ? float(w) / float(h) : 4.0f / 3.0f, 1.0f, 200.0f);
    }
    if (up) StartFonts();
    if (!managers) throw std::runtime_error("resource managers refused");
    if (!meshes) throw std::runtime_error("mesh programs refused");
  });

  // The fade overlay: a black rectangle over the whole back buffer. It draws with
  // whichever application the game has now, never one captured here: the game outlives
  // its applications (a restart makes a new one).
  if (!g.hooks.draw_fade_overlay) {
    g.hooks.draw_fade_overlay = [&g](uint8_t alpha) {
      TG2App* app = g.app;
      if (!app || !app->Prim2D() || !app->Gfx()) return;
      if (app->RenderModes()) app->RenderModes()->BlendModeNormal();
      app->Prim2D()->DrawRect(0.0f, 0.0f, float(app->Gfx()->Width()), float(app->Gfx()->Height()),
                              TG2Color(0, 0, 0, alpha));
    };
  }

  // No audio device is not a failed start: the game runs silent and says so in the log.
  // The volumes stay as stored; only this run is muted.
  bool soundUp = false;
  if (g.hooks.start_sound) {
    soundUp = g.hooks.start_sound();
    if (!soundUp) g.write_errorlog("Fehler beim Init Sound");
  } else {
    soundUp = start_sound(g);
  }
  g.flow.bolsilent = !soundUp;

  guard(g.errorlog, "Fehler beim Init Engines", [&] {
    g.engine = std::make_unique<TG2Group>();
    g.bonusengine = std::make_unique<TG2Group>();
    g.flow.bolenginelock = false;
    g.flow.bolbonuslock = false;
  });

  guard(g.errorlog, "Fehler bei Init Ende", [&] {
    g.flow.sloadheadline = get_text(g, "Loading Init Data");
    // The logo comes before the first loading frame, which draws it: loaded after, that
    // frame would show the stand-in and log the picture as missing.
    if (g2() && g2()->Initialized()) {
      LoadingScope loading(g);
      load_texture(g, "pelmora2.png");
    }
    start_loading(g);
    if (g2() && g2()->Initialized()) {
      LoadingScope loading(g);
      load_texture(g, "empty.png");
      load_mesh(g, "editor.x");
      load_texture(g, "levelmap.png");
      load_texture(g, "arrow.png");
    }
    {
      LoadingScope loading(g);
      call_hook(g, g.hooks.load_permanent);
    }
    draw_loading(g);
    reset_scenetime(g);
    g.flow.nlightcount = clamp_lightcount(g.settings.Lights, TG2Lights::kLightCount);
    set_worldcolor(g);
    set_ambient(g, StateLoading);
    g.flow.nnextstate = StateCutscene;
    reset_scenetime(g);
    g.flow.bolleaving = false;
    g.res.sWelt.clear();
    play_cutscene(g, "logo.scn");
    reset_scenetime(g);
    g.flow.nstate = StateCutscene;
    g.flow.bolstartup = false;
    set_timer_enabled(g, true);
  });
  return result;
}

void TMyApp::StartFonts() {
  Game& g = m_Game;
  if (!g.res.fonts && G2ResFail(g2()->RequestMod(g.res.fonts))) {
    if (g.res.fonts) g2()->ReleaseMod(g.res.fonts);
    g.res.fonts = nullptr;
    return;
  }
  g.res.fonts->SetFileSystem(&g.files);
  g.res.font = g.res.fonts->CreateFontFromFile("KRFont", "Data\\KRfont.g2f");
  g.res.font2 = g.res.fonts->CreateFontFromFile("KRFont2", "Data\\KRfont2.g2f");
  if (!g.res.font || !g.res.font2) {
    // Either missing: both become the engine's "Latin" face, held by the same manager so
    // they go with it.
    g.res.font = g.res.fonts->CreateFont("KRFontLatin", "Latin", 40);
    g.res.font2 = g.res.fonts->CreateFont("KRFont2Latin", "Latin", 24);
  }
}

TG2Result TMyApp::Finalize() {
  TG2Result r = grOk;
  guard(m_Game.errorlog, "Error freeing engines", [&] {
    m_Game.sound.shutdown_sound();
    // GPU buffers of the level and the shared models go before the device does.
    release_leveldata(m_Game);
    stop_particles(m_Game);
    m_Game.player = PlayerAssets{};
    m_Game.bulletmeshes = BulletMeshes{};
    if (m_Game.engine) m_Game.engine->FreeItems();
    if (m_Game.bonusengine) m_Game.bonusengine->FreeItems();
    m_Game.engine.reset();
    m_Game.bonusengine.reset();
    StopMeshRenderer();
    m_Game.res.font = m_Game.res.font2 = nullptr;
    if (g2() && m_Game.res.fonts) g2()->ReleaseMod(m_Game.res.fonts);
    m_Game.res.fonts = nullptr;
    if (g2()) release_resource_managers(m_Game.res, *g2());
    r = TG2App::Finalize();
  });
  return r;
}
