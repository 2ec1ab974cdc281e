/*
 * Builds SDL events by hand and pushes them onto the queue that real input uses, so the window's
 * event loop handles both alike. Each push function stamps the event with the ID of the current GL
 * window, or 0 if there is none, and returns true only if SDL queued it. Marks from injected::Mark
 * let a scripted window accept these events while it ignores the desktop's. The virtual gamepad
 * works one level lower: it sets the state of a joystick device that SDL itself then reports.
 */
#include <SDL.h>

#include "platform/event_injection.h"
#include "platform/sdl_injected.h"

namespace platform {
namespace {

Uint32 WindowId() {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  return w ? SDL_GetWindowID(w) : 0;
}

// Undoes the window's own button numbering for 0 to 2. Any other number becomes X1, which the
// window reports as 3.
Uint8 SdlButton(int button) {
  switch (button) {
    case 0: return SDL_BUTTON_LEFT;
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    default: return SDL_BUTTON_X1;
  }
}

class SdlVirtualGamepad final : public VirtualGamepad {
public:
  SdlVirtualGamepad(int deviceIndex, SDL_Joystick* joy) : m_Index(deviceIndex), m_Joy(joy) {}
  ~SdlVirtualGamepad() override {
    SDL_JoystickClose(m_Joy);
    SDL_JoystickDetachVirtual(m_Index);
  }
  bool SetAxis(int axis, int value) override {
    // Without the clamp the cast would wrap: 40000 would become -25536 instead of 32767.
    return SDL_JoystickSetVirtualAxis(m_Joy, axis, Sint16(SDL_clamp(value, -32768, 32767))) == 0;
  }
  bool SetButton(int button, bool down) override {
    return SDL_JoystickSetVirtualButton(m_Joy, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
  }

private:
  int m_Index;
  SDL_Joystick* m_Joy;
};

}  // namespace

bool PushMouseMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  // Mark picks the field to write from e.type, so the type must be set before this call.
  injected::Mark(e);
  return SDL_PushEvent(&e) == 1;
}

bool PushMouseButton(int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId();
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  injected::Mark(e);
  return SDL_PushEvent(&e) == 1;
}

bool PushMouseWheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId();
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  injected::Mark(e);
  return SDL_PushEvent(&e) == 1;
}

bool PushTextInput(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = WindowId();
  SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
  injected::Mark(e);
  return SDL_PushEvent(&e) == 1;
}

bool PushFocusLost(bool fromDesktop) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = WindowId();
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // An unmarked focus loss looks like the desktop's, so a scripted window drops it.
  if (!fromDesktop) injected::Mark(e);
  return SDL_PushEvent(&e) == 1;
}

std::unique_ptr<VirtualGamepad> AttachVirtualGamepad(std::string* error) {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
    if (error) *error = "the joystick subsystem is not running";
    return nullptr;
  }
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_Joystick* joy = SDL_JoystickOpen(index);
  if (!joy) {
    // The message is copied before the detach below, which could replace SDL's last error.
    if (error) *error = SDL_GetError();
    SDL_JoystickDetachVirtual(index);
    return nullptr;
  }
  return std::make_unique<SdlVirtualGamepad>(index, joy);
}

}  // namespace platform
