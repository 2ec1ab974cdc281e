#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/g2_static_batch.h"
#include "game/render/level_data.h"

class TG2Render2D;
class BillboardQuads;
class TG2Texture2DRT;
struct Game;

// What the level drawing keeps between frames: the asset slots, the level's static
// geometry batched per chunk of cells, the composed back-wall panels, and the random
// sizes of decorations without a "Scale". Held in game.levelrender; the game's root
// object owns it, release_leveldata frees its GPU objects.
struct LevelRenderCache {
  // Cells -4 .. 99 on both axes (the rock filler reaches four cells past the grid's low
  // edges), in chunks of kChunkCells x kChunkCells.
  static constexpr int kChunkCells = 4;
  static constexpr int kFirstCell = -4;
  static constexpr int kChunks = 26;

  // A cell drawn per instance every frame (animated meshes), or one with an effect.
  struct CellRef {
    int16_t c, r;
    uint8_t L;
    uint8_t code;
  };
  struct Chunk {
    uint64_t signature = 0;
    bool built = false;
    TG2StaticBatch batch;
    std::vector<CellRef> dynamic;  // drawn per instance
    std::vector<CellRef> effects;  // torches, fire bowls, walls, the dripping object
  };

  LevelRenderCache() = default;
  ~LevelRenderCache();
  LevelRenderCache(const LevelRenderCache&) = delete;
  LevelRenderCache& operator=(const LevelRenderCache&) = delete;

  LevelAssets assets;
  std::array<Chunk, kChunks * kChunks> chunks;

  // Panels 8..15 composed once each ("hwall01" under the picture), instead of re-drawing
  // one shared target for every panel of every frame.
  std::array<TG2Texture2DRT*, 8> composites{};
  // copy_Texture's answer to a missing texture: one empty target, made once.
  TG2Texture2DRT* emptytarget = nullptr;
  TG2Texture2DRT* back = nullptr;  // the render target "Back"
  TG2Render2D* render2d = nullptr;
  // The billboards' camera-facing quads, made on first use.
  std::unique_ptr<BillboardQuads> billboards;

  // Random sizes of decorations whose "Scale" is 0, one per cell and layer.
  std::unordered_map<int32_t, float> decoscale;

  // Draw the static level geometry in batches (true) or one instance per tile, as the
  // level was drawn before batching (kept for comparison and the benchmark).
  bool batched = true;
  // Leave out the rock filler's middle and back blocks where filler surrounds the cell:
  // the front block and its neighbours' hide them (off only to compare against).
  bool fillercut = true;
  // Draw calls the last render_level made (tiles and batches; panels beyond the grid).
  int drawcalls = 0;
  // Chunks (re)built since the cache was made.
  int chunkbuilds = 0;

  // Frees the GPU side of the batches and forgets the loaded slots.
  void ReleaseBatches();
  void InvalidateBatches();
};

// The game's cache, made on first use.
LevelRenderCache& level_cache(Game& game);
