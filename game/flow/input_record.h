#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_event.h"

// A recorded run: the seed, the window size, and per engine tick the input events that
// arrived before it and the number of update steps it ran. Played back on a clock that
// moves 20 ms per step, it gives the same game step for step.
//
// Text file:
//   pelmora-record 1
//   seed <n>
//   size <w> <h>
//   then in order, per tick: "e key <scancode> <keycode> <0|1>", "e text <byte>",
//   "e button <b> <0|1> <x> <y>", "e move <x> <y> <dx> <dy>", "e wheel <n>" lines for the
//   events before it, and "t <steps> <repeat>" for <repeat> ticks of <steps> steps each.
struct Recording {
  // `repeat` ticks of `steps` steps each; the events came before the first of them.
  struct Tick {
    std::vector<platform::WindowEvent> events;
    int32_t steps = 0;
    int64_t repeat = 1;
  };
  uint32_t seed = 0;
  int32_t width = 1024, height = 768;
  std::vector<Tick> ticks;
};

// Limits a file must keep to be read: a recording is input, and input is not trusted.
constexpr int32_t kMaxRecordedStepsPerTick = 1000;
constexpr int64_t kMaxRecordedTicks = 100'000'000;

std::string recording_text(const Recording& r);
bool save_recording(const std::string& nativePath, const Recording& r);
// False with `error` on a malformed file (unknown line, bad number, counts past the
// limits); nothing is kept then.
bool parse_recording(const std::string& text, Recording& out, std::string* error);
bool load_recording(const std::string& nativePath, Recording& out, std::string* error);

// Whether an event is input the game reads (and so recorded).
bool is_recorded_event(const platform::WindowEvent& e);
// Puts an event on the window system's queue, as the device would deliver it.
bool inject_event(const platform::WindowEvent& e);

// Collects the input of a live run tick by tick (a listener of the window).
class RunRecorder final : public platform::IWindowListener {
public:
  explicit RunRecorder(Recording& out) : m_Out(out) {}
  void OnWindowEvent(const platform::WindowEvent& e) override {
    if (is_recorded_event(e)) m_Pending.push_back(e);
  }
  // The tick that just ran took the events since the last one and ran `steps` steps.
  void EndTick(int32_t steps) {
    if (m_Pending.empty() && !m_Out.ticks.empty() && m_Out.ticks.back().steps == steps) {
      ++m_Out.ticks.back().repeat;
      return;
    }
    m_Out.ticks.push_back(Recording::Tick{std::move(m_Pending), steps, 1});
    m_Pending.clear();
  }

private:
  Recording& m_Out;
  std::vector<platform::WindowEvent> m_Pending;
};

// Walks a recording tick by tick.
class ReplayCursor {
public:
  explicit ReplayCursor(const Recording& r) : m_R(r) {}
  // The next tick's events (null when none) and steps; false at the end.
  bool Next(const std::vector<platform::WindowEvent>*& events, int32_t& steps) {
    while (m_I < m_R.ticks.size() && m_K >= m_R.ticks[m_I].repeat) {
      ++m_I;
      m_K = 0;
    }
    if (m_I >= m_R.ticks.size()) return false;
    const Recording::Tick& t = m_R.ticks[m_I];
    events = m_K == 0 ? &t.events : nullptr;
    steps = t.steps;
    ++m_K;
    return true;
  }

private:
  const Recording& m_R;
  size_t m_I = 0;
  int64_t m_K = 0;
};
