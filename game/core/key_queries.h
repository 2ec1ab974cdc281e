#pragma once
#include <cstdint>

struct Settings;

// What the key queries need from the input engine: held scan codes and the joystick,
// whose axes read 0..65535 with the centre near 32767.
class InputReader {
public:
  virtual ~InputReader() = default;
  virtual bool KeyDown(int scancode) const = 0;
  virtual int32_t JoyX() const = 0;
  virtual int32_t JoyY() const = 0;
  virtual bool JoyButton(int button) const = 0;
};

// Movement and fire for the player (always player 1): either binding of a direction on
// the keyboard (unless "InputPL1" hands the player to the joystick), then the joystick
// when "Joystick" is on.
bool key_left(const Settings& s, const InputReader& in);
bool key_right(const Settings& s, const InputReader& in);
bool key_up(const Settings& s, const InputReader& in);
bool key_down(const Settings& s, const InputReader& in);
bool key_fire(const Settings& s, const InputReader& in);
bool key_fire2(const Settings& s, const InputReader& in);

// The stick counts as pushed beyond these.
constexpr int32_t kJoyLow = 19000;
constexpr int32_t kJoyHigh = 48000;
