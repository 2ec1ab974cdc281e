/*
 * Writes a recording to text, reads it back and compares what a replay would deliver, then feeds
 * the parser damaged texts. The comparison runs through ReplayCursor tick by tick, because quiet
 * runs may be stored in another grouping than they were given.
 */
#include "game/flow/input_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::EventType;
using platform::WindowEvent;

TEST(InputRecord, RoundTripKeepsEveryTickAndEvent) {
  Recording r;
  r.seed = 4242;
  r.width = 800;
  r.height = 600;
  WindowEvent key;
  key.type = EventType::KeyDown;
  key.scancode = 79;
  key.keycode = 1073741903;
  WindowEvent text;
  text.type = EventType::TextInput;
  // A byte above 127, which is negative where char is signed, must survive the text form, as must
  // the negative coordinate below.
  text.text = char(0xE4);
  WindowEvent click;
  click.type = EventType::MouseUp;
  click.button = 0;
  click.x = 512;
  click.y = -3;
  // Each entry holds the events, the update steps per tick and how many ticks it stands for. The
  // repeats add up to 1 + 2 + 1 + 1 + 4 = 9 ticks, one of them without a step.
  r.ticks = {{{key}, 1, 1}, {{}, 1, 2}, {{text, click}, 2, 1}, {{}, 0, 1}, {{}, 1, 4}};
  Recording back;
  std::string error;
  ASSERT_TRUE(parse_recording(recording_text(r), back, &error)) << error;
  EXPECT_EQ(back.seed, 4242u);
  EXPECT_EQ(back.width, 800);
  // Tick by tick the same input and steps (quiet runs may be stored merged).
  auto flatten = [](const Recording& rec) {
    std::vector<std::pair<std::vector<WindowEvent>, int32_t>> out;
    // The cursor unfolds repeated ticks, so both sides compare equal however the runs were merged.
    ReplayCursor cursor(rec);
    const std::vector<WindowEvent>* events = nullptr;
    int32_t steps = 0;
    while (cursor.Next(events, steps)) out.emplace_back(events ? *events : std::vector<WindowEvent>{}, steps);
    return out;
  };
  const auto a = flatten(r), b = flatten(back);
  ASSERT_EQ(a.size(), b.size());
  int32_t ticks = 0, total = 0, withEvents = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].second, b[i].second) << i;
    ASSERT_EQ(a[i].first.size(), b[i].first.size()) << i;
    for (size_t k = 0; k < a[i].first.size(); ++k) {
      const WindowEvent &x = a[i].first[k], &y = b[i].first[k];
      EXPECT_TRUE(x.type == y.type && x.scancode == y.scancode && x.keycode == y.keycode && x.text == y.text &&
                  x.button == y.button && x.x == y.x && x.y == y.y)
          << i << "/" << k;
    }
    ++ticks;
    total += b[i].second;
    withEvents += !b[i].first.empty();
  }
  EXPECT_EQ(ticks, 9);
  EXPECT_EQ(total, 1 + 2 + 2 + 0 + 4);
  EXPECT_EQ(withEvents, 2);
}

TEST(InputRecord, DamagedFilesAreRefusedWhole) {
  const char* bad[] = {
      "",
      "pelmora-record 2\n",
      "pelmora-record 1\nseed -1\n",
      "pelmora-record 1\nsize 0 10\n",
      "pelmora-record 1\ne key 600 0 1\nt 1 1\n",      // scan code out of range
      "pelmora-record 1\ne key 4 0 2\nt 1 1\n",
      "pelmora-record 1\ne jump 1\n",
      "pelmora-record 1\nt 1001 1\n",                   // too many steps in one tick
      "pelmora-record 1\nt 1 99999999999\n",            // too many ticks
      "pelmora-record 1\nt 1 99999999\nt 2 99999999\n",
      "pelmora-record 1\nt 1 1 1\n",                    // trailing words
      "pelmora-record 1\ne text 0\nt 1 1\n",
      "pelmora-record 1\nt 1x 1\n",
  };
  for (const char* text : bad) {
    Recording r;
    // A seed set beforehand shows that a refused text leaves the caller's recording untouched,
    // even when the fault comes after valid lines.
    r.seed = 7;
    std::string error;
    EXPECT_FALSE(parse_recording(text, r, &error)) << text;
    EXPECT_EQ(r.seed, 7u) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
