#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_2d_base.h"
#include "game/core/game_resources.h"
#include "game/render/level_render.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"
#include "support/game_fixture.h"
#include "support/mesh_fixture.h"
#include "support/recording_effects.h"

// A game drawing on the in-memory device: a started core, the game's managers and a mesh
// renderer, the camera of the action round (6 cells in front of the play layer).
class RenderFixture : public GameFixture {
protected:
  // A texture standing in for a loaded one: only its identity matters here.
  class StubTexture : public TG2Texture2DBase {
  public:
    explicit StubTexture(platform::GpuDevice& d) : m_Dev(d) { m_Texture = d.CreateTexture({4, 4, 1}); }
    ~StubTexture() override { m_Dev.DestroyTexture(m_Texture); }

  private:
    platform::GpuDevice& m_Dev;
  };

  void SetUp() override {
    MakeGame("render");
    auto fx = std::make_unique<RecordingEffects>();
    effects = fx.get();
    game->set_effects(std::move(fx));
    TG2CoreSetup s;
    s.logPath = (dir / "G2Log.txt").string();
    s.clock = &clock;
    core = std::make_unique<TG2Core>(s);
    core->SetHandle(&window);
    core->Graphics()->SetDevice(&device);
    core->Graphics()->InitParams.m_Width = 1024;
    core->Graphics()->InitParams.m_Height = 768;
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(request_resource_managers(game->res, *core, game->files), grOk);
    renderer = std::make_unique<TG2MeshRenderer>(*core->Graphics());
    ASSERT_EQ(renderer->Initialize(), grOk);
    game->res.meshrenderer = renderer.get();
    Look(5, 5);
  }
  void TearDown() override {
    if (game) {
      release_leveldata(*game);
      game->res.meshrenderer = nullptr;
      if (core) release_resource_managers(game->res, *core);
    }
    renderer.reset();
    core.reset();
    GameFixture::TearDown();
  }

  void Look(float x, float y) {
    TG2Transforms& xf = core->Graphics()->Transforms;
    xf.SetV(G2MatLookAtLH({x, y, -6}, {x, y, 10}, {0, 1, 0}));
    xf.SetP(G2MatPerspectiveFovLH(0.785f, 4.0f / 3.0f, 0.1f, 100.0f));
    xf.ApplyV();
    xf.ApplyP();
  }

  // A unit cube mesh (8 units a side, as the tile meshes are, drawn at scale 0.125).
  std::unique_ptr<TG2Mesh> MakeBlock() {
    auto mesh = std::make_unique<TG2Mesh>();
    EXPECT_EQ(mesh->LoadData(meshfixture::BoxData({-4, -4, -4}, {4, 4, 4}), &device), grOk);
    return mesh;
  }

  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice device;
  std::unique_ptr<TG2Core> core;
  std::unique_ptr<TG2MeshRenderer> renderer;
  RecordingEffects* effects = nullptr;
};
