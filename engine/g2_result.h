#pragma once
#include <cstdint>

// The engine's one-byte result code. Engine operations report through it and never throw.
enum TG2Result : uint8_t {
  grOk = 0,
  grFail = 1,
  grConditionalOk = 2,
  grNotInitialized = 3,
  grInvalidCall = 4,
  grRedundantCall = 5,
};

inline bool G2ResOk(TG2Result r) { return r == grOk || r == grConditionalOk; }
inline bool G2ResFail(TG2Result r) { return !G2ResOk(r); }
