#pragma once
#include <array>

#include "game/core/grid_layer.h"

// How far each cell of the crumbling crematory floor has broken: 0 whole, 1 and more gone.
// Same cell layout and the same bounds rule as GridLayer: outside 0..99 reads 0 and is
// never written, since the cells come from positions and random picks.
class CrackLayer {
public:
  float at(int x, int z) const { return GridLayer::Inside(x, z) ? m_Cells[size_t(x * GridLayer::kSize + z)] : 0.0f; }
  void set(int x, int z, float v) {
    if (GridLayer::Inside(x, z)) m_Cells[size_t(x * GridLayer::kSize + z)] = v;
  }
  void add(int x, int z, float dv) { set(x, z, at(x, z) + dv); }
  void clear() { m_Cells.fill(0.0f); }

private:
  std::array<float, GridLayer::kCells> m_Cells{};
};
