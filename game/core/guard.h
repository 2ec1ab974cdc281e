#pragma once
#include <exception>
#include <string_view>
#include <utility>

#include "game/core/error_log.h"

// Every game routine runs its body (or a risky step of it) through guard: a failure writes
// the routine's fixed message to the error log and the game carries on, because anything
// escaping into the engine's tick stops the engine for good.
//
//   guard(log, "Error init level", [&] { ... });
//
// Returns true when the body finished, false when it failed.
template <class Fn>
bool guard(ErrorLog& log, std::string_view message, Fn&& body) noexcept {
  try {
    std::forward<Fn>(body)();
    return true;
  } catch (...) {
    log.write_errorlog(message);
    return false;
  }
}

// The same for the shared routines (settings, language, loaders, sound, online scores),
// which write through their own entry point.
template <class Fn>
bool guard_shared(ErrorLog& log, std::string_view message, Fn&& body) noexcept {
  try {
    std::forward<Fn>(body)();
    return true;
  } catch (...) {
    log.write_errorlog_shared(message);
    return false;
  }
}
