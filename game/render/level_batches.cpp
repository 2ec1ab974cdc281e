#include <algorithm>
#include <cmath>
#include <string>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_texture_2d_rt.h"
#include "engine/g2_texture_mgr.h"
#include "game/render/billboards.h"
#include "game/core/game.h"
#include "game/render/level_batches.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render_cache.h"

namespace {

constexpr int kC = LevelRenderCache::kChunkCells;
constexpr int kFirst = LevelRenderCache::kFirstCell;
constexpr int kLast = 99;
// Point lights per chunk, as many as one cell gets on the per-tile path: the lights the
// chunk is nearest to; each one costs every pixel of the chunk a loop turn.
constexpr int kChunkLights = 7;

// Everything a chunk's geometry depends on, hashed: its cells on all layers, the level's
// extent (the filler), and the settings that change what a cell shows.
uint64_t chunk_signature(const Game& game, int x0, int y0) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  const LevelState& lv = game.level;
  for (int c = x0; c < x0 + kC; ++c)
    for (int r = y0; r < y0 + kC; ++r) {
      if (!GridLayer::Inside(c, r)) continue;
      mix(lv.levelvorne.at(c, r));
      mix(lv.levelmitte.at(c, r));
      mix(lv.levelhinten.at(c, r));
      mix(lv.levelwand.at(c, r));
    }
  mix(uint64_t(lv.nlevelmaxx));
  mix(uint64_t(lv.nlevelmaxy));
  mix(uint64_t(game.settings.OneLayer || game.flow.nstate == StateMap));
  mix(uint64_t(game.settings.Cam == 3));
  mix(uint64_t(game.progress.nwelt));
  for (const ObjFlags& f : game.settings.nobjflags) mix(uint64_t(f.Scale * 1000.0f));
  return h;
}

void build_chunk(Game& game, LevelRenderCache& cache, LevelRenderCache::Chunk& ch, int x0, int y0) {
  ch.batch.Clear();
  ch.dynamic.clear();
  ch.effects.clear();
  std::vector<LevelPiece> pieces;
  // Animated pieces and skinned meshes cannot be merged: their cells draw per instance.
  auto mergeable = [&](const LevelPiece& p) {
    if (p.frame >= 0) return false;
    const AssetSlot& s = cache.assets.slots[size_t(p.slot)];
    if (!s.mesh) return false;
    for (const auto& g : s.mesh->Gpu().Geoms())
      if (!g.Static && g.Array) return false;
    return true;
  };
  auto add = [&](const LevelPiece& p) {
    const AssetSlot& s = cache.assets.slots[size_t(p.slot)];
    s.apply(p.diffuse);
    // Front layer first, back-wall panels last (by the piece's depth); in each layer the
    // faces turned to the camera (which looks along +z) before the sides they hide.
    const TG2Vec3 toCamera{0, 0, -1};
    ch.batch.Add(*s.inst, p.world, int(std::lround(p.world.m[3][2] * 2.0f)) + 4, &toCamera);
  };
  for (int c = x0; c < x0 + kC && c <= kLast; ++c)
    for (int r = y0; r < y0 + kC && r <= kLast; ++r) {
      if (c % 4 == 0 && r % 4 == 0) {
        pieces.clear();
        panel_pieces(game, cache, c, r, pieces);
        for (const LevelPiece& p : pieces)
          if (mergeable(p)) add(p);
      }
      if (GridLayer::Inside(c, r))
        for (int L = 2; L >= 0; --L) {
          const int32_t code = shown_code(game, L, c, r);
          if (code <= 0) continue;
          const LevelRenderCache::CellRef ref{int16_t(c), int16_t(r), uint8_t(L), uint8_t(code)};
          if (has_cell_effects(code)) ch.effects.push_back(ref);
          pieces.clear();
          if (!tile_pieces(game, cache, code, c, r, L, pieces))
            game.write_errorlog("Error in Level rendering mesh " + std::to_string(code));
          bool merge = true;
          for (const LevelPiece& p : pieces) merge = merge && mergeable(p);
          if (!merge) {
            ch.dynamic.push_back(ref);
            continue;
          }
          for (const LevelPiece& p : pieces) add(p);
        }
      pieces.clear();
      filler_pieces(game, cache, c, r, pieces);
      for (const LevelPiece& p : pieces)
        if (mergeable(p)) add(p);
    }
  // The pieces' instances are shared: give them their own textures back.
  for (const AssetSlot& s : cache.assets.slots) s.apply();
  ch.batch.Upload(*game.res.meshrenderer->Graphics().Device());
  ch.built = true;
  ++cache.chunkbuilds;
}

}  // namespace

LevelRenderCache::~LevelRenderCache() {
  // The root object goes after the application and its device: release_leveldata freed
  // the buffers while the device was there, anything left is only forgotten.
  for (Chunk& ch : chunks) ch.batch.Forget();
  if (billboards) billboards->Forget();
}

void LevelRenderCache::ReleaseBatches() {
  for (Chunk& ch : chunks) {
    ch.batch.Release();
    ch.batch.Clear();
    ch.built = false;
    ch.dynamic.clear();
    ch.effects.clear();
  }
}

void LevelRenderCache::InvalidateBatches() {
  ReleaseBatches();
  composites.fill(nullptr);
}

LevelRenderCache& level_cache(Game& game) {
  if (!game.levelrender.cache) game.levelrender.cache = std::make_shared<LevelRenderCache>();
  return *static_cast<LevelRenderCache*>(game.levelrender.cache.get());
}

void release_leveldata(Game& game) {
  if (!game.levelrender.cache) return;
  LevelRenderCache& cache = level_cache(game);
  cache.ReleaseBatches();
  if (cache.render2d && game.res.meshrenderer) {
    if (TG2Core* core = game.res.meshrenderer->Graphics().Core()) core->ReleaseMod(cache.render2d);
  }
  cache.render2d = nullptr;
  cache.billboards.reset();
  game.levelrender.cache.reset();
}

int draw_level_batches(Game& game, LevelRenderCache& cache, const std::vector<ViewLight>& lights, int cx, int cy,
                       int left, int right, int up, int down) {
  TG2MeshRenderer* renderer = game.res.meshrenderer;
  TG2Graphics& gfx = renderer->Graphics();
  const int c0 = std::max(cx - left, kFirst), c1 = std::min(cx + right, kLast);
  const int r0 = std::max(cy - down, kFirst), r1 = std::min(cy + up, kLast);
  if (c0 > c1 || r0 > r1) return 0;
  const int i0 = (c0 - kFirst) / kC, i1 = (c1 - kFirst) / kC;
  const int j0 = (r0 - kFirst) / kC, j1 = (r1 - kFirst) / kC;
  int draws = 0;
  std::vector<LevelPiece> pieces;
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      LevelRenderCache::Chunk& ch = cache.chunks[size_t(i * LevelRenderCache::kChunks + j)];
      const int x0 = kFirst + i * kC, y0 = kFirst + j * kC;
      const uint64_t sig = chunk_signature(game, x0, y0);
      if (!ch.built || sig != ch.signature) {
        build_chunk(game, cache, ch, x0, y0);
        ch.signature = sig;
      }
      if (ch.batch.Empty()) continue;
      const TG2AABox& box = ch.batch.Box();
      if (!box.Empty && !gfx.Transforms.Frustum().IsVisible(box.Min, box.Max)) continue;
      TG2LightParams lp;
      if (game.settings.Shader)
        view_light_params(game, lights, &box, kChunkLights, lp);
      else
        gfx.Lights.GatherForMesh(lp, gfx.Transforms.AppliedV(), gfx.RenderStates.Ambient());
      renderer->UseLights(lp);
      renderer->DrawBatch(ch.batch, gfx.Transforms);
      for (const auto& b : ch.batch.Buckets()) draws += b.IndexCount > 0;
    }
  release_far_chunks(cache, i0, i1, j0, j1);
  return draws;
}

void release_far_chunks(LevelRenderCache& cache, int i0, int i1, int j0, int j1) {
  // A few chunks past the window stay, so walking to and fro along its edge rebuilds none.
  constexpr int kKeep = 2;
  for (int i = 0; i < LevelRenderCache::kChunks; ++i)
    for (int j = 0; j < LevelRenderCache::kChunks; ++j) {
      if (i >= i0 - kKeep && i <= i1 + kKeep && j >= j0 - kKeep && j <= j1 + kKeep) continue;
      LevelRenderCache::Chunk& ch = cache.chunks[size_t(i * LevelRenderCache::kChunks + j)];
      if (!ch.built) continue;
      ch.batch.Release();
      ch.batch.Clear();
      ch.dynamic.clear();
      ch.effects.clear();
      ch.built = false;
    }
}

void for_each_view_chunk(LevelRenderCache& cache, int cx, int cy, int left, int right, int up, int down,
                         const std::function<void(LevelRenderCache::Chunk&)>& fn) {
  const int c0 = std::max(cx - left, kFirst), c1 = std::min(cx + right, kLast);
  const int r0 = std::max(cy - down, kFirst), r1 = std::min(cy + up, kLast);
  if (c0 > c1 || r0 > r1) return;
  for (int i = (c0 - kFirst) / kC; i <= (c1 - kFirst) / kC; ++i)
    for (int j = (r0 - kFirst) / kC; j <= (r1 - kFirst) / kC; ++j)
      fn(cache.chunks[size_t(i * LevelRenderCache::kChunks + j)]);
}
