#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The first joystick or gamepad, read the way the engine's input polls it: axes from 0
// (full left or up) to 65535 (full right or down), 128 button bytes, four hats.
namespace platform {

struct JoystickState {
  // X, Y, Z, rotation X, Y, Z, slider 0, slider 1. Axes the device lacks rest at 32767.
  int32_t axes[8] = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
  // Hundredths of degrees clockwise from up, 0xFFFFFFFF when centred.
  uint32_t pov[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  uint8_t buttons[128] = {};
};

class Joystick {
public:
  virtual ~Joystick() = default;
  virtual const std::string& Name() const = 0;
  // Fills `state` from the latest events pumped by the window; false once unplugged.
  virtual bool Read(JoystickState& state) = 0;
};

// Opens the first attached joystick (a gamepad gets the usual pad layout: sticks on X/Y
// and rotation X/Y, triggers on Z, A B X Y LB RB Back Start LS RS as buttons 0..9, the
// d-pad as hat 0). Null when none is attached. The joystick subsystem must be running.
std::unique_ptr<Joystick> OpenFirstJoystick();

// The button number of the pad layout above for an SDL game-controller button; -1 for the
// d-pad (read as hat 0) and buttons the layout lacks.
int PadButtonSlot(int sdlControllerButton);

// Adds gamepad mappings (one SDL mapping line each) from a text file; SDL's own database
// and SDL_GAMECONTROLLERCONFIG are in use anyway. Returns the number added, -1 when the
// file cannot be read.
int AddPadMappingsFromFile(const std::string& nativePath);

}  // namespace platform
