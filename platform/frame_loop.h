#pragma once
#include <functional>

#include "platform/window.h"

namespace platform {

// The game's single-threaded loop: pump the window's events, run one engine tick, pace.
// Ends when the window reports a quit request or `keepRunning` says no.
void RunFrameLoop(IWindow& window, const std::function<void()>& tick,
                  const std::function<bool()>& keepRunning = {});

}  // namespace platform
