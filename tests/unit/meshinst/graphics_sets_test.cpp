/*
 * Checks that the mesh renderer draws with the engine's own matrices and lights when a call passes
 * neither, and that restarting the engine resets both. The fixture starts a core on a null device,
 * builds the renderer on the core's graphics and loads a figure. Tests then set and apply state
 * through core->Graphics() and read the outcome from the device, the renderer or the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"
#include "support/mesh_fixture.h"
#include "support/null_core.h"

namespace {

// The figure drawn through a started graphics engine, with only the engine's own
// matrices and lights: nothing is handed to the renderer per call.
class GraphicsSets : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the log's name, so the tests do not write over each other's logs.
    core = MakeNullDeviceCore(std::string(PELMORA_TEST_OUTPUT) + "/meshinst_" + info->name() + ".log", clock,
                              window, device);
    ASSERT_EQ(core->Initialize(), grOk);
    // The core has to be started by now, as the renderer is built on its graphics object.
    renderer = std::make_unique<TG2MeshRenderer>(*core->Graphics());
    ASSERT_EQ(renderer->Initialize(), grOk);
    const TG2MeshData data = meshfixture::MakeFigure();
    inst.SetRig(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(data)));
    ASSERT_TRUE(gpu.Create(device, data));
  }
  // The buffers and the renderer go first, while the engine they work with still exists.
  void TearDown() override {
    gpu.Release();
    renderer.reset();
    core.reset();
  }

  void LookAtTheFigure() {
    TG2Transforms& xf = core->Graphics()->Transforms;
    // The eye stands at z = -6 and height 1, looking along +z.
    xf.SetV(G2MatLookAtLH({0, 1, -6}, {0, 1, 0}, {0, 1, 0}));
    xf.SetP(G2MatPerspectiveFovLH(0.785f, 4.0f / 3.0f, 0.1f, 100.0f));
    xf.ApplyV();
    xf.ApplyP();
    xf.ApplyW(0);
  }

  float Uniform(const char* name) {
    const std::vector<float>* v = device.UniformValue(device.Draws().back().program, name);
    return v && !v->empty() ? (*v)[0] : -1.0f;
  }

  // The clock, window and device are declared ahead of core, so they are destroyed after it.
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice device;
  std::unique_ptr<TG2Core> core;
  std::unique_ptr<TG2MeshRenderer> renderer;
  TG2MeshInst inst;
  TG2MeshGpu gpu;
};

TEST_F(GraphicsSets, TheRendererDrawsWithTheEnginesMatricesAndLights) {
  LookAtTheFigure();
  TG2Lights& lights = core->Graphics()->Lights;
  lights.Lights(0).SetPoint(TG2Color(255, 255, 255), 8, {-3, 1, -2});
  lights.Lights(0).SetEnabled(true);
  lights.Lights(0).Apply();
  renderer->Draw(inst, gpu);
  ASSERT_EQ(device.Draws().size(), 2u);
  EXPECT_EQ(renderer->UploadedLights().Counts[1], 1);  // one point light in the light block

  // Moving the engine's world behind the eye is seen by the next draw.
  core->Graphics()->Transforms.SetW(0, G2MatTranslation(0, 0, -50));
  core->Graphics()->Transforms.ApplyW(0);
  // Cleared so that it counts the next draw alone. The device's list keeps growing instead, so a
  // size still at 2 means nothing was added.
  renderer->GeomsCulled = 0;
  renderer->Draw(inst, gpu);
  EXPECT_EQ(device.Draws().size(), 2u);
  EXPECT_EQ(renderer->GeomsCulled, 2);
}

TEST_F(GraphicsSets, ARestartOfTheEngineStartsFromIdentityAndNoLights) {
  LookAtTheFigure();
  TG2Graphics& gfx = *core->Graphics();
  // World, view, view stack and a light are all disturbed first; otherwise a restart that resets
  // nothing could pass.
  gfx.Transforms.SetW(0, G2MatTranslation(0, 0, -50));
  gfx.Transforms.ApplyW(0);
  gfx.Transforms.PushV();
  gfx.Lights.Lights(2).SetEnabled(true);
  gfx.Lights.Lights(2).Apply();
  ASSERT_TRUE(gfx.Lights.DeviceLightEnabled(2));

  // The renderer is shut down before the engine. gfx is used again after the restart, so the core
  // has to keep the same graphics object.
  renderer->Finalize();
  ASSERT_EQ(core->Finalize(), grOk);
  ASSERT_EQ(core->Initialize(), grOk);

  EXPECT_TRUE(gfx.Transforms.Initialized());
  EXPECT_TRUE(gfx.Lights.Initialized());
  EXPECT_EQ(gfx.Transforms.AppliedW(0), TG2Mat());
  EXPECT_EQ(gfx.Transforms.V(), TG2Mat());
  EXPECT_EQ(gfx.Transforms.StackDepthV(), 0u);
  EXPECT_FALSE(gfx.Lights.DeviceLightEnabled(2));
  EXPECT_FALSE(gfx.Lights.Lights(2).Enabled());
}

}  // namespace
