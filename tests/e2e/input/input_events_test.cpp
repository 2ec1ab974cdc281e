#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_input.h"
#include "platform/event_injection.h"
#include "platform/key_codes.h"
#include "platform/window.h"
#include "support/test_window.h"

namespace {

// Records the virtual-key codes the window's own key events carry, as the game's window
// handlers see them.
struct VirtualKeys : platform::IWindowListener {
  std::vector<int> down;
  void OnWindowEvent(const platform::WindowEvent& e) override {
    if (e.type == platform::EventType::KeyDown) down.push_back(platform::SdlKeyToVirtualKey(e.scancode, e.keycode));
  }
};

class InputEventsTest : public ::testing::Test {
protected:
  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<platform::VirtualGamepad> pad;
  std::unique_ptr<TG2Core> core;
  TG2PlugInput* plug = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    std::string error;
    // Scripted: only the test's own events. The X server's report of where its pointer
    // is, which arrives some time after the window shows, cannot slip in between them.
    window = OpenTestWindow(800, 600, &error, nullptr, /*scripted=*/true);
    ASSERT_NE(window, nullptr) << error;
    // Attached before the engine starts, so the engine finds it as the first joystick.
    pad = platform::AttachVirtualGamepad(&error);
    ASSERT_NE(pad, nullptr) << error;
    TG2CoreSetup s;
    s.logPath = std::string(PELMORA_TEST_OUTPUT) + "/input_e2e_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    core = std::make_unique<TG2Core>(s);
    core->SetHandle(window.get());
    core->Graphics()->InitParams.m_Width = 800;
    core->Graphics()->InitParams.m_Height = 600;
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_TRUE(core->Input()->JoystickAquired());
    ASSERT_EQ(core->RequestPlug(plug), grOk);
    // One pass before the callbacks are hooked up, so that start-up events are not recorded in the
    // first test step.
    window->Pump();
    core->Input()->Poll();
    auto num = [](int v) { return std::to_string(v); };
    // num is local to SetUp, so each callback needs its own copy of it.
    plug->OnKeyDown = [=, this](uint8_t k) { events.push_back("KeyDown " + num(k)); };
    plug->OnKeyUp = [=, this](uint8_t k) { events.push_back("KeyUp " + num(k)); };
    // A char may be signed; without the cast 228 would come out as -28.
    plug->OnKeyPress = [=, this](char c) { events.push_back("KeyPress " + num(uint8_t(c))); };
    plug->OnMouseDown = [=, this](uint8_t b) { events.push_back("MouseDown " + num(b)); };
    plug->OnMouseUp = [=, this](uint8_t b) { events.push_back("MouseUp " + num(b)); };
    plug->OnMouseMove = [=, this](TG2Point p) { events.push_back("MouseMove " + num(p.X) + "," + num(p.Y)); };
    plug->OnWheelMove = [=, this](int32_t z) { events.push_back("Wheel " + num(z)); };
    plug->OnJoyDown = [=, this](uint8_t b) { events.push_back("JoyDown " + num(b)); };
    plug->OnJoyUp = [=, this](uint8_t b) { events.push_back("JoyUp " + num(b)); };
    plug->OnJoyMove = [=, this](TG2Point p) { events.push_back("JoyMove " + num(p.X) + "," + num(p.Y)); };
  }

  void TearDown() override {
    core.reset();
    pad.reset();
    window.reset();
  }

  // One pass of the frame loop: pump the window, then the engine's poll.
  std::vector<std::string> Tick() {
    window->Pump();
    core->Input()->Poll();
    // Leaves the list empty, so the next Tick returns only its own lines.
    return std::exchange(events, {});
  }
};

constexpr int kHidUp = 82, kHidLeft = 80, kHidRCtrl = 228, kHidRAlt = 230, kHidA = 4, kHidF1 = 58;
// SDL marks the key codes of keys without a character with this bit and puts the scan code below
// it.
constexpr int kNoChar = 1 << 30;

}  // namespace

TEST_F(InputEventsTest, KeysArriveAsScanCodesAndVirtualKeys) {
  VirtualKeys vk;
  window->AddListener(&vk);
  ASSERT_TRUE(platform::PushKeyEvent(kHidUp, kNoChar | kHidUp, true));
  ASSERT_TRUE(platform::PushKeyEvent(kHidRCtrl, kNoChar | kHidRCtrl, true));
  ASSERT_TRUE(platform::PushKeyEvent(kHidA, 'a', true));
  ASSERT_TRUE(platform::PushKeyEvent(kHidRAlt, kNoChar | kHidRAlt, true));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyDown 30", "KeyDown 157", "KeyDown 184", "KeyDown 200"}));
  EXPECT_TRUE(plug->KeyDown(200));
  EXPECT_EQ(vk.down, (std::vector<int>{0x26, 0x11, 'A', 0x12}));

  // Down and up in the same pump: one press, held until a step has seen it.
  ASSERT_TRUE(platform::PushKeyEvent(kHidF1, kNoChar | kHidF1, true));
  ASSERT_TRUE(platform::PushKeyEvent(kHidF1, kNoChar | kHidF1, false));
  ASSERT_TRUE(platform::PushKeyEvent(kHidLeft, kNoChar | kHidLeft, true));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyDown 59", "KeyDown 203"}));
  EXPECT_TRUE(plug->KeyPressed(59));
  core->Input()->StepRan();
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyUp 59"}));

  // Losing the focus lets go of everything held, in ascending order.
  ASSERT_TRUE(platform::PushFocusLost());
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyUp 30", "KeyUp 157", "KeyUp 184", "KeyUp 200", "KeyUp 203"}));

  ASSERT_TRUE(platform::PushTextInput("\xC3\xA4"));  // ä
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyPress 228"}));
  window->RemoveListener(&vk);
}

TEST_F(InputEventsTest, MouseMovementButtonsAndWheel) {
  ASSERT_TRUE(platform::PushMouseMotion(400, 300, 5, -3));
  ASSERT_TRUE(platform::PushMouseMotion(402, 301, 2, 1));
  ASSERT_TRUE(platform::PushMouseButton(1, true, 402, 301));
  ASSERT_TRUE(platform::PushMouseWheel(2));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"MouseDown 1", "MouseMove 7,-2", "Wheel 240"}));
  EXPECT_EQ(plug->MousePos(), (TG2Point{402, 301}));
  ASSERT_TRUE(platform::PushMouseButton(1, false, 402, 301));
  core->Input()->StepRan();
  EXPECT_EQ(Tick(), (std::vector<std::string>{"MouseUp 1"}));
  EXPECT_EQ(plug->MouseShift(), (TG2Point{0, 0}));

  // A click whose press and release share a pump is still a click.
  ASSERT_TRUE(platform::PushMouseButton(0, true, 402, 301));
  ASSERT_TRUE(platform::PushMouseButton(0, false, 402, 301));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"MouseDown 0"}));
  core->Input()->StepRan();
  EXPECT_EQ(Tick(), (std::vector<std::string>{"MouseUp 0"}));
}

TEST_F(InputEventsTest, VirtualGamepadAxesAndButtons) {
  EXPECT_TRUE(Tick().empty());
  EXPECT_NEAR(plug->JoyShift().X, 32767, 1);
  ASSERT_TRUE(pad->SetAxis(0, -32768));  // left stick full left
  ASSERT_TRUE(pad->SetAxis(1, 32767));   // and full down
  ASSERT_TRUE(pad->SetButton(0, true));  // A
  ASSERT_TRUE(pad->SetButton(1, true));  // B
  ASSERT_TRUE(platform::PushKeyEvent(kHidA, 'a', true));
  ASSERT_TRUE(platform::PushMouseButton(0, true, 10, 10));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyDown 30", "JoyDown 0", "JoyDown 1", "JoyMove 0,65535",
                                              "MouseDown 0"}));
  EXPECT_EQ(plug->JoyShift(), (TG2Point{0, 65535}));
  ASSERT_TRUE(pad->SetAxis(0, 0));
  ASSERT_TRUE(pad->SetAxis(1, 0));
  ASSERT_TRUE(pad->SetButton(0, false));
  core->Input()->StepRan();
  EXPECT_EQ(Tick(), (std::vector<std::string>{"JoyUp 0"}));
  EXPECT_EQ(plug->JoyShift(), (TG2Point{32768, 32768}));
}

// A pad button pressed and let go in one pump, Start standing in for the pause key, and
// the pad pulled out and plugged back in while the engine runs.
TEST_F(InputEventsTest, GamepadTapsStartAndHotPlug) {
  int lost = 0, attached = 0;
  plug->OnJoyLost = [&] { ++lost; };
  plug->OnJoyAttached = [&] { ++attached; };
  core->Input()->SetPadKey(7, 25);  // Start holds P
  Tick();
  ASSERT_TRUE(pad->SetButton(2, true));  // X
  window->Pump();
  ASSERT_TRUE(pad->SetButton(2, false));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"JoyDown 2"}));
  EXPECT_TRUE(core->Input()->JoyPressed(2));
  core->Input()->StepRan();
  EXPECT_EQ(Tick(), (std::vector<std::string>{"JoyUp 2"}));

  ASSERT_TRUE(pad->SetButton(6, true));  // SDL numbers Start 6
  EXPECT_EQ(Tick(), (std::vector<std::string>{"KeyDown 25", "JoyDown 7"}));
  EXPECT_TRUE(plug->KeyDown(25));
  ASSERT_TRUE(pad->SetButton(0, true));
  Tick();

  pad.reset();  // pulled out
  std::vector<std::string> seen = Tick();
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(core->Input()->JoystickAquired());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "JoyUp 0"), seen.end());
  Tick();
  EXPECT_FALSE(plug->KeyDown(25)) << "Start let go with the pad";

  std::string error;
  pad = platform::AttachVirtualGamepad(&error);
  ASSERT_NE(pad, nullptr) << error;
  Tick();
  EXPECT_EQ(attached, 1);
  EXPECT_TRUE(core->Input()->JoystickAquired());
  ASSERT_TRUE(pad->SetButton(1, true));
  EXPECT_EQ(Tick(), (std::vector<std::string>{"JoyDown 1"}));
}
