#pragma once
#include <cstdint>
#include <functional>

#include "engine/g2_core.h"

struct TG2Point {
  int32_t X = 0;
  int32_t Y = 0;
};

class TG2Input;

// Input events. Keys are DirectInput scan codes (Escape 1, Space 57, arrows 200/203/205/208).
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

private:
  TG2Input* m_Input = nullptr;
};

// The input engine. Keyboard, mouse and joystick state come from the window's events.
class TG2Input : public TG2EngineOf<TG2PlugInput> {
public:
  const char* SourceName() const override { return "Input"; }

protected:
  TG2Result DoInitialize() override;
  void DoFinalize() override;
};
