#pragma once
#include <array>
#include <cstdint>

#include "engine/g2_math.h"

struct Game;
class TG2Texture2DBase;

// One queued billboard: an additive, camera-facing quad.
struct Billboard {
  float x = 0, y = 0, z = 0;
  float width = 0, height = 0;
  TG2Color color;
  TG2Texture2DBase* texture = nullptr;  // owned by its manager
};

// The billboards queued in the current frame. Entities queue them while they draw; the
// billboard pass draws them. Their count is the frame clock's `nbillboardcount`, which
// the frame loop resets before every frame.
struct BillboardState {
  static constexpr int kEntries = 100;
  std::array<Billboard, kEntries> billboards{};
};

// Queues a billboard: it takes entry `nbillboardcount`, which then counts up while below
// 99; once 99 are queued, every further one of the frame replaces the last entry.
void add_billboard(Game& game, float x, float y, float z, float width, float height, TG2Color color,
                   TG2Texture2DBase* texture);
