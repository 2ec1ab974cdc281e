#pragma once
#include <array>
#include <cstdint>

#include "engine/g2_math.h"
#include "game/core/particle_spawn.h"

struct Game;

// One glow quad queued for the current frame: centre, width and height, colour and the
// particle sprite it shows.
struct Billboard {
  float x = 0, y = 0, z = 0;
  float width = 0, height = 0;
  TG2Color color;
  ParticleSprite sprite = ParticleSprite::Blend;
};

// The billboards queued in the current frame. Rules and entities queue them while they
// draw; the billboard pass draws the queued ones and the frame clock empties the queue
// (the count lives with the clock values as `nbillboardcount`).
struct BillboardState {
  static constexpr int32_t kMax = 100;
  std::array<Billboard, kMax> entries{};
};

// Queues a billboard: it takes entry `nbillboardcount`, which then counts up while below
// 99; once 99 are queued, every further one of the frame replaces the last entry.
void add_billboard(Game& game, float x, float y, float z, float width, float height, TG2Color color,
                   ParticleSprite sprite = ParticleSprite::Blend);
