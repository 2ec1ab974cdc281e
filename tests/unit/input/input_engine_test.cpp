#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_input.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"
#include "support/null_core.h"

namespace {

// A joystick whose state the test writes.
class FakeJoystick final : public platform::Joystick {
public:
  // Keeps only a pointer, so the state must outlive the joystick.
  explicit FakeJoystick(platform::JoystickState* s) : m_State(s) {}
  const std::string& Name() const override { return m_Name; }
  // Copies the state afresh on each read, so a test can change it between two polls.
  bool Read(platform::JoystickState& s) override {
    s = *m_State;
    return true;
  }

private:
  platform::JoystickState* m_State;
  std::string m_Name = "Fake pad";
};

// USB HID ids, as the window delivers them. The plug reports scan codes instead: 30, 31, 200 and
// 157 in this order.
constexpr int kHidA = 4, kHidS = 22, kHidUp = 82, kHidRCtrl = 228;

class InputTest : public ::testing::Test {
protected:
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  platform::JoystickState pad;
  // Declared after clock, window, gpu and pad, so it is destroyed before them; the fake joystick
  // it owns points at pad.
  std::unique_ptr<TG2Core> core;
  TG2PlugInput* plug = nullptr;
  std::vector<std::string> events;

  // The joystick is handed over before Initialize(), and the handlers are set after RequestPlug(),
  // because plug is null until then. The log carries the running test's name, so each test writes
  // its own.
  void Start(bool withJoystick) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    core = MakeNullDeviceCore(std::string(PELMORA_TEST_OUTPUT) + "/input_" + info->name() + ".log", clock, window, gpu);
    if (withJoystick) core->Input()->SetJoystick(std::make_unique<FakeJoystick>(&pad));
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(core->RequestPlug(plug), grOk);
    plug->OnKeyDown = [this](uint8_t k) { events.push_back("KeyDown " + std::to_string(k)); };
    plug->OnKeyUp = [this](uint8_t k) { events.push_back("KeyUp " + std::to_string(k)); };
    plug->OnKeyPress = [this](char c) { events.push_back(std::string("KeyPress ") + c); };
    plug->OnMouseDown = [this](uint8_t b) { events.push_back("MouseDown " + std::to_string(b)); };
    plug->OnMouseUp = [this](uint8_t b) { events.push_back("MouseUp " + std::to_string(b)); };
    plug->OnMouseMove = [this](TG2Point p) {
      events.push_back("MouseMove " + std::to_string(p.X) + "," + std::to_string(p.Y));
    };
    plug->OnWheelMove = [this](int32_t z) { events.push_back("Wheel " + std::to_string(z)); };
    plug->OnJoyDown = [this](uint8_t b) { events.push_back("JoyDown " + std::to_string(b)); };
    plug->OnJoyUp = [this](uint8_t b) { events.push_back("JoyUp " + std::to_string(b)); };
    plug->OnJoyMove = [this](TG2Point p) {
      events.push_back("JoyMove " + std::to_string(p.X) + "," + std::to_string(p.Y));
    };
  }

  void Key(int hid, bool down) {
    platform::WindowEvent e;
    e.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
    e.scancode = hid;
    window.Emit(e);
  }
  void Poll() { core->Input()->Poll(); }
  // One engine tick that runs one update step after its poll.
  void Step() {
    Poll();
    core->Input()->StepRan();
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

}  // namespace

TEST_F(InputTest, KeysChangeOncePerPollInAscendingOrder) {
  Start(false);
  // Pressed and let go between two polls: one press, held for the next step, let go at
  // the poll after it.
  Key(kHidA, true);
  Key(kHidA, false);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyDown 30"}));
  EXPECT_TRUE(plug->KeyDown(30));
  EXPECT_TRUE(plug->KeyPressed(30));
  // A tick without a step does not spend the tap.
  Poll();
  EXPECT_TRUE(plug->KeyDown(30));
  EXPECT_FALSE(plug->KeyPressed(30));
  core->Input()->StepRan();
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyUp 30"}));
  EXPECT_FALSE(plug->KeyDown(30));
  EXPECT_TRUE(plug->KeyReleased(30));
  // The edge belongs to the first step after the poll only.
  core->Input()->StepRan();
  core->Input()->StepRan();
  EXPECT_FALSE(plug->KeyReleased(30));

  // Held: one down, KeyDown true meanwhile, one up. Repeats change nothing.
  Key(kHidA, true);
  Step();
  Key(kHidA, true);
  Step();
  EXPECT_TRUE(plug->KeyDown(30));
  Key(kHidA, false);
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyDown 30", "KeyUp 30"}));

  // Changes in the same poll arrive by ascending scan code, whatever the event order.
  Key(kHidRCtrl, true);
  Key(kHidUp, true);
  Key(kHidS, true);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyDown 31", "KeyDown 157", "KeyDown 200"}));

  // Losing the focus lets go of every held key.
  platform::WindowEvent lost;
  lost.type = platform::EventType::FocusLost;
  window.Emit(lost);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyUp 31", "KeyUp 157", "KeyUp 200"}));
  EXPECT_FALSE(plug->KeyDown(200));
  EXPECT_EQ(plug->KeyToChar(30), 'A');
}

TEST_F(InputTest, MouseButtonsMovementAndWheelPerPoll) {
  Start(false);
  platform::WindowEvent e;
  e.type = platform::EventType::MouseMove;
  e.x = 400;
  e.y = 300;
  e.dx = 3;
  e.dy = -2;
  window.Emit(e);
  e.dx = 4;
  e.dy = 1;
  window.Emit(e);
  platform::WindowEvent b;
  b.type = platform::EventType::MouseDown;
  b.button = 1;
  b.x = 400;
  b.y = 300;
  window.Emit(b);
  platform::WindowEvent w;
  w.type = platform::EventType::MouseWheel;
  w.wheel = -1;
  window.Emit(w);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"MouseDown 1", "MouseMove 7,-1", "Wheel -120"}));
  EXPECT_EQ(plug->MouseShift(), (TG2Point{7, -1}));
  EXPECT_EQ(plug->WheelShift(), -120);
  Poll();  // nothing moved since
  EXPECT_TRUE(Take().empty());

  platform::WindowEvent up = b;
  up.type = platform::EventType::MouseUp;
  window.Emit(up);
  core->Input()->StepRan();
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"MouseUp 1"}));

  // A click whose press and release fall in one pump is one click.
  window.Emit(b);
  window.Emit(up);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"MouseDown 1"}));
  EXPECT_TRUE(plug->MousePressed(1));
  core->Input()->StepRan();
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"MouseUp 1"}));
  EXPECT_EQ(plug->MouseShift(), (TG2Point{0, 0}));

  // The middle of an 800 x 600 client with a 1024 x 768 back buffer.
  EXPECT_EQ(TG2Input::ScaleToBackBuffer(400, 300, 800, 600, 1024, 768), (TG2Point{512, 384}));
  EXPECT_EQ(plug->MousePos(), (TG2Point{400, 300}));  // here client and buffer are both 1024 x 768
}

TEST_F(InputTest, TypedCharactersArriveAtOnce) {
  Start(false);
  platform::WindowEvent t;
  t.type = platform::EventType::TextInput;
  t.text = '\xE4';
  window.Emit(t);
  // There was no Poll(): the handler ran inside Emit(), and the Windows-1252 byte came through
  // unchanged.
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyPress \xE4"}));
}

TEST_F(InputTest, JoystickButtonsAndAxesInTheirPlaceInThePoll) {
  Start(true);
  EXPECT_EQ(plug->JoyShift(), (TG2Point{32767, 32767}));
  pad.buttons[1] = 0x80;
  pad.buttons[0] = 0x80;
  pad.axes[0] = 0;       // full left
  pad.axes[1] = 65535;   // full down
  Key(kHidA, true);
  platform::WindowEvent b;
  b.type = platform::EventType::MouseDown;
  b.button = 0;
  window.Emit(b);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"KeyDown 30", "JoyDown 0", "JoyDown 1", "JoyMove 0,65535",
                                              "MouseDown 0"}));
  EXPECT_EQ(plug->JoyShift(), (TG2Point{0, 65535}));
  pad.buttons[0] = 0;
  pad.axes[0] = 32767 + 500;  // inside the rest zone
  pad.axes[1] = 32767;
  core->Input()->StepRan();
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"JoyUp 0"}));

  // A pad button tapped within one pump (its state already up again) is one press.
  platform::WindowEvent jb;
  jb.type = platform::EventType::JoyButtonDown;
  jb.button = 3;
  window.Emit(jb);
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"JoyDown 3"}));
  EXPECT_TRUE(core->Input()->JoyPressed(3));
  core->Input()->StepRan();
  Poll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"JoyUp 3"}));
}

TEST_F(InputTest, WithoutAJoystickJoyShiftReadsZero) {
  Start(false);
  Poll();
  EXPECT_FALSE(core->Input()->JoystickAquired());
  // With a joystick the same point would mean full left and up, so only JoystickAquired() tells
  // the two apart.
  EXPECT_EQ(plug->JoyShift(), (TG2Point{0, 0}));
}
