#pragma once
#include <memory>
#include <string>

// Synthetic input for end-to-end tests and demos: events go onto the window system's
// queue exactly as real ones would, and a virtual gamepad stands in for a real one.
namespace platform {

// Client coordinates of the window with the current GL context; relative movement.
bool PushMouseMotion(int x, int y, int dx, int dy);
// Button 0 left, 1 right, 2 middle, 3 the first extra button.
bool PushMouseButton(int button, bool down, int x, int y);
bool PushMouseWheel(int notches);
// UTF-8 text as an input method would deliver it.
bool PushTextInput(const std::string& utf8);
// `fromDesktop`: unmarked, as the window system itself would deliver it (what a scripted
// window ignores).
bool PushFocusLost(bool fromDesktop = false);

// A gamepad attached as a virtual device: six axes (left x/y, right x/y, the two
// triggers) and fifteen buttons in the usual gamepad numbering (A 0, B 1, X 2, Y 3,
// Back 4, Guide 5, Start 6, stick presses 7 and 8, shoulders 9 and 10, d-pad 11..14).
// Values show after the next event pump. Detached when destroyed.
class VirtualGamepad {
public:
  virtual ~VirtualGamepad() = default;
  virtual bool SetAxis(int axis, int value) = 0;  // -32768..32767
  virtual bool SetButton(int button, bool down) = 0;
};
std::unique_ptr<VirtualGamepad> AttachVirtualGamepad(std::string* error = nullptr);

}  // namespace platform
