#pragma once
#include <cstdint>

#include "engine/g2_input.h"
#include "game/core/key_queries.h"

// The key queries over the input engine's last poll. Without a joystick the stick rests
// in the middle, so a pad pulled out mid-game moves nobody.
class EngineInputReader : public InputReader {
public:
  explicit EngineInputReader(const TG2Input* input) : m_Input(input) {}

  bool KeyDown(int scancode) const override {
    return m_Input && scancode > 0 && scancode < 256 && m_Input->KeyState()[scancode] != 0;
  }
  int32_t JoyX() const override { return Stick() ? m_Input->Joystate().axes[0] : 32767; }
  int32_t JoyY() const override { return Stick() ? m_Input->Joystate().axes[1] : 32767; }
  bool JoyButton(int button) const override {
    return Stick() && button >= 0 && button < 128 && m_Input->Joystate().buttons[button] != 0;
  }

private:
  bool Stick() const { return m_Input && m_Input->JoystickAquired(); }
  const TG2Input* m_Input;
};
