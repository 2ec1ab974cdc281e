#pragma once
#include <cstdint>

// The game's one random generator (xorshift64*: small, fast and the same sequence on every
// machine for a given seed, which the scenario tests rely on).
class GameRandom {
public:
  explicit GameRandom(uint64_t seed = 0x9E3779B97F4A7C15ull) { Randomize(seed); }

  void Randomize(uint64_t seed) { m_State = seed ? seed : 0x9E3779B97F4A7C15ull; }

  // 0 .. n-1; 0 when n <= 0 rather than failing, so a bad count from a file cannot crash.
  int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    return int32_t((uint64_t(Next() >> 32) * uint64_t(n)) >> 32);
  }
  // 0 <= x < 1.
  double RandomFloat() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
  uint64_t Next() {
    m_State ^= m_State >> 12;
    m_State ^= m_State << 25;
    m_State ^= m_State >> 27;
    return m_State * 0x2545F4914F6CDD1Dull;
  }
  uint64_t m_State;
};
