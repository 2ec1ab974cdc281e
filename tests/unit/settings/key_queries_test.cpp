/*
 * Checks how the key queries turn settings and raw input into left, right, up, down and the two
 * fire actions. Most tests use FakeInput, which reports exactly the keys, axes and buttons a test
 * sets; the last one uses the engine's reader without any device data. Each query depends on the
 * settings it is given, above all on the bindings, Joystick and InputPL1.
 */
#include "game/core/key_queries.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/engine_input_reader.h"
#include "game/core/settings.h"

namespace {

struct FakeInput : InputReader {
  std::set<int> keys;
  // 32767 is the middle of an axis running from 0 to 65535, so an untouched FakeInput pushes in no
  // direction.
  int32_t x = 32767, y = 32767;
  bool b0 = false, b1 = false;
  bool KeyDown(int code) const override { return keys.count(code) != 0; }
  int32_t JoyX() const override { return x; }
  int32_t JoyY() const override { return y; }
  bool JoyButton(int b) const override { return b == 0 ? b0 : b == 1 ? b1 : false; }
};

TEST(KeyQueries, EitherBindingMovesThePlayer) {
  Settings s;
  s.keyleft2 = 30;  // A
  s.keyfire2 = 29;  // Ctrl
  FakeInput in;
  EXPECT_FALSE(key_left(s, in));
  in.keys = {203};
  EXPECT_TRUE(key_left(s, in));
  in.keys = {30};
  EXPECT_TRUE(key_left(s, in));
  EXPECT_FALSE(key_right(s, in));
  // Unlike keyleft2, which is a second key for the same move, keyfire2 belongs to an action of its
  // own: 57 sets off only key_fire and 29 only key_fire2.
  in.keys = {57};
  EXPECT_TRUE(key_fire(s, in));
  EXPECT_FALSE(key_fire2(s, in));
  in.keys = {29};
  EXPECT_TRUE(key_fire2(s, in));
  EXPECT_FALSE(key_fire(s, in));
  // Up and down are held together and both report true; the queries do not cancel opposites out.
  in.keys = {200, 208, 205};
  EXPECT_TRUE(key_up(s, in));
  EXPECT_TRUE(key_down(s, in));
  EXPECT_TRUE(key_right(s, in));
}

TEST(KeyQueries, UnboundKeyNeverFires) {
  Settings s;
  s.keyleft1 = s.keyleft2 = 0;
  FakeInput in;
  // The fake claims that code 0 is held. Only treating 0 as "no key" keeps an unbound action
  // quiet.
  in.keys = {0};
  EXPECT_FALSE(key_left(s, in));
}

TEST(KeyQueries, JoystickOnlyPlayerWithoutJoystickCannotMove) {
  Settings s;
  // With 1 the keyboard is ignored. As long as Joystick is off the stick does not count either, so
  // nothing held below has an effect.
  s.InputPL1 = 1;
  FakeInput in;
  in.keys = {203, 205, 200, 208, 57};
  // The stick is pushed fully to the upper left, since small values mean left and up.
  in.x = 0;
  in.y = 0;
  in.b0 = in.b1 = true;
  EXPECT_FALSE(key_left(s, in) || key_right(s, in) || key_up(s, in) || key_down(s, in) || key_fire(s, in) ||
               key_fire2(s, in));
  s.Joystick = true;
  EXPECT_TRUE(key_left(s, in));
  EXPECT_TRUE(key_up(s, in));
  EXPECT_TRUE(key_fire(s, in));
  EXPECT_TRUE(key_fire2(s, in));
  EXPECT_FALSE(key_right(s, in));  // the held right arrow does not count
}

TEST(KeyQueries, JoystickEdges) {
  Settings s;
  s.Joystick = true;
  // Below 19000 counts as left or up, above 48000 as right or down. The two limits themselves
  // still belong to the middle, which the pairs 18999/19000 and 48000/48001 pin down.
  struct {
    int32_t axis;
    bool low, high;
  } cases[] = {{0, true, false},        {18999, true, false},  {19000, false, false}, {32767, false, false},
               {48000, false, false},   {48001, false, true},  {65535, false, true}};
  for (auto& c : cases) {
    FakeInput in;
    in.x = c.axis;
    in.y = c.axis;
    EXPECT_EQ(key_left(s, in), c.low) << c.axis;
    EXPECT_EQ(key_up(s, in), c.low) << c.axis;
    EXPECT_EQ(key_right(s, in), c.high) << c.axis;
    EXPECT_EQ(key_down(s, in), c.high) << c.axis;
  }
}

}  // namespace

namespace {

TEST(KeyQueries, EngineReaderBeforeAnyPoll) {
  TG2Input input;
  EngineInputReader reader(&input);
  EngineInputReader none(nullptr);
  Settings s;
  s.Joystick = true;
  EXPECT_FALSE(reader.KeyDown(203));
  // No stick (none yet, or pulled out) rests in the middle: nobody walks.
  EXPECT_EQ(reader.JoyX(), 32767);
  // A reader without an input object gives the same resting values instead of using the null
  // pointer.
  EXPECT_EQ(none.JoyY(), 32767);
  EXPECT_FALSE(none.JoyButton(0));
  EXPECT_FALSE(key_left(s, reader));
  EXPECT_FALSE(key_right(s, reader));
  EXPECT_FALSE(key_up(s, reader));
  EXPECT_FALSE(key_down(s, reader));
  s.Joystick = false;
  EXPECT_FALSE(key_left(s, reader));
}

}  // namespace
