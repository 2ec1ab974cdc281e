/*
 * Runs ticks until told to stop, checking for quit before and after each one so a quitting tick
 * skips pacing.
 */
#include "platform/frame_loop.h"

namespace platform {

void RunFrameLoop(IWindow& window, const std::function<void()>& tick, const std::function<bool()>& keepRunning) {
  for (;;) {
    window.Pump();
    if (window.QuitRequested()) break;
    if (keepRunning && !keepRunning()) break;
    tick();
    if (window.QuitRequested()) break;
    window.PaceFrame();
  }
}

}  // namespace platform
