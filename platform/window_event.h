#pragma once
#include <cstdint>
#include <string>

// Window and input events in a form that does not depend on the windowing library, so the
// engine can consume them without seeing SDL.
namespace platform {

enum class EventType : uint8_t {
  Quit,          // close button, SIGINT/SIGTERM
  KeyDown,
  KeyUp,
  TextInput,     // one typed character (8-bit) in `text`
  MouseDown,
  MouseUp,
  MouseMove,
  MouseWheel,
  JoyButtonDown,
  JoyButtonUp,
  JoyAxis,
  Minimized,
  Restored,
  FocusGained,
  FocusLost,
  Resized,
  PadAdded,      // a joystick or gamepad was plugged in
  PadRemoved,    // one was pulled out
};

struct WindowEvent {
  EventType type = EventType::Quit;
  // Keys: `scancode` is the USB HID usage id of the physical key (the numbering SDL
  // scancodes use); `keycode` is the layout-dependent key symbol (SDL keycode numbering).
  int scancode = 0;
  int keycode = 0;
  bool repeat = false;
  char text = 0;
  // Mouse: position in client pixels, movement since the previous event, button
  // 0 left, 1 right, 2 middle, 3 extra.
  int x = 0, y = 0;
  int dx = 0, dy = 0;
  int button = 0;
  int wheel = 0;
  // Joystick: button index (a gamepad's in the pad layout of joystick.h), or axis index
  // with its value -32768..32767.
  int joyAxis = 0;
  int joyValue = 0;
  // Resized: the new client size.
  int width = 0, height = 0;
};

class IWindowListener {
public:
  virtual ~IWindowListener() = default;
  virtual void OnWindowEvent(const WindowEvent& e) = 0;
};

}  // namespace platform
