/*
 * Turns window events and joystick reads into plug callbacks and pollable state, once per tick.
 * OnWindowEvent records what happened between polls (held flags, taps, summed movement), and only
 * typed text goes straight to the plugs. Poll, driven by the timer plug, compares those records
 * with the last polled state, notes edges, calls the plugs and stores the new state, which the
 * TG2PlugInput queries then read. Update steps counted between polls decide when a tap is spent
 * and when an edge stops reading as pressed.
 */
#include "engine/g2_input.h"

#include <cmath>
#include <cstdlib>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "platform/key_codes.h"
#include "platform/window.h"

// ---- plug ----

TG2Result TG2PlugInput::Initialize(TG2Core* core) {
  TG2Result r = TG2Plug::Initialize(core);
  if (G2ResFail(r)) return r;
  m_Input = static_cast<TG2Input*>(Engine());
  return grOk;
}

bool TG2PlugInput::KeyDown(uint8_t key) const { return m_Input && m_Input->KeyState()[key] != 0; }
bool TG2PlugInput::KeyPressed(uint8_t key) const { return m_Input && m_Input->KeyPressed(key); }
bool TG2PlugInput::KeyReleased(uint8_t key) const { return m_Input && m_Input->KeyReleased(key); }
bool TG2PlugInput::MousePressed(uint8_t button) const { return m_Input && m_Input->MousePressed(button); }

// Falls back to the unscaled client position when there is no core, initialized graphics or window
// to take the sizes from.
TG2Point TG2PlugInput::MousePos() const {
  if (!m_Input) return {};
  TG2Point p = m_Input->CursorPos();
  TG2Graphics* g = m_Core ? m_Core->Graphics() : nullptr;
  platform::IWindow* w = m_Core ? m_Core->Handle() : nullptr;
  if (!g || !g->Initialized() || !w) return p;
  // Mouse positions come in window units, which a HiDPI screen makes smaller than pixels.
  return TG2Input::ScaleToBackBuffer(p.X, p.Y, w->WindowWidth(), w->WindowHeight(), g->Width(), g->Height());
}

TG2Point TG2PlugInput::MouseShift() const {
  if (!m_Input) return {};
  return {m_Input->MouseState().X, m_Input->MouseState().Y};
}

int32_t TG2PlugInput::WheelShift() const { return m_Input ? m_Input->MouseState().Z : 0; }

TG2Point TG2PlugInput::JoyShift() const {
  if (!m_Input || !m_Input->JoystickAquired()) return {};
  return {m_Input->Joystate().axes[0], m_Input->Joystate().axes[1]};
}

uint8_t TG2ScanCodeToVirtualKey(uint8_t scancode) { return platform::DikToVirtualKey(scancode); }

char TG2PlugInput::KeyToChar(uint8_t key) const { return char(platform::DikToVirtualKey(key)); }

// ---- engine ----

TG2Input::TG2Input() = default;

TG2Input::~TG2Input() = default;

// Once the engine is initialized the call has no effect on it, and the joystick passed in is
// destroyed on return.
void TG2Input::SetJoystick(std::unique_ptr<platform::Joystick> joystick) {
  if (!m_Initialized) m_Joystick = std::move(joystick);
}

// The product is taken in double, so it cannot overflow an int. For example, x = 333 in an 800
// wide client area and a 1024 wide buffer gives 426.24, so 426. A size of zero or less returns the
// position unscaled, which also avoids dividing by zero.
TG2Point TG2Input::ScaleToBackBuffer(int x, int y, int clientW, int clientH, int bufferW, int bufferH) {
  if (clientW <= 0 || clientH <= 0 || bufferW <= 0 || bufferH <= 0) return {x, y};
  return {int32_t(std::lround(double(x) * bufferW / clientW)), int32_t(std::lround(double(y) * bufferH / clientH))};
}

// Clears what an earlier run left in the key, button and tap records. The pad-to-key bindings are
// not touched, so SetPadKey may be called before this.
TG2Result TG2Input::DoInitialize() {
  m_Window = m_Core->Handle();
  std::fill(std::begin(m_KeyState), std::end(m_KeyState), 0);
  std::fill(std::begin(m_EventKeys), std::end(m_EventKeys), false);
  std::fill(std::begin(m_EventButtons), std::end(m_EventButtons), false);
  std::fill(std::begin(m_TapKeys), std::end(m_TapKeys), false);
  std::fill(std::begin(m_TapButtons), std::end(m_TapButtons), false);
  std::fill(std::begin(m_TapJoy), std::end(m_TapJoy), false);
  m_StepsSincePoll = 0;
  m_PolledOnce = false;
  m_MouseState = {};
  m_Joystate = {};
  m_PendingX = m_PendingY = m_PendingWheel = 0;
  // Keyboard and mouse come with the window's events. A core without a window (tests of
  // the core alone) has no input devices to speak of and reports none missing.
  if (m_Window) m_Window->AddListener(this);
  m_KeyboardAquired = m_MouseAquired = m_Window != nullptr;
  // A joystick given through SetJoystick wins; the first attached one is opened only when there is
  // a window.
  if (!m_Joystick && m_Window) m_Joystick = platform::OpenFirstJoystick();
  m_JoystickAquired = m_Joystick != nullptr;
  if (m_JoystickAquired) Log("Joystick: " + m_Joystick->Name());
  else if (m_Window) Log("(E) Failed to create Joystick device.");
  // A failure here undoes the listener registration and drops the joystick, so the window keeps no
  // pointer to an engine that did not start.
  if (G2ResFail(m_Core->RequestPlug(m_PlugTimer))) {
    Log("(E) Input is unable to connect to Timer.");
    if (m_Window) m_Window->RemoveListener(this);
    m_Joystick.reset();
    m_KeyboardAquired = m_MouseAquired = m_JoystickAquired = false;
    return grFail;
  }
  m_PlugTimer->OnTimer = [this] { Poll(); };
  // The count is 0 after a poll and 1 once the first step is counted, when edges still read as
  // pressed. At 2 KeyPressed turns false, so several steps in one tick don't repeat a press.
  m_PlugTimer->OnUpdate = [this] { ++m_StepsSincePoll; };
  return grOk;
}

void TG2Input::DoFinalize() {
  if (m_PlugTimer) {
    TG2Plug* p = m_PlugTimer;
    m_Core->Timer()->ReleasePlug(p);
    m_PlugTimer = nullptr;
  }
  if (m_Window) m_Window->RemoveListener(this);
  m_Window = nullptr;
  m_Joystick.reset();
  m_KeyboardAquired = m_MouseAquired = m_JoystickAquired = false;
}

void TG2Input::OnWindowEvent(const platform::WindowEvent& e) {
  using platform::EventType;
  switch (e.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
      // Code 0 means the key has no scan code here and is ignored. A release clears only the held
      // flag and leaves the tap for the next poll to find.
      if (uint8_t dik = platform::SdlScancodeToDik(e.scancode)) {
        m_EventKeys[dik] = e.type == EventType::KeyDown;
        if (e.type == EventType::KeyDown) m_TapKeys[dik] = true;
      }
      break;
    // Only presses are noted, to catch taps between two reads; releases show up in the state
    // PollJoystick reads.
    case EventType::JoyButtonDown:
      if (e.button >= 0 && e.button < 128) m_TapJoy[e.button] = true;
      break;
    case EventType::PadAdded: m_PadPlugged = true; break;
    case EventType::TextInput: {
      if (!m_Initialized) break;
      char c = e.text;
      ForEachPlug([c](TG2PlugInput& p) {
        if (p.OnKeyPress) p.OnKeyPress(c);
      });
      break;
    }
    case EventType::MouseDown:
    case EventType::MouseUp:
      if (e.button >= 0 && e.button < 4) {
        m_EventButtons[e.button] = e.type == EventType::MouseDown;
        if (e.type == EventType::MouseDown) m_TapButtons[e.button] = true;
      }
      m_CursorX = e.x;
      m_CursorY = e.y;
      break;
    // Movement adds up until the next poll, while the cursor position is simply replaced by the
    // latest.
    case EventType::MouseMove:
      m_PendingX += e.dx;
      m_PendingY += e.dy;
      m_CursorX = e.x;
      m_CursorY = e.y;
      break;
    case EventType::MouseWheel:
      // One notch is 120, as the wheel reports it on the original platform.
      m_PendingWheel += e.wheel * 120;
      break;
    // The polled state stays as it is, so the next poll finds the difference and sends the up
    // callbacks.
    case EventType::FocusLost:
      // Keys let go while another window has the focus would otherwise stay held.
      std::fill(std::begin(m_EventKeys), std::end(m_EventKeys), false);
      std::fill(std::begin(m_EventButtons), std::end(m_EventButtons), false);
      std::fill(std::begin(m_TapKeys), std::end(m_TapKeys), false);
      std::fill(std::begin(m_TapButtons), std::end(m_TapButtons), false);
      std::fill(std::begin(m_TapJoy), std::end(m_TapJoy), false);
      break;
    default: break;
  }
}

void TG2Input::Poll() {
  if (!m_Initialized) return;
  // A tap is spent once a step has seen it held; until then it keeps the key down, so a
  // tick that runs no step cannot swallow it. Before the first poll nothing was seen.
  const bool seen = m_PolledOnce && m_StepsSincePoll > 0;
  // Example: a key pressed and released between polls 1 and 2 goes down at poll 2 through its tap.
  // If a step runs, poll 3 clears the tap and the key comes up; if none runs, it stays down. A key
  // still physically held stays down through its event flag.
  for (int k = 0; k < 256; ++k)
    if (seen && m_KeyState[k]) m_TapKeys[k] = false;
  for (int b = 0; b < 4; ++b)
    if (seen && m_MouseState.Buttons[b]) m_TapButtons[b] = false;
  for (int b = 0; b < 128; ++b)
    if (seen && m_Joystate.buttons[b]) m_TapJoy[b] = false;
  // The three polls write an edge only where something changed, so the previous poll's edges must
  // be cleared first.
  std::fill(std::begin(m_KeyEdge), std::end(m_KeyEdge), uint8_t(0));
  std::fill(std::begin(m_MouseEdge), std::end(m_MouseEdge), uint8_t(0));
  std::fill(std::begin(m_JoyEdge), std::end(m_JoyEdge), uint8_t(0));
  PollKeyboard();
  PollJoystick();
  PollMouse();
  m_StepsSincePoll = 0;
  m_PolledOnce = true;
}

// Runs before PollJoystick, so bound pad buttons are judged by the previous read plus new taps. A
// tap event presses the bound key in the same poll, but a release reaches the key one poll after
// the button.
void TG2Input::PollKeyboard() {
  bool padHeld[256] = {};
  for (int b = 0; b < 128; ++b)
    if (m_PadKey[b] && (m_Joystate.buttons[b] || m_TapJoy[b])) padHeld[m_PadKey[b]] = true;
  for (int k = 0; k < 256; ++k) {
    uint8_t held = (m_EventKeys[k] || m_TapKeys[k] || padHeld[k]) ? 1 : 0;
    if (held == m_KeyState[k]) continue;
    m_KeyEdge[k] = held ? 1 : 2;
    uint8_t key = uint8_t(k);
    ForEachPlug([&](TG2PlugInput& p) {
      if (held && p.OnKeyDown) p.OnKeyDown(key);
      if (!held && p.OnKeyUp) p.OnKeyUp(key);
    });
    // Stored after the callbacks: inside OnKeyDown, KeyPressed is already true for this key while
    // KeyDown still gives the old state.
    m_KeyState[k] = held;
  }
}

void TG2Input::PollJoystick() {
  // The plugged flag is used up only while no joystick is in use. One set earlier therefore
  // survives until the current joystick is lost, and the next poll then tries to open another.
  if (!m_Joystick && m_PadPlugged && m_Window) {
    // Plugged in mid-game: taken into use at once.
    m_PadPlugged = false;
    m_Joystick = platform::OpenFirstJoystick();
    if (m_Joystick) {
      m_JoystickAquired = true;
      // Starting from a zeroed state makes buttons already held at this moment go down in the read
      // below, after OnJoyAttached.
      m_Joystate = {};
      std::fill(std::begin(m_TapJoy), std::end(m_TapJoy), false);
      Log("Joystick: " + m_Joystick->Name());
      ForEachPlug([](TG2PlugInput& p) {
        if (p.OnJoyAttached) p.OnJoyAttached();
      });
    }
  }
  if (!m_Joystick) return;
  platform::JoystickState s;
  if (!m_Joystick->Read(s)) {
    // Pulled out: let go of what it held, then tell the game.
    Log("Joystick removed: " + m_Joystick->Name());
    m_Joystick.reset();
    m_JoystickAquired = false;
    std::fill(std::begin(m_TapJoy), std::end(m_TapJoy), false);
    // Each held button gets its up callback before OnJoyLost, so plugs see no press without a
    // release. JoystickAquired is already false by then.
    for (int b = 0; b < 128; ++b) {
      if (!m_Joystate.buttons[b]) continue;
      m_JoyEdge[b] = 2;
      uint8_t button = uint8_t(b);
      ForEachPlug([&](TG2PlugInput& p) {
        if (p.OnJoyUp) p.OnJoyUp(button);
      });
    }
    m_Joystate = {};
    ForEachPlug([](TG2PlugInput& p) {
      if (p.OnJoyLost) p.OnJoyLost();
    });
    return;
  }
  for (int b = 0; b < 128; ++b) {
    // A tap forces the button down even if the read came after its release.
    if (m_TapJoy[b]) s.buttons[b] = 0x80;
    bool now = s.buttons[b] != 0, before = m_Joystate.buttons[b] != 0;
    if (now == before) continue;
    m_JoyEdge[b] = now ? 1 : 2;
    uint8_t button = uint8_t(b);
    ForEachPlug([&](TG2PlugInput& p) {
      if (now && p.OnJoyDown) p.OnJoyDown(button);
      if (!now && p.OnJoyUp) p.OnJoyUp(button);
    });
  }
  // Replaced after the whole button loop, so button callbacks still see the previous read, while
  // OnJoyMove below sees the new one.
  m_Joystate = s;
  // Sent at every poll while an axis is off centre, not only when it changes. 33791 is exactly
  // 1024 away and still at rest; 33792 counts as moving.
  if (std::abs(s.axes[0] - 32767) > kJoyRestZone || std::abs(s.axes[1] - 32767) > kJoyRestZone) {
    TG2Point shift{s.axes[0], s.axes[1]};
    ForEachPlug([&](TG2PlugInput& p) {
      if (p.OnJoyMove) p.OnJoyMove(shift);
    });
  }
}

void TG2Input::PollMouse() {
  for (int b = 0; b < 4; ++b) {
    uint8_t now = (m_EventButtons[b] || m_TapButtons[b]) ? 0x80 : 0;
    if ((now != 0) == (m_MouseState.Buttons[b] != 0)) continue;
    m_MouseEdge[b] = now ? 1 : 2;
    uint8_t button = uint8_t(b);
    ForEachPlug([&](TG2PlugInput& p) {
      if (now && p.OnMouseDown) p.OnMouseDown(button);
      if (!now && p.OnMouseUp) p.OnMouseUp(button);
    });
    m_MouseState.Buttons[b] = now;
  }
  // Moves of 3 and 4 since the last poll give X = 7. Button callbacks above ran before this and
  // still see the previous poll's movement; the move and wheel callbacks below see the new values.
  m_MouseState.X = m_PendingX;
  m_MouseState.Y = m_PendingY;
  m_MouseState.Z = m_PendingWheel;
  m_PendingX = m_PendingY = m_PendingWheel = 0;
  if (m_MouseState.X != 0 || m_MouseState.Y != 0) {
    TG2Point shift{m_MouseState.X, m_MouseState.Y};
    ForEachPlug([&](TG2PlugInput& p) {
      if (p.OnMouseMove) p.OnMouseMove(shift);
    });
  }
  // Notches between polls arrive as one sum: two forward give a single call with 240, and one each
  // way cancel out to no call.
  if (m_MouseState.Z != 0) {
    int32_t z = m_MouseState.Z;
    ForEachPlug([&](TG2PlugInput& p) {
      if (p.OnWheelMove) p.OnWheelMove(z);
    });
  }
}
