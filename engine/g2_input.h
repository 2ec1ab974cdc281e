#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/g2_core.h"
#include "platform/joystick.h"
#include "platform/window_event.h"

struct TG2Point {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(const TG2Point&, const TG2Point&) = default;
};

class TG2Input;
class TG2PlugTimer;

// Input events and queries. Keys are DirectInput scan codes (Escape 1, Space 57, arrows
// 200/203/205/208, right Ctrl 157, right Alt 184).
// The virtual-key code of a scan code ('A' for 30, '1' for 2; 0 for a key without one): the
// names "Game.ini" stores key bindings under.
uint8_t TG2ScanCodeToVirtualKey(uint8_t scancode);

class TG2PlugInput : public TG2Plug {
public:
  TG2Result Initialize(TG2Core* core) override;
  TG2Input* Input() const { return m_Input; }

  std::function<void(uint8_t key)> OnKeyDown;
  std::function<void(uint8_t key)> OnKeyUp;
  std::function<void(char key)> OnKeyPress;
  std::function<void(uint8_t button)> OnMouseDown;
  std::function<void(uint8_t button)> OnMouseUp;
  std::function<void(TG2Point shift)> OnMouseMove;
  std::function<void(int32_t shift)> OnWheelMove;
  std::function<void(uint8_t button)> OnJoyDown;
  std::function<void(uint8_t button)> OnJoyUp;
  std::function<void(TG2Point shift)> OnJoyMove;
  // A gamepad was plugged in (and taken into use) or pulled out.
  std::function<void()> OnJoyAttached;
  std::function<void()> OnJoyLost;

  // All read the state of the last poll.
  bool KeyDown(uint8_t key) const;
  // Edges of the first update step after the poll that saw them: a key that went down
  // (or up) at that poll. A tap shorter than a frame still reads as one press.
  bool KeyPressed(uint8_t key) const;
  bool KeyReleased(uint8_t key) const;
  bool MousePressed(uint8_t button) const;
  // The cursor in the window's client area scaled to the back buffer (rounded); client
  // coordinates while graphics is down.
  TG2Point MousePos() const;
  TG2Point MouseShift() const;
  int32_t WheelShift() const;
  // Joystick X and Y, 0..65535, centre about 32767; (0, 0) without a joystick.
  TG2Point JoyShift() const;
  // The virtual-key code the keyboard layout gives the scan code ('A' for 30, '1' for 2).
  char KeyToChar(uint8_t key) const;

private:
  TG2Input* m_Input = nullptr;
};

struct TG2MouseState {
  int32_t X = 0, Y = 0, Z = 0;
  uint8_t Buttons[4] = {};
};

// The input engine. Keyboard and mouse state are kept from the window's events (so that
// injected events count like real ones) and turned into plug events once per tick by the
// poll, in a fixed order: keys ascending, joystick buttons ascending, joystick movement,
// mouse buttons, mouse movement, wheel. A key, button or pad button pressed and released
// between two polls still goes down at the next poll and comes up only at a poll after an
// update step has seen it held, so no tap is lost however short. Losing the focus
// releases every held key and button.
class TG2Input : public TG2EngineOf<TG2PlugInput>, public platform::IWindowListener {
public:
  TG2Input();
  ~TG2Input() override;
  const char* SourceName() const override { return "Input"; }

  // Use this joystick instead of the first one attached (tests). Before Initialize.
  void SetJoystick(std::unique_ptr<platform::Joystick> joystick);

  // The window's events; the engine registers itself with the core's window.
  void OnWindowEvent(const platform::WindowEvent& e) override;
  // One poll; the engine's timer plug calls it at the start of every tick.
  void Poll();
  // Update steps run since the last poll (the engine's timer plug counts them).
  int StepsSincePoll() const { return m_StepsSincePoll; }
  // While pad button `slot` is held, key `key` counts as held too (0 undoes it): Start
  // pauses and Back escapes like their keys.
  void SetPadKey(int slot, uint8_t key) {
    if (slot >= 0 && slot < 128) m_PadKey[slot] = key;
  }
  // What the timer plug does at every update step (tests without a running timer).
  void StepRan() { ++m_StepsSincePoll; }
  bool KeyPressed(uint8_t key) const { return m_StepsSincePoll <= 1 && m_KeyEdge[key] == 1; }
  bool KeyReleased(uint8_t key) const { return m_StepsSincePoll <= 1 && m_KeyEdge[key] == 2; }
  bool MousePressed(uint8_t b) const { return b < 4 && m_StepsSincePoll <= 1 && m_MouseEdge[b] == 1; }
  bool JoyPressed(uint8_t b) const { return b < 128 && m_StepsSincePoll <= 1 && m_JoyEdge[b] == 1; }

  bool KeyboardAquired() const { return m_KeyboardAquired; }
  bool MouseAquired() const { return m_MouseAquired; }
  bool JoystickAquired() const { return m_JoystickAquired; }
  const uint8_t* KeyState() const { return m_KeyState; }
  const TG2MouseState& MouseState() const { return m_MouseState; }
  const platform::JoystickState& Joystate() const { return m_Joystate; }
  TG2Point CursorPos() const { return {m_CursorX, m_CursorY}; }

  // Client position -> back-buffer position, rounded to the nearest pixel.
  static TG2Point ScaleToBackBuffer(int x, int y, int clientW, int clientH, int bufferW, int bufferH);
  // Rest position test for OnJoyMove: an axis further than this from 32767 is moving.
  static constexpr int32_t kJoyRestZone = 1024;

protected:
  TG2Result DoInitialize() override;
  void DoFinalize() override;

private:
  void PollKeyboard();
  void PollJoystick();
  void PollMouse();

  TG2PlugTimer* m_PlugTimer = nullptr;
  platform::IWindow* m_Window = nullptr;
  bool m_KeyboardAquired = false;
  bool m_MouseAquired = false;
  bool m_JoystickAquired = false;
  std::unique_ptr<platform::Joystick> m_Joystick;
  platform::JoystickState m_Joystate;
  uint8_t m_KeyState[256] = {};
  TG2MouseState m_MouseState;

  // What the events say now, between polls.
  bool m_EventKeys[256] = {};
  bool m_EventButtons[4] = {};
  // Went down since the poll that last let an update step see them held.
  bool m_TapKeys[256] = {};
  bool m_TapButtons[4] = {};
  bool m_TapJoy[128] = {};
  // Per poll: 0 no change, 1 went down, 2 went up.
  uint8_t m_KeyEdge[256] = {};
  uint8_t m_MouseEdge[4] = {};
  uint8_t m_JoyEdge[128] = {};
  int m_StepsSincePoll = 0;
  bool m_PadPlugged = false;
  uint8_t m_PadKey[128] = {};
  bool m_PolledOnce = false;
  int32_t m_PendingX = 0, m_PendingY = 0, m_PendingWheel = 0;
  int m_CursorX = 0, m_CursorY = 0;
};
