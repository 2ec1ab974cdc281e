/*
 * Turns a Recording into text and back, and feeds single recorded events to the window system.
 * Writing and reading mirror each other: event lines come first and the "t" line after them closes
 * the tick they belong to. The parser gathers events until that line arrives, checks every number
 * against a range, and hands over a result only when the whole text was good. An event kind added
 * here has to be added to the filter, the writer, the parser and the injector alike, or it is lost
 * on the way.
 */
#include "game/flow/input_record.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/event_injection.h"
#include "platform/file_system.h"
#include "platform/window.h"

using platform::EventType;
using platform::WindowEvent;

namespace {

// Takes one word and accepts it only when the whole of it is a decimal integer within lo..hi.
// "12x" fails because from_chars stops before the end, and "+5" fails because from_chars takes no
// plus sign. On false, v may already hold a number that was out of range.
bool Num(std::istringstream& in, int64_t lo, int64_t hi, int64_t& v) {
  std::string w;
  if (!(in >> w)) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && p == w.data() + w.size() && v >= lo && v <= hi;
}

template <class T>
bool Get(std::istringstream& in, int64_t lo, int64_t hi, T& out) {
  // The range is checked in 64 bits before the cast, so nothing is cut off as long as lo and hi
  // fit T. On failure `out` keeps its old value.
  int64_t v = 0;
  if (!Num(in, lo, hi, v)) return false;
  out = T(v);
  return true;
}

// Positions and movements may lie up to 1048576 either side of zero, which leaves room for
// negative values outside the window.
constexpr int64_t kCoord = 1 << 20;

}  // namespace

bool is_recorded_event(const WindowEvent& e) {
  switch (e.type) {
    case EventType::KeyDown: case EventType::KeyUp: case EventType::TextInput: case EventType::MouseDown:
    case EventType::MouseUp: case EventType::MouseMove: case EventType::MouseWheel:
      // Repeats of a held key are left out; only events without the repeat mark are recorded.
      return !e.repeat;
    default:
      return false;
  }
}

std::string recording_text(const Recording& r) {
  std::ostringstream o;
  o << "pelmora-record 1\nseed " << r.seed << "\nsize " << r.width << ' ' << r.height << '\n';
  for (size_t i = 0; i < r.ticks.size();) {
    const Recording::Tick& t = r.ticks[i];
    int64_t repeat = t.repeat;
    for (const WindowEvent& e : t.events) {
      switch (e.type) {
        case EventType::KeyDown: case EventType::KeyUp:
          o << "e key " << e.scancode << ' ' << e.keycode << ' ' << (e.type == EventType::KeyDown) << '\n';
          break;
        // Goes through uint8_t so that a char above 127 is written as 128 to 255 and not as a
        // negative number, which the parser's range of 1 to 255 would refuse.
        case EventType::TextInput: o << "e text " << int(uint8_t(e.text)) << '\n'; break;
        case EventType::MouseDown: case EventType::MouseUp:
          o << "e button " << e.button << ' ' << (e.type == EventType::MouseDown) << ' ' << e.x << ' ' << e.y << '\n';
          break;
        case EventType::MouseMove: o << "e move " << e.x << ' ' << e.y << ' ' << e.dx << ' ' << e.dy << '\n'; break;
        case EventType::MouseWheel: o << "e wheel " << e.wheel << '\n'; break;
        default: break;
      }
    }
    // Runs of ticks without input and with the same step count share one line.
    size_t j = i + 1;
    while (j < r.ticks.size() && r.ticks[j].events.empty() && r.ticks[j].steps == t.steps) repeat += r.ticks[j++].repeat;
    // Only entries without events can join the run, since events belong before the first tick of
    // their entry; entry i itself may have some. An entry with a key press, 2 steps and repeat 1,
    // followed by an empty one with 2 steps and repeat 3, gives the key line and then "t 2 4".
    o << "t " << t.steps << ' ' << repeat << '\n';
    i = j;
  }
  return o.str();
}

bool save_recording(const std::string& nativePath, const Recording& r) {
  const std::string text = recording_text(r);
  return platform::WriteFileAtomicNative(nativePath, text.data(), text.size());
}

bool parse_recording(const std::string& text, Recording& out, std::string* error) {
  // Everything is built in this local copy and moved to `out` at the very end, so a failure leaves
  // the caller's recording untouched.
  Recording r;
  std::istringstream lines(text);
  std::string line;
  // Events read since the last "t" line, waiting for the tick they came before.
  std::vector<WindowEvent> pending;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  bool header = false;
  int64_t total = 0;
  while (std::getline(lines, line)) {
    // Blank lines are counted too, so the number in an error message matches what a text editor
    // shows.
    ++lineNo;
    // getline leaves the carriage return of a Windows line ending in place; without this the last
    // word would not parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream in(line);
    std::string word;
    in >> word;
    // The first line that is not blank has to be the header; nothing else is looked at before it.
    if (!header) {
      if (word != "pelmora-record" || !(in >> word) || word != "1") return fail("not a recording");
      header = true;
      continue;
    }
    if (word == "seed") {
      if (!Get(in, 0, 0xFFFFFFFFll, r.seed)) return fail("bad seed");
    } else if (word == "size") {
      if (!Get(in, 1, 16384, r.width) || !Get(in, 1, 16384, r.height)) return fail("bad size");
    } else if (word == "e") {
      WindowEvent e;
      std::string kind;
      in >> kind;
      bool ok = true;
      int down = 0;
      if (kind == "key") {
        ok = Get(in, 0, 511, e.scancode) && Get(in, -(1ll << 31), (1ll << 31) - 1, e.keycode) && Get(in, 0, 1, down);
        e.type = down ? EventType::KeyDown : EventType::KeyUp;
      } else if (kind == "text") {
        int c = 0;
        ok = Get(in, 1, 255, c);
        e.type = EventType::TextInput;
        e.text = char(c);
      } else if (kind == "button") {
        ok = Get(in, 0, 3, e.button) && Get(in, 0, 1, down) && Get(in, -kCoord, kCoord, e.x) && Get(in, -kCoord, kCoord, e.y);
        e.type = down ? EventType::MouseDown : EventType::MouseUp;
      } else if (kind == "move") {
        ok = Get(in, -kCoord, kCoord, e.x) && Get(in, -kCoord, kCoord, e.y) && Get(in, -kCoord, kCoord, e.dx) &&
             Get(in, -kCoord, kCoord, e.dy);
        e.type = EventType::MouseMove;
      } else if (kind == "wheel") {
        ok = Get(in, -1000, 1000, e.wheel);
        e.type = EventType::MouseWheel;
      } else {
        return fail("unknown event");
      }
      if (!ok) return fail("bad event");
      // Keeps a file with endless event lines and no "t" line from filling the memory.
      if (pending.size() >= 10000) return fail("too many events in one tick");
      pending.push_back(e);
    } else if (word == "t") {
      int32_t steps = 0;
      int64_t repeat = 0;
      // The repeat has to be at least 1: ReplayCursor steps over an entry with zero ticks, and its
      // events would never be played.
      if (!Get(in, 0, kMaxRecordedStepsPerTick, steps) || !Num(in, 1, kMaxRecordedTicks, repeat))
        return fail("bad tick");
      // Checked after each addition, so the sum never gets past twice the limit of 100 million and
      // cannot overflow.
      total += repeat;
      if (total > kMaxRecordedTicks) return fail("too many ticks");
      // Joins neighbours in the same way as RunRecorder: "t 1 5" followed by "t 1 3" becomes one
      // entry with repeat 8. Pending events force a new entry, because they must come before its
      // first tick.
      if (pending.empty() && !r.ticks.empty() && r.ticks.back().steps == steps) {
        r.ticks.back().repeat += repeat;
      } else {
        r.ticks.push_back(Recording::Tick{std::move(pending), steps, repeat});
      }
      // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
      // tick's events go in.
      pending.clear();
    } else {
      return fail("unknown line");
    }
    // A line with more words than its kind takes, such as "seed 5 6", is refused as a whole.
    std::string extra;
    if (in >> extra) return fail("trailing words");
  }
  if (!header) return fail("empty");
  out = std::move(r);
  return true;
}

bool load_recording(const std::string& nativePath, Recording& out, std::string* error) {
  // Opened as binary so the bytes arrive unchanged; parse_recording deals with carriage returns
  // itself.
  std::ifstream f(nativePath, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read " + nativePath;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse_recording(ss.str(), out, error);
}

// The counterpart of is_recorded_event: types that are not recorded give false, the others
// whatever the platform call reports.
bool inject_event(const WindowEvent& e) {
  switch (e.type) {
    case EventType::KeyDown: return platform::PushKeyEvent(e.scancode, e.keycode, true);
    case EventType::KeyUp: return platform::PushKeyEvent(e.scancode, e.keycode, false);
    case EventType::TextInput: return platform::PushTextInput(std::string(1, e.text));
    case EventType::MouseDown: return platform::PushMouseButton(e.button, true, e.x, e.y);
    case EventType::MouseUp: return platform::PushMouseButton(e.button, false, e.x, e.y);
    case EventType::MouseMove: return platform::PushMouseMotion(e.x, e.y, e.dx, e.dy);
    case EventType::MouseWheel: return platform::PushMouseWheel(e.wheel);
    default: return false;
  }
}
