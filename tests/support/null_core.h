#pragma once
#include <memory>
#include <string>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"

// A core, not yet started, that will draw on the in-memory device inside the fake window
// and ask for a 1024 x 768 back buffer. Tests start it themselves once their own parts
// (a joystick, modules) are in place.
inline std::unique_ptr<TG2Core> MakeNullDeviceCore(const std::string& logPath, platform::IClock& clock,
                                                   FakeWindow& window, platform::NullGpuDevice& gpu) {
  TG2CoreSetup s;
  s.logPath = logPath;
  s.clock = &clock;
  auto core = std::make_unique<TG2Core>(s);
  core->SetHandle(&window);
  core->Graphics()->SetDevice(&gpu);
  core->Graphics()->InitParams.m_Width = 1024;
  core->Graphics()->InitParams.m_Height = 768;
  return core;
}
