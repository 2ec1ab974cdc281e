#pragma once
#include <functional>

#include "engine/g2_core.h"

class TG2PlugTimer;

// Device events. There is no device loss under OpenGL; lost/reset fire around changes of
// the back-buffer size so that size-dependent resources can be rebuilt.
class TG2PlugGraphics : public TG2Plug {
public:
  std::function<void()> OnDeviceLost;
  std::function<void()> OnDeviceReset;
  std::function<void()> OnParamsChange;
};

// The graphics engine: the core's window and its OpenGL context.
class TG2Graphics : public TG2EngineOf<TG2PlugGraphics> {
public:
  const char* SourceName() const override { return "Graphics"; }

  platform::IWindow* Window() const { return m_Window; }
  // False while the engine is down, there is no window, the window is minimised or the
  // context is gone.
  bool CanRender() const;

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // Changes the back-buffer (client) size: lost, resize, reset, params change.
  TG2Result SetSize(int width, int height);

  void FireDeviceLost();
  void FireDeviceReset();
  void FireParamsChange();

protected:
  TG2Result DoInitialize() override;
  void DoFinalize() override;

private:
  // Runs first on every tick: notices a window resized from outside.
  void DeviceCheck();

  platform::IWindow* m_Window = nullptr;
  TG2PlugTimer* m_PlugTimer = nullptr;
  int m_Width = 0;
  int m_Height = 0;
};
