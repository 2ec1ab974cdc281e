#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace autoplay {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// One script line.
struct Command {
  enum Kind { Menu, Level, UserLevel, Scene, Hold, Release, Tap, Click, Type, Wait, Until, UntilCell, Seed, Shot, Expect, Challenge, Set, Online, Pad, Bot } kind;
  int line = 0;              // 1-based line in the script
  std::string text;          // user level name, text to type, file, field, state name, pad action
  int32_t a = 0, b = 0;      // world/level, key scan code, click x/y, steps, state, cell, seed
  int32_t within = 3000;     // until, challenge: steps allowed
  bool onField = false;      // until: a field's condition (text, op, value) instead of a state
  Op op = Op::Eq;
  std::string value;         // expect: the value compared against
};

// Key names: left, right, up, down, fire, fire2 (the first bindings), escape, return,
// space, a letter or digit, or a scan-code number. 0 for an unknown name.
struct KeyBindings {
  int left = 203, right = 205, up = 200, down = 208, fire = 57, fire2 = 57;
};
int key_scancode(const std::string& name, const KeyBindings& keys);

// A state by name ("StateBonusTally") or number; -1 when unknown.
int state_number(const std::string& name);
const char* state_name(int state);

// Parses a script; false with the line and reason in `error` for a bad one.
bool parse_script(const std::string& text, const KeyBindings& keys, std::vector<Command>& out, std::string* error);

bool compare(double lhs, Op op, double rhs);

}  // namespace autoplay
