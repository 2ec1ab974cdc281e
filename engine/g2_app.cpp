/*
 * Ties an application object to one engine core: engine events arrive through plugs and are passed
 * on to virtual hooks that a derived class overrides. Initialize has to succeed before events
 * flow, because it brings the core up and only then binds the plugs and requests the modules. From
 * there Loop pumps the window and calls Tick, which runs the timer, and the timer's plug calls the
 * update and render hooks. The cached engine, plug and module pointers are borrowed from the core,
 * so they are cleared whenever it is destroyed.
 */
#include "engine/g2_app.h"

#include <cmath>

#include "engine/g2_camera.h"
#include "engine/g2_graphics.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_timer.h"
#include "platform/window.h"

TG2App::TG2App(const TG2CoreSetup& setup) : m_g2(std::make_unique<TG2Core>(setup)) {
  m_Gfx = m_g2->Graphics();
  m_Sfx = m_g2->Audio();
  m_Inp = m_g2->Input();
  m_Net = m_g2->Network();
  m_Tmr = m_g2->Timer();
}

TG2App::~TG2App() {
  if (m_g2 && m_g2->Initialized()) {
    m_Tmr->SetEnabled(false);
    TG2App::Finalize();
  }
  DestroyCore();
}

void TG2App::SetHandle(platform::IWindow* window) {
  if (m_g2) m_g2->SetHandle(window);
}

platform::IWindow* TG2App::Handle() const { return m_g2 ? m_g2->Handle() : nullptr; }

TG2Result TG2App::Initialize() {
  if (!m_g2) return grNotInitialized;
  TG2Result r = m_g2->Initialize();
  if (G2ResFail(r)) return r;
  BindPlugs();
  m_g2->RequestMod(m_Render);
  m_g2->RequestMod(m_Render2D);
  m_g2->RequestMod(m_Prim2D);
  m_g2->RequestMod(m_RenderModes);
  if (G2ResOk(m_g2->RequestMod(m_Cam))) m_Cam->SetPerspective();
  m_Running = true;
  return grOk;
}

// Each plug is bound only if its request succeeds, so an engine that is not up leaves its hooks
// uncalled while the others still work. The callbacks capture this, and Finalize gives the plugs
// back before the app goes away.
void TG2App::BindPlugs() {
  if (G2ResOk(m_g2->RequestPlug(m_PlugTimer))) {
    m_PlugTimer->OnTimer = [this] { OnTimer(); };
    m_PlugTimer->OnUpdate = [this] {
      // App time advances by a rounded fixed step per update, not by measured time, and stands
      // still during a pause although OnUpdate still runs. At 50 updates a second the step is 20
      // ms; at 60 it is 16.67 rounded to 17, so 60 updates add 1020 ms. The check for a positive
      // rate also avoids dividing by zero.
      if (!m_Pause && m_Tmr->TargetUPS() > 0)
        m_AppTime += uint32_t(std::lround(1000.0 / double(m_Tmr->TargetUPS())));
      OnUpdate();
    };
    m_PlugTimer->OnRender = [this] {
      bool canRender = m_Render ? m_Render->GetCanRender() : (m_Gfx && m_Gfx->CanRender());
      if (canRender) OnRender();
    };
  }
  if (G2ResOk(m_g2->RequestPlug(m_PlugGraphics))) {
    m_PlugGraphics->OnDeviceLost = [this] { OnDeviceLost(); };
    m_PlugGraphics->OnDeviceReset = [this] { OnDeviceReset(); };
    // The game's window is its own, not one made by the frame, so nothing is re-centred.
    m_PlugGraphics->OnParamsChange = [this] { OnParamsChange(); };
  }
  if (G2ResOk(m_g2->RequestPlug(m_PlugInput))) {
    m_PlugInput->OnKeyDown = [this](uint8_t k) { OnKeyDown(k); };
    m_PlugInput->OnKeyUp = [this](uint8_t k) { OnKeyUp(k); };
    m_PlugInput->OnKeyPress = [this](char k) { OnKeyPress(k); };
    m_PlugInput->OnMouseDown = [this](uint8_t b) { OnMouseDown(b); };
    m_PlugInput->OnMouseUp = [this](uint8_t b) { OnMouseUp(b); };
    m_PlugInput->OnMouseMove = [this](TG2Point s) { OnMouseMove(s); };
    m_PlugInput->OnWheelMove = [this](int32_t s) { OnWheelMove(s); };
    m_PlugInput->OnJoyDown = [this](uint8_t b) {
      if (b == 0) joydown0 = true;
      if (b == 1) joydown1 = true;
      OnJoyDown(b);
    };
    m_PlugInput->OnJoyUp = [this](uint8_t b) {
      if (b == 0) joydown0 = false;
      if (b == 1) joydown1 = false;
      OnJoyUp(b);
    };
    m_PlugInput->OnJoyMove = [this](TG2Point s) { OnJoyMove(s); };
    m_PlugInput->OnJoyAttached = [this] { OnJoyAttached(); };
    m_PlugInput->OnJoyLost = [this] {
      // A lost joystick may send no button-up events, so both flags are cleared here or a held
      // button would stay down.
      joydown0 = joydown1 = false;
      OnJoyLost();
    };
  }
}

TG2Result TG2App::Finalize() {
  if (!m_g2) return grNotInitialized;
  if (!m_g2->Initialized()) return grRedundantCall;
  m_Tmr->SetEnabled(false);
  if (m_Cam) m_g2->ReleaseMod(m_Cam);
  if (m_RenderModes) m_g2->ReleaseMod(m_RenderModes);
  if (m_Prim2D) m_g2->ReleaseMod(m_Prim2D);
  if (m_Render2D) m_g2->ReleaseMod(m_Render2D);
  if (m_Render) m_g2->ReleaseMod(m_Render);
  if (m_PlugInput) m_g2->ReleasePlug(m_PlugInput);
  if (m_PlugGraphics) m_g2->ReleasePlug(m_PlugGraphics);
  if (m_PlugTimer) m_g2->ReleasePlug(m_PlugTimer);
  m_Running = false;
  return m_g2->Finalize();
}

void TG2App::Tick() {
  if (!m_g2 || m_g2->Stopped()) return;
  m_Tmr->OnTimer();
  // Tearing the core down inside the tick would free the timer that is running it.
  if (m_g2->Stopped()) DestroyCore();
}

void TG2App::DestroyCore() {
  if (!m_g2) return;
  m_Render = nullptr;
  m_Render2D = nullptr;
  m_Prim2D = nullptr;
  m_RenderModes = nullptr;
  m_Cam = nullptr;
  m_PlugTimer = nullptr;
  m_PlugGraphics = nullptr;
  m_PlugInput = nullptr;
  // The core leaves the member before it is destroyed, so g2() and Handle() already return null
  // while its destructor runs.
  std::unique_ptr<TG2Core> core = std::move(m_g2);
  m_Gfx = nullptr;
  m_Sfx = nullptr;
  m_Inp = nullptr;
  m_Net = nullptr;
  m_Tmr = nullptr;
  // Ends Loop after a stopped engine has been torn down.
  m_Running = false;
  core.reset();
}

void TG2App::Loop() {
  while (m_Running && m_g2) {
    platform::IWindow* w = Handle();
    if (w) {
      w->Pump();
      if (w->QuitRequested()) break;
    }
    Tick();
  }
}
