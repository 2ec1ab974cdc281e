#include "tools/content/fallback_level.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/content_tree.h"

namespace content {

namespace {

// Drawn top row first; the bottom row lies at y = 4, the floors on the even rows. Middle
// layer: '#' wall, 'S' start, 'H' rope, 'i' treasure, 'h' heart, 'a' ammunition, 'm' a
// mummy, 's' spikes; front layer: 'E' the exit door; back layer: a torch at every 'T'.
// The way out: right to the rope, up to the upper hall, right to the door.
constexpr const char* kRows[] = {
    "##############################",
    "#T  i  T  a   T H i  T    E T#",
    "################H#############",
    "#S  T i  h  T   H  m  T i s  T#",
    "##############################",
};
constexpr int kBottom = 4;
constexpr int kSize = 100;

uint8_t MiddleCode(char c) {
  switch (c) {
    case '#': return 200;
    case 'S': return 255;
    case 'H': return 1;
    case 'i': return 151;
    case 'h': return 155;
    case 'a': return 153;
    case 'm': return 50;
    case 's': return 186;
    default: return 0;
  }
}

}  // namespace

void WriteFallbackLevel(ContentTree& tree) {
  const std::string base = "Level\\tomb01-1";
  if (tree.Has(base + ".lev")) return;
  // Column by column: cell (x, y) is byte x * 100 + y, y upward.
  std::vector<uint8_t> front(kSize * kSize), middle(kSize * kSize), back(kSize * kSize);
  constexpr int rows = int(std::size(kRows));
  for (int r = 0; r < rows; ++r) {
    const int y = kBottom + (rows - 1 - r);
    const std::string row = kRows[r];
    for (int x = 0; x < int(row.size()); ++x) {
      const size_t i = size_t(x * kSize + y);
      const char c = row[size_t(x)];
      middle[i] = MiddleCode(c);
      // The walls have a facade in front and the whole room a back wall.
      if (c == '#') front[i] = 200;
      back[i] = c == 'T' ? 212 : 200;
      if (c == 'E') front[i] = 221;
    }
  }
  // No transport doors: twenty free records of four integers.
  tree.WriteBytes(base + ".doo", std::vector<uint8_t>(20 * 16, 0));
  tree.WriteBytes(base + ".lev", middle);
  tree.WriteBytes(base + ".le1", front);
  tree.WriteBytes(base + ".le3", back);
  tree.WriteText(base + ".cfg", "Environment:=1\r\nNextLevel:=\r\n");
}

}  // namespace content
