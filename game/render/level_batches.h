#pragma once
#include <functional>
#include <vector>

#include "game/render/level_render_cache.h"
#include "game/render/scene_lights.h"

struct Game;

// Draws the batches of the chunks that meet the cell window around (cx, cy), building a
// chunk first when it is new or one of its cells changed; chunks outside the view frustum
// are skipped. Each chunk is lit by those of `lights` that reach it (with the "Shader"
// setting off, by the device lights as they stand). Returns draw calls.
int draw_level_batches(Game& game, LevelRenderCache& cache, const std::vector<ViewLight>& lights, int cx, int cy,
                       int left, int right, int up, int down);

// Gives back the buffers of the built chunks more than two chunks outside the chunk
// window i0..i1 x j0..j1; such a chunk is built anew when it comes into view again.
void release_far_chunks(LevelRenderCache& cache, int i0, int i1, int j0, int j1);

// Calls `fn` for every chunk meeting the cell window (built ones carry their cell lists).
void for_each_view_chunk(LevelRenderCache& cache, int cx, int cy, int left, int right, int up, int down,
                         const std::function<void(LevelRenderCache::Chunk&)>& fn);
