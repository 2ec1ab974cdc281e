#include <gtest/gtest.h>

#include "engine/g2_camera.h"
#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_input.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"

// The camera as the game gets it: a module of a running core, steered by the keys the
// input engine reports.
TEST(CameraModule, TakesTheBackBufferAspectAndFliesWithTheKeys) {
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  TG2CoreSetup s;
  s.logPath = std::string(PELMORA_TEST_OUTPUT) + "/camera_module.log";
  s.clock = &clock;
  TG2Core core(s);
  core.SetHandle(&window);
  core.Graphics()->SetDevice(&gpu);
  core.Graphics()->InitParams.m_Width = 1024;
  core.Graphics()->InitParams.m_Height = 768;
  ASSERT_TRUE(G2ResOk(core.Initialize()));
  const size_t plugs = core.Input()->PlugCount();

  TG2Camera* cam = nullptr;
  ASSERT_EQ(core.RequestMod(cam), grOk);
  EXPECT_EQ(core.Input()->PlugCount(), plugs + 1);
  if (core.Graphics()->Height() > 0) {
    EXPECT_FLOAT_EQ(cam->Aspect(), float(core.Graphics()->Width()) / float(core.Graphics()->Height()));
  }
  EXPECT_FLOAT_EQ(cam->FOV(), 0.7853982f);

  cam->SetView({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  cam->m_UpdatePos = true;
  platform::WindowEvent down;
  down.type = platform::EventType::KeyDown;
  down.scancode = 26;  // W
  window.Emit(down);
  core.Input()->Poll();
  cam->Update();
  EXPECT_NEAR(cam->Pos().x, 1.0f, 1e-6f);  // heading 0 looks along +x
  EXPECT_NEAR(cam->Target().x, 1.0f, 1e-6f);

  platform::WindowEvent up = down;
  up.type = platform::EventType::KeyUp;
  window.Emit(up);
  core.Input()->StepRan();  // a key is let go once a step has seen it held
  core.Input()->Poll();
  cam->Update();
  EXPECT_NEAR(cam->Pos().x, 1.0f, 1e-6f);

  EXPECT_EQ(core.ReleaseMod(cam), grOk);
  EXPECT_EQ(core.Input()->PlugCount(), plugs);
  core.Finalize();
}
