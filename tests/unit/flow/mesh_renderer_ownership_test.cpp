#include <stdexcept>

#include "engine/g2_mesh_renderer.h"
#include "flow_fixture.h"

namespace {

using MeshRendererOwnership = FlowTest;

TEST_F(MeshRendererOwnership, TheApplicationHoldsOneRendererOfItsDeviceWhileItIsUp) {
  game->settings.Shader = false;
  const size_t buffersBefore = gpu.LiveBuffers();
  StartApp();
  TG2MeshRenderer* renderer = game->res.meshrenderer;
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer, app->MeshRenderer());
  EXPECT_TRUE(renderer->Initialized());
  EXPECT_FALSE(renderer->Shader);  // the per-vertex path, as the player chose
  EXPECT_GT(gpu.LiveBuffers(), buffersBefore);

  app->Finalize();
  EXPECT_EQ(game->res.meshrenderer, nullptr);
  EXPECT_EQ(app->MeshRenderer(), nullptr);
  EXPECT_EQ(gpu.LiveBuffers(), buffersBefore);  // its buffers went back before the device
  EXPECT_EQ(ErrorLogText().find("Error freeing engines"), std::string::npos);

  // A second start makes a fresh one with the setting in force now.
  game->settings.Shader = true;
  app->Gfx()->SetDevice(&gpu);  // a stopped engine forgets the device it was lent
  ASSERT_EQ(app->Initialize(), grOk);
  ASSERT_NE(game->res.meshrenderer, nullptr);
  EXPECT_TRUE(game->res.meshrenderer->Shader);
}

TEST_F(MeshRendererOwnership, ARendererOutlivingAStoppedEngineNeverCallsTheDeviceAgain) {
  StartApp();
  ASSERT_NE(game->res.meshrenderer, nullptr);
  ASSERT_NO_FATAL_FAILURE(StopTheEngineWithARoguePlug());

  // The device died with the core; nothing may be given back to it afterwards.
  const size_t buffers = gpu.LiveBuffers();
  app->Finalize();
  EXPECT_EQ(game->res.meshrenderer, nullptr);
  app.reset();
  EXPECT_EQ(gpu.LiveBuffers(), buffers);
}

TEST_F(MeshRendererOwnership, AnEngineWithoutADeviceHasNoRenderer) {
  TG2CoreSetup setup;
  setup.logPath = dir + "G2Log.txt";
  setup.clock = &clock;
  app = std::make_unique<TMyApp>(*game, setup);
  ASSERT_EQ(app->Initialize(), grOk);  // no window: headless, no device
  EXPECT_EQ(game->res.meshrenderer, nullptr);
  EXPECT_EQ(ErrorLogText().find("Fehler beim Init Render etc"), std::string::npos);
}

}  // namespace
