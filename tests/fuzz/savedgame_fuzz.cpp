// A saved game is whatever file sits beside the program under a player's name: any bytes
// either are no record (too short) or read into one that writes back to the same first
// 48 bytes, and loading it into a progress record keeps the rank inside its table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "game/core/progress.h"
#include "game/scores/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto g = decode_savedgame(std::span<const uint8_t>(data, size));
  if (!g) {
    if (size >= kSavedGameBytes) std::abort();
    return 0;
  }
  const auto bytes = encode_savedgame(*g);
  if (std::memcmp(bytes.data(), data, kSavedGameBytes) != 0) std::abort();
  PlayerProgress p;
  apply_savedgame(*g, p);
  if (p.nrank < 0 || p.nrank > 10 || p.nlevel < 1 || p.nlevel > 40 || p.nhearts != p.nmaxhearts) std::abort();
  return 0;
}
