#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

namespace autoplay {

struct DriverOptions {
  std::string dataDir;      // the game folder
  uint32_t seed = 1;
  int width = 1024, height = 768;
  std::string tracePath;    // a JSON line after every step
  std::string recordPath;   // the run's seed and per-step input
  std::string replayPath;   // input from such a file instead of the script's
  int drawEvery = 1;        // a frame only every Nth tick (and for every shot)
  bool realtime = false;    // ticks paced to the wall clock (for recordings of what is heard)
  bool cutscenes = false;   // play the cutscenes (off by default: start-up goes straight to the menu)
  // Frames per second of the fake clock (0: one tick per update step). At any other rate
  // a tick runs as many 0.02 s steps as the time says are due (none, one or more) and
  // then draws, as the game does at that frame rate.
  int fps = 0;
  bool smooth = true;       // drawing blends the last two update states (off: the latest)
};

// Runs the real game from a script on a fake clock (one 0.02 s update step, then one
// frame, per tick; with drawEvery N the frame only every Nth tick, the frames between
// skipped whole, so the drawn one plays animations on by N steps). Prints the final JSON
// line to `out`; returns 0 when every expect held, 1 naming the first failing line on
// `err`, 2 for a bad script or set-up.
int run_autoplay(const DriverOptions& options, const std::string& script, std::ostream& out, std::ostream& err);

}  // namespace autoplay
