/*
 * Answers whether a direction or a fire control is active at the moment of the call, from the
 * bindings in Settings and the device state in InputReader. Nothing is kept between calls, and
 * opposite directions are not cancelled: with both keys held, key_left and key_right are both
 * true.
 */
#include "game/core/key_queries.h"

#include "game/core/settings.h"

namespace {

// Scan code 0 is "no key": a binding of 0 or of an unknown virtual key never fires.
bool Held(const InputReader& in, uint8_t code) { return code != 0 && in.KeyDown(code); }

bool Keys(const Settings& s, const InputReader& in, uint8_t a, uint8_t b) {
  return s.InputPL1 == 0 && (Held(in, a) || Held(in, b));
}

}  // namespace

bool key_left(const Settings& s, const InputReader& in) {
  return Keys(s, in, s.keyleft1, s.keyleft2) || (s.Joystick && in.JoyX() < kJoyLow);
}

bool key_right(const Settings& s, const InputReader& in) {
  return Keys(s, in, s.keyright1, s.keyright2) || (s.Joystick && in.JoyX() > kJoyHigh);
}

bool key_up(const Settings& s, const InputReader& in) {
  return Keys(s, in, s.keyup1, s.keyup2) || (s.Joystick && in.JoyY() < kJoyLow);
}

bool key_down(const Settings& s, const InputReader& in) {
  return Keys(s, in, s.keydown1, s.keydown2) || (s.Joystick && in.JoyY() > kJoyHigh);
}

bool key_fire(const Settings& s, const InputReader& in) {
  // Fire has a single binding, passed twice to fit the two slots of Keys.
  return Keys(s, in, s.keyfire1, s.keyfire1) || (s.Joystick && in.JoyButton(0));
}

bool key_fire2(const Settings& s, const InputReader& in) {
  return Keys(s, in, s.keyfire2, s.keyfire2) || (s.Joystick && in.JoyButton(1));
}
