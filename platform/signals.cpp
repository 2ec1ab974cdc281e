#include <csignal>

#include "platform/window.h"

namespace platform {
namespace {

// The one process-wide flag a signal handler may touch; everything else reads it through
// QuitSignalled on the main thread.
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }

}  // namespace

void InstallQuitSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignalled() { return g_quitSignal != 0; }

}  // namespace platform
