// The local score file is whatever sits beside the program: any bytes must either be
// refused or read into a table that writes back to bytes reading the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/scores/local_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto t = decode_scoretable(std::span<const uint8_t>(data, size));
  if (!t) return 0;
  const auto bytes = encode_scoretable(*t);
  const auto again = decode_scoretable(bytes);
  if (!again || encode_scoretable(*again) != bytes) std::abort();
  return 0;
}
