#include "platform/clock.h"

#include <SDL.h>

namespace platform {

// SDL's counter needs no SDL_Init, so the engine can read it before the window exists.
uint64_t SystemClock::Counter() const { return SDL_GetPerformanceCounter(); }

uint64_t SystemClock::Frequency() const {
  uint64_t f = SDL_GetPerformanceFrequency();
  return f ? f : 1;
}

}  // namespace platform
