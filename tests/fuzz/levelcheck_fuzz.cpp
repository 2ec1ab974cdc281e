// Levels come from other players: whatever grid the checker is handed, it must finish,
// stay on the grid and say why a level fails.
//
// Input: one byte for the place (mod 6), then records of six bytes. Kind 0-2 (mod 4) sets a
// cell of the front, middle or back layer: x, y, code (coordinates past 99 are tried too,
// and ignored as the grid ignores them). Kind 3 sets door record (byte 1 mod 20) to door
// (b2 - 28, b3 - 28), target (b4 - 28, b5 - 28), so records may point off the grid.
#include <cstdint>
#include <cstdlib>

#include "tools/levelcheck/level_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  LevelState lv;
  const int place = data[0] % 6;
  for (size_t i = 1; i + 6 <= size; i += 6) {
    const uint8_t* r = data + i;
    switch (r[0] % 4) {
      case 0: lv.levelvorne.set(r[1], r[2], r[3]); break;
      case 1: lv.levelmitte.set(r[1], r[2], r[3]); break;
      case 2: lv.levelhinten.set(r[1], r[2], r[3]); break;
      default: lv.doortable[r[1] % 20] = {r[2] - 28, r[3] - 28, r[4] - 28, r[5] - 28}; break;
    }
  }
  levelcheck::Report rep = levelcheck::CheckLevel(lv, place);
  if (rep.reachedCells != int(rep.reached.size()) || rep.reachedCells > GridLayer::kCells) std::abort();
  for (const auto& [x, y] : rep.reached)
    if (!GridLayer::Inside(x, y)) std::abort();
  if (rep.ok() != rep.Text().empty()) std::abort();
  return 0;
}
