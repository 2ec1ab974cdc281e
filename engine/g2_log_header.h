#pragma once
#include <string>

namespace platform {
struct SystemFacts;
struct GLInfo;
}  // namespace platform

// The engine version word: major in the high byte, minor in the low byte.
constexpr unsigned kG2EngineVersion = 0x0101;

// The header lines of "G2Log.txt", one per line. `gl` is null when no context exists.
// Values that are unknown leave the bare label.
std::string G2LogHeader(const platform::SystemFacts& facts, const platform::GLInfo* gl);
