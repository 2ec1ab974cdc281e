#pragma once
#include <array>
#include <cstdint>

// One 100 x 100 byte layer, stored column by column: cell (x, y) is byte x * 100 + y, the
// order of the level files. Every cell access of the game goes through at()/set(), which
// treat anything outside 0..99 as empty and never write there: positions come from
// movement, file values and level numbers, and none of those may reach past the layer.
class GridLayer {
public:
  static constexpr int kSize = 100;
  static constexpr int kCells = kSize * kSize;

  static constexpr bool Inside(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

  uint8_t at(int x, int y) const { return Inside(x, y) ? m_Cells[size_t(x * kSize + y)] : 0; }
  void set(int x, int y, uint8_t code) {
    if (Inside(x, y)) m_Cells[size_t(x * kSize + y)] = code;
  }

  void clear() { m_Cells.fill(0); }

  // The raw bytes in file order, for the level files only.
  const std::array<uint8_t, kCells>& bytes() const { return m_Cells; }
  std::array<uint8_t, kCells>& bytes() { return m_Cells; }

  bool operator==(const GridLayer&) const = default;

private:
  std::array<uint8_t, kCells> m_Cells{};
};
