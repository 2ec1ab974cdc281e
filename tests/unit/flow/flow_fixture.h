#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"

// A fresh game in its own folder under the test output, on a hand-driven microsecond
// clock, with an application object on a window without a screen.
class FlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::string(PELMORA_TEST_OUTPUT) + "/flow_" + info->test_suite_name() + "_" + info->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game = std::make_unique<Game>(dir, &clock);
    pick_tick_source(*game);
  }
  void TearDown() override {
    app.reset();
    game.reset();
  }

  // Brings the application up as start-up does: the timer runs afterwards.
  void StartApp() {
    TG2CoreSetup setup;
    setup.logPath = dir + "G2Log.txt";
    setup.clock = &clock;
    app = std::make_unique<TMyApp>(*game, setup);
    app->SetHandle(&window);
    app->Gfx()->SetDevice(&gpu);
    app->Gfx()->InitParams.m_Width = uint16_t(window.width);
    app->Gfx()->InitParams.m_Height = uint16_t(window.height);
    ASSERT_EQ(app->Initialize(), grOk);
    ASSERT_TRUE(app->Tmr()->Enabled());
  }

  void TickAfter(double ms) {
    clock.AdvanceMs(ms);
    app->Tick();
  }

  // A subscriber that is not shielded lets a failure escape the tick: the core stops,
  // taking its managers and device with it.
  void StopTheEngineWithARoguePlug() {
    TG2PlugTimer* rogue = nullptr;
    ASSERT_EQ(app->g2()->RequestPlug(rogue), grOk);
    rogue->OnUpdate = [] { throw std::runtime_error("rogue"); };
    TickAfter(20);
    ASSERT_TRUE(app->EngineStopped());
  }

  std::string ErrorLogText() const {
    std::ifstream f(dir + "Errorlog.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  bool ErrorLogged(const std::string& msg) const {
    return ErrorLogText().find("\n" + msg + "=") != std::string::npos;
  }

  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  std::string dir;
  std::unique_ptr<Game> game;
  std::unique_ptr<TMyApp> app;
};
