#pragma once
#include <cstdint>
#include <memory>

#include "engine/g2_core.h"
#include "engine/g2_input.h"

class TG2PlugTimer;
class TG2PlugGraphics;
class TG2Render;
class TG2RenderModes;
class TG2Render2D;
class TG2Primitives2D;
class TG2Camera;

// The application frame. The game derives its application object from it and overrides
// the hooks it needs; every hook does nothing here.
class TG2App : public TG2Class {
public:
  explicit TG2App(const TG2CoreSetup& setup = {});
  // Finalises the engine if it is still up. A derived class that overrides Finalize must
  // call its own Finalize in its destructor: here only TG2App::Finalize can run.
  ~TG2App() override;
  TG2App(const TG2App&) = delete;
  TG2App& operator=(const TG2App&) = delete;

  virtual void OnTimer() {}
  virtual void OnRender() {}
  virtual void OnUpdate() {}
  virtual void OnDeviceLost() {}
  virtual void OnDeviceReset() {}
  virtual void OnParamsChange() {}
  virtual void OnKeyDown(uint8_t /*key*/) {}
  virtual void OnKeyUp(uint8_t /*key*/) {}
  virtual void OnKeyPress(char /*key*/) {}
  virtual void OnMouseDown(uint8_t /*button*/) {}
  virtual void OnMouseUp(uint8_t /*button*/) {}
  virtual void OnMouseMove(TG2Point /*shift*/) {}
  virtual void OnJoyDown(uint8_t /*button*/) {}
  virtual void OnJoyUp(uint8_t /*button*/) {}
  virtual void OnJoyMove(TG2Point /*shift*/) {}
  virtual void OnJoyAttached() {}
  virtual void OnJoyLost() {}
  virtual void OnWheelMove(int32_t /*shift*/) {}
  // Ticks until Running ends or the window asks to quit: pump, then one tick.
  virtual void Loop();
  // Core up, the three plugs bound to the hooks, the render modules requested, Running.
  virtual TG2Result Initialize();
  // Timer off, modules and plugs given back in reverse order, core down.
  virtual TG2Result Finalize();

  // One engine tick. When a failure escaped it and stopped the engine, the core is torn
  // down here, after the tick has unwound, and the app is left without an engine.
  void Tick();
  // The engine was stopped by an escaping failure (or never existed).
  bool EngineStopped() const { return !m_g2 || m_g2->Stopped(); }

  void SetHandle(platform::IWindow* window);
  platform::IWindow* Handle() const;

  TG2Core* g2() const { return m_g2.get(); }
  TG2Graphics* Gfx() const { return m_Gfx; }
  TG2Audio* Sfx() const { return m_Sfx; }
  TG2Input* Inp() const { return m_Inp; }
  TG2Network* Net() const { return m_Net; }
  TG2Timer* Tmr() const { return m_Tmr; }
  TG2PlugTimer* PlugTimer() const { return m_PlugTimer; }
  TG2PlugGraphics* PlugGraphics() const { return m_PlugGraphics; }
  TG2PlugInput* PlugInput() const { return m_PlugInput; }
  TG2Render* Render() const { return m_Render; }
  TG2Render2D* Render2D() const { return m_Render2D; }
  TG2Primitives2D* Prim2D() const { return m_Prim2D; }
  TG2RenderModes* RenderModes() const { return m_RenderModes; }
  TG2Camera* Cam() const { return m_Cam; }

  uint32_t AppTime() const { return m_AppTime; }
  bool Pause() const { return m_Pause; }
  void SetPause(bool v) { m_Pause = v; }
  bool Running() const { return m_Running; }
  void SetRunning(bool v) { m_Running = v; }

  bool joydown0 = false;
  bool joydown1 = false;

private:
  void BindPlugs();
  void DestroyCore();

  std::unique_ptr<TG2Core> m_g2;
  TG2Graphics* m_Gfx = nullptr;
  TG2Audio* m_Sfx = nullptr;
  TG2Input* m_Inp = nullptr;
  TG2Network* m_Net = nullptr;
  TG2Timer* m_Tmr = nullptr;
  TG2PlugTimer* m_PlugTimer = nullptr;
  TG2PlugGraphics* m_PlugGraphics = nullptr;
  TG2PlugInput* m_PlugInput = nullptr;
  // Requested in this order and released in reverse. The 3D renderer joins after
  // m_Render2D and the 3D primitives after m_Prim2D.
  TG2Render* m_Render = nullptr;
  TG2Render2D* m_Render2D = nullptr;
  TG2Primitives2D* m_Prim2D = nullptr;
  TG2RenderModes* m_RenderModes = nullptr;
  TG2Camera* m_Cam = nullptr;
  uint32_t m_AppTime = 0;
  bool m_Pause = false;
  bool m_Running = false;
};
