/*
 * Draws one frame of the level around a position and works out how many cells that view spans.
 * set_viewrange must have filled game.view beforehand, because the window of cells is cut from it.
 * render_level composes the wall pictures, draws the panels outside the grid, then sends the cells
 * down one of two paths: merged chunks with animated tiles drawn singly, or tile by tile. Both
 * paths share the same piece functions, so a cell's look is changed there.
 */
#include "game/render/level_render.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh_renderer.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/grid_queries.h"
#include "game/render/level_batches.h"
#include "game/render/level_effects.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render_cache.h"
#include "game/render/scene_lights.h"

namespace {

// Light sources gathered around the view; each chunk takes those that reach it.
constexpr int kViewLights = 96;

bool multiple_of_4(int v) { return v % 4 == 0; }

// Panel 0 on every fourth cell where the window leaves the grid.
void panels_beyond_grid(Game& game, LevelRenderCache& cache, int cx, int cy) {
  const ViewRange& v = game.view;
  std::vector<LevelPiece> pieces;
  auto panel = [&](int c, int r) {
    if (!multiple_of_4(c) || !multiple_of_4(r)) return;
    guard(game.errorlog, "Exception Background Corners", [&] {
      pieces.clear();
      panel_pieces(game, cache, c, r, pieces);
      for (const LevelPiece& p : pieces) draw_piece(game, cache, p);
    });
  };
  const int top = std::min(cy + v.nviewup, 99), bottom = std::max(cy - v.nviewdown, 0);
  const int right = std::min(cx + v.nviewright, 99), left = std::max(cx - v.nviewleft, 0);
  // This strip reaches four rows past top and bottom to take in the corners. With cx 5 and
  // nviewleft 14 it runs from -9 to -1 and draws columns -8 and -4.
  for (int c = cx - v.nviewleft; c < 0; ++c)
    for (int r = top + 4; r >= bottom - 4; --r) panel(c, r);
  for (int c = 100; c <= cx + v.nviewleft; ++c)
    for (int r = top; r >= bottom; --r) panel(c, r);
  for (int r = cy - v.nviewdown; r < 0; ++r)
    for (int c = right; c >= left; --c) panel(c, r);
  for (int r = 100; r <= cy + v.nviewup; ++r)
    for (int c = right; c >= left; --c) panel(c, r);
}

// One instance per tile, each lit by the sources nearest to its cell.
void render_cells_per_tile(Game& game, LevelRenderCache& cache, int cx, int cy) {
  const ViewRange& v = game.view;
  std::vector<LevelPiece> pieces;
  for (int c = std::min(cx + v.nviewright, 99); c >= std::max(cx - v.nviewleft, -4); --c)
    for (int r = std::min(cy + v.nviewup, 99); r >= std::max(cy - v.nviewdown, -4); --r) {
      // Set before the cell's panel, tiles and filler, because draw_piece uses whatever lights are
      // in force.
      set_lights(game, float(c), float(r));
      if (multiple_of_4(c) && multiple_of_4(r)) {
        pieces.clear();
        panel_pieces(game, cache, c, r, pieces);
        for (const LevelPiece& p : pieces) draw_piece(game, cache, p);
      }
      for (int L = 2; L >= 0; --L) {
        const int32_t code = shown_code(game, L, c, r);
        // The window test is one-sided as it always was: the leftmost column of the
        // window keeps its tiles hidden (it lies off screen at the game's camera distances).
        if (code <= 0 || !GridLayer::Inside(c, r) || cx - c >= v.nviewright || cy - r >= v.nviewleft) continue;
        pieces.clear();
        if (!tile_pieces(game, cache, code, c, r, L, pieces))
          game.write_errorlog("Error in Level rendering mesh " + std::to_string(code));
        for (const LevelPiece& p : pieces) draw_piece(game, cache, p);
        cell_effects(game, code, c, r, L);
      }
      pieces.clear();
      filler_pieces(game, cache, c, r, pieces);
      for (const LevelPiece& p : pieces) draw_piece(game, cache, p);
    }
}

// The static geometry in batches under one light list; animated tiles per instance.
void render_cells_batched(Game& game, LevelRenderCache& cache, int cx, int cy) {
  const ViewRange& v = game.view;
  // Sources a little past the window still reach into it.
  const std::vector<ViewLight> lights =
      gather_view_lights(game, cx - v.nviewleft - 3, cx + v.nviewright + 3, cy - v.nviewdown - 3,
                         cy + v.nviewup + 3, float(cx), float(cy), kViewLights);
  // Comes before the batches because, with the "Shader" setting off, they are lit by the device
  // lights as they stand at that moment.
  set_playerlamp(game);
  draw_level_batches(game, cache, lights, cx, cy, v.nviewleft, v.nviewright, v.nviewup, v.nviewdown);
  std::vector<LevelPiece> pieces;
  auto inside = [&](int c, int r) {
    return c >= cx - v.nviewleft && c <= cx + v.nviewright && r >= cy - v.nviewdown && r <= cy + v.nviewup;
  };
  // Must follow draw_level_batches, which builds the chunks and fills their two lists. Chunks can
  // reach past the window, hence the inside test on each cell.
  for_each_view_chunk(cache, cx, cy, v.nviewleft, v.nviewright, v.nviewup, v.nviewdown,
                      [&](LevelRenderCache::Chunk& ch) {
                        for (const auto& d : ch.dynamic) {
                          if (!inside(d.c, d.r)) continue;
                          set_lights(game, float(d.c), float(d.r));
                          pieces.clear();
                          // Pieces are made afresh because their frames change with time. The
                          // result is ignored here: build_chunk already wrote the error when it
                          // built the chunk.
                          tile_pieces(game, cache, d.code, d.c, d.r, d.L, pieces);
                          for (const LevelPiece& p : pieces) draw_piece(game, cache, p);
                        }
                        for (const auto& e : ch.effects)
                          if (inside(e.c, e.r)) cell_effects(game, e.code, e.c, e.r, e.L);
                      });
}

}  // namespace

// Moves by at most one light per call. From 35 to 50 fps nothing changes, which keeps the count
// from swinging to and fro; at 30 fps a count of 7 drops to 6, and a count of 3 is not lowered.
void adapt_lightcount(Game& game) {
  int32_t& n = game.flow.nlightcount;
  const int32_t fps = engine_fps(game);
  if (n < game.settings.Lights && fps > 50)
    ++n;
  else if (n > 3 && fps < 35)
    --n;
}

ViewRange view_extents(int width, int height, bool wholelevel, int32_t nlevelmaxx, int32_t nlevelmaxy) {
  ViewRange v;
  if (wholelevel) {
    v.nviewleft = v.nviewright = std::max<int32_t>(nlevelmaxx, 21);
    v.nviewup = v.nviewdown = std::max<int32_t>(nlevelmaxy, 21);
    return v;
  }
  // Width per 100 of height: 1024 x 768 gives 133 and so 11 cells to a side. A height of 0 gives 0
  // and ends in the last case, which has the largest window of the four.
  const int a = height > 0 ? cell_of(double(width) * 100.0 / double(height)) : 0;
  v.nviewup = 7;
  v.nviewdown = 7;
  if (a == 133)
    v.nviewleft = 11;
  else if (a == 178)
    v.nviewleft = 14;
  else if (a == 160)
    v.nviewleft = 13;
  else {
    v.nviewleft = 14;
    v.nviewdown = 8;
  }
  v.nviewright = v.nviewleft;
  return v;
}

// Call this again when the scale or the level's extent changes, since render_level reads the
// stored window. An nscalex of 1.25 means 1280 pixels.
void set_viewrange(Game& game, bool wholelevel) {
  const int w = int(std::lround(game.flow.nscalex * 1024.0f));
  const int h = int(std::lround(game.flow.nscaley * 768.0f));
  game.view = view_extents(w, h, wholelevel, game.level.nlevelmaxx, game.level.nlevelmaxy);
}

void render_level(Game& game, float x, float y) {
  TG2MeshRenderer* renderer = game.res.meshrenderer;
  if (!renderer || !renderer->Graphics().Device()) return;
  LevelRenderCache& cache = level_cache(game);
  platform::GpuDevice& device = *renderer->Graphics().Device();
  const uint64_t before = device.Stats().drawCalls;
  const int cx = cell_of(x), cy = cell_of(y);
  // Comes before any panel is drawn or merged: panel_pieces takes its pictures for values 8 to 15
  // from the composites.
  prepare_composites(game, cache);
  panels_beyond_grid(game, cache, cx, cy);
  adapt_lightcount(game);
  guard(game.errorlog, "Error rendering Level", [&] {
    if (cache.batched)
      render_cells_batched(game, cache, cx, cy);
    else
      render_cells_per_tile(game, cache, cx, cy);
  });
  // The device's counter keeps running, so the difference is this frame's share, composites
  // included; it replaces what draw_piece added up.
  cache.drawcalls = int(device.Stats().drawCalls - before);
}

// Takes effect at the next render_level. Chunks built earlier stay in the cache, and their
// signatures are checked again when batching resumes.
void set_level_batching(Game& game, bool on) { level_cache(game).batched = on; }

int level_drawcalls(Game& game) { return level_cache(game).drawcalls; }
