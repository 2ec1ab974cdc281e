#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/g2_mesh_inst.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"
#include "game/render/billboards.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render.h"
#include "game/render/level_render_cache.h"
#include "render_fixture.h"
#include "support/recording_effects.h"

namespace {

class LevelRender : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (HasFatalFailure()) return;
    block = MakeBlock();
    tex = std::make_unique<StubTexture>(device);
    game->flow.nstate = StateAction;
    game->level.nlevelmaxx = 30;
    game->level.nlevelmaxy = 15;
  }
  void TearDown() override {
    release_leveldata(*game);
    tex.reset();
    block.reset();
    RenderFixture::TearDown();
  }
  // Gives a slot the test block and texture.
  void Fill(int slot) {
    AssetSlot& s = level_cache(*game).assets.slots[size_t(slot)];
    s.mesh = block.get();
    s.inst = block->InstanceCreate();
    s.diffuse = tex.get();
    s.apply();
  }
  size_t Frame(bool batched) {
    set_level_batching(*game, batched);
    const size_t before = device.Draws().size();
    render_level(*game, 5, 5);
    return device.Draws().size() - before;
  }

  std::unique_ptr<TG2Mesh> block;
  std::unique_ptr<StubTexture> tex;
};

TEST(ViewRange, ExtentsByAspectAndForTheMap) {
  struct Case {
    int w, h;
    bool whole;
    int maxx, maxy;
    int lr, up, down;
  } cases[] = {
      {1024, 768, false, 1, 1, 11, 7, 7},   // 133
      {1280, 1024, false, 1, 1, 14, 7, 8},  // 125: any other aspect
      {1920, 1080, false, 1, 1, 14, 7, 7},  // 178
      {1280, 800, false, 1, 1, 13, 7, 7},   // 160
      {800, 600, true, 30, 15, 30, 21, 21}, // the map view
      {800, 600, true, 10, 40, 21, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.whole ? " whole" : ""));
    const ViewRange v = view_extents(c.w, c.h, c.whole, c.maxx, c.maxy);
    EXPECT_EQ(v.nviewleft, c.lr);
    EXPECT_EQ(v.nviewright, c.lr);
    EXPECT_EQ(v.nviewup, c.up);
    EXPECT_EQ(v.nviewdown, c.down);
  }
}

// A wall whose mesh is missing is logged by its code; the rest of the frame is drawn,
// on both paths.
TEST_F(LevelRender, AMissingTileMeshIsLoggedAndTheFrameGoesOn) {
  Fill(SlotWall1);
  game->level.levelmitte.set(5, 5, 200);
  game->level.levelmitte.set(6, 5, 201);  // SlotWall1 + 1 is empty
  for (bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batched" : "per tile");
    EXPECT_GT(Frame(batched), 0u);
    EXPECT_TRUE(ErrorLogged("Error in Level rendering mesh 201"));
    EXPECT_FALSE(ErrorLogged("Error in Level rendering mesh 200"));
    EXPECT_FALSE(ErrorLogged("Error rendering Level"));
  }
}

// The batched path draws a patch of walls with a handful of calls, and builds a chunk
// again only when one of its cells changed.
TEST_F(LevelRender, BatchesAreFewAndRebuiltOnlyWhenACellChanges) {
  Fill(SlotWall1);
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 10; ++r) game->level.levelmitte.set(c, r, 200);
  const size_t perTile = Frame(false);
  const size_t batched = Frame(true);
  EXPECT_GE(perTile, 30u);  // the walls in view, one call each
  // Two per chunk the patch covers: the walls' fronts, then their other sides.
  constexpr int kC = LevelRenderCache::kChunkCells, kFirst = LevelRenderCache::kFirstCell;
  auto span = [&](int last) { return size_t((last - kFirst) / kC - (0 - kFirst) / kC + 1); };
  const size_t chunks = span(11) * span(9);
  EXPECT_LE(batched, 2 * chunks);
  EXPECT_LT(batched * 3, perTile);
  LevelRenderCache& cache = level_cache(*game);
  const int builds = cache.chunkbuilds;
  Frame(true);
  EXPECT_EQ(cache.chunkbuilds, builds);
  game->level.levelmitte.set(3, 3, 0);  // a wall destroyed
  Frame(true);
  EXPECT_EQ(cache.chunkbuilds, builds + 1);
}

// The chunks a view has left far behind give their buffers back, and are built anew
// when it returns; those near it stay.
TEST_F(LevelRender, FarChunksAreReleasedAndBuiltAgainWhenSeen) {
  Fill(SlotWall1);
  for (int c = 0; c < 90; ++c)
    for (int r = 0; r < 10; ++r) game->level.levelmitte.set(c, r, 200);
  set_level_batching(*game, true);
  LevelRenderCache& cache = level_cache(*game);
  auto built = [&] {
    int n = 0;
    for (const auto& ch : cache.chunks) n += ch.built;
    return n;
  };
  auto chunkOf = [&](int cell) { return size_t((cell - LevelRenderCache::kFirstCell) / LevelRenderCache::kChunkCells); };
  const size_t row = chunkOf(5);
  render_level(*game, 5, 5);
  render_level(*game, 80, 5);  // what the far end makes once (its lights' buffers) stays
  render_level(*game, 5, 5);
  const size_t liveStart = device.LiveBuffers();
  const int nearStart = built();
  ASSERT_GT(nearStart, 0);
  EXPECT_TRUE(cache.chunks[chunkOf(5) * LevelRenderCache::kChunks + row].built);
  render_level(*game, 80, 5);
  EXPECT_FALSE(cache.chunks[chunkOf(5) * LevelRenderCache::kChunks + row].built) << "the start is far behind";
  EXPECT_TRUE(cache.chunks[chunkOf(80) * LevelRenderCache::kChunks + row].built);
  EXPECT_LE(built(), nearStart + 2 * LevelRenderCache::kChunks / 4);
  // Steps to and fro along the edge rebuild nothing once both ends have been seen.
  render_level(*game, 78, 5);
  const int builds = cache.chunkbuilds;
  for (int x : {80, 78, 80}) render_level(*game, x, 5);
  EXPECT_EQ(cache.chunkbuilds, builds);
  render_level(*game, 5, 5);
  EXPECT_TRUE(cache.chunks[chunkOf(5) * LevelRenderCache::kChunks + row].built);
  EXPECT_GT(cache.chunkbuilds, builds);
  EXPECT_EQ(built(), nearStart);
  EXPECT_EQ(device.LiveBuffers(), liveStart) << "the far end's buffers are given back";
}

TEST_F(LevelRender, OneLayerShowsOnlyTheDoorsOfFrontAndBack) {
  game->level.levelvorne.set(2, 2, 221);
  game->level.levelvorne.set(3, 2, 200);
  game->level.levelhinten.set(3, 2, 212);
  game->level.levelmitte.set(3, 2, 201);
  game->settings.OneLayer = true;
  EXPECT_EQ(shown_code(*game, 0, 2, 2), 221);
  EXPECT_EQ(shown_code(*game, 0, 3, 2), 0);
  EXPECT_EQ(shown_code(*game, 2, 3, 2), 0);
  EXPECT_EQ(shown_code(*game, 1, 3, 2), 201);
  game->settings.OneLayer = false;
  game->flow.nstate = StateMap;  // the map view shows the same
  EXPECT_EQ(shown_code(*game, 0, 3, 2), 0);
  game->flow.nstate = StateAction;
  EXPECT_EQ(shown_code(*game, 0, 3, 2), 200);
}

// A decoration without a "Scale" gets a random size once per cell: drawn again it keeps it
// (drawing it anew each frame made it flicker).
TEST_F(LevelRender, ADecorationWithoutScaleKeepsItsSize) {
  Fill(SlotDeco1 + 2);
  game->settings.nobjflags[3].Scale = 0;
  LevelRenderCache& cache = level_cache(*game);
  std::vector<LevelPiece> first, again;
  for (int frame = 0; frame < 20; ++frame) {
    again.clear();
    ASSERT_TRUE(tile_pieces(*game, cache, 237, 4, 4, 1, again));
    if (first.empty()) first = again;
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].world, first[0].world);
  }
  const float s = first[0].world.m[0][0] * 8;
  EXPECT_GE(s, 0.65f - 1e-5f);
  EXPECT_LE(s, 0.70f + 1e-5f);
  game->settings.nobjflags[3].Scale = 2;
  again.clear();
  ASSERT_TRUE(tile_pieces(*game, cache, 237, 4, 4, 1, again));
  EXPECT_FLOAT_EQ(again[0].world.m[0][0], 0.25f);
}

// copy_Texture without its textures gives the same empty target every time and one log
// line, instead of a new target for every panel of every frame.
TEST_F(LevelRender, CopyTextureWithAMissingTextureMakesOneEmptyTarget) {
  const size_t before = device.LiveFramebuffers();
  TG2Texture2DRT* first = copy_Texture(*game, nullptr, tex.get(), 16, -32);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(copy_Texture(*game, nullptr, tex.get(), 16, -32), first);
  EXPECT_EQ(copy_Texture(*game, tex.get(), nullptr, 16, -32), first);
  EXPECT_EQ(device.LiveFramebuffers(), before + 1);
  EXPECT_TRUE(ErrorLogged("Error in copy_Texture: 1"));
  EXPECT_TRUE(ErrorLogged("Error in copy_Texture: 2"));
  // With both textures it composes into "Back".
  TG2Texture2DRT* back = copy_Texture(*game, tex.get(), tex.get(), 16, -32);
  EXPECT_NE(back, first);
  EXPECT_EQ(game->res.textures->FindTexture("Back"), back);
}

TEST_F(LevelRender, TorchesFlickerOnlyWithParticlesOnAndTheLevelIsDrawnEither) {
  Fill(SlotTorch);
  for (int c = 2; c < 9; ++c) game->level.levelhinten.set(c, 5, 212);
  for (bool batched : {false, true})
    for (bool particles : {true, false}) {
      SCOPED_TRACE(testing::Message() << (batched ? "batched" : "per tile") << (particles ? " particles" : ""));
      game->settings.Particles = particles;
      effects->particles.clear();
      size_t draws = 0;
      for (int f = 0; f < 40; ++f) draws += Frame(batched);
      EXPECT_GT(draws, 0u);
      if (particles)
        EXPECT_GT(effects->particles.size(), 0u);
      else
        EXPECT_EQ(effects->particles.size(), 0u);
      for (const ParticleSpawn& p : effects->particles) EXPECT_TRUE(p.sprite == ParticleSprite::Fire || p.sprite == ParticleSprite::Smoke);
    }
}

TEST_F(LevelRender, BillboardsQueueUpToAHundredAndNoneDrawNothing) {
  const size_t before = device.Draws().size();
  render_billboards(*game);
  EXPECT_EQ(device.Draws().size(), before);
  for (int i = 0; i < 100; ++i) add_billboard(*game, float(i), 0, 0, 1, 1, TG2Color(255, 255, 255), tex.get());
  EXPECT_EQ(game->clock.nbillboardcount, 99);
  EXPECT_FLOAT_EQ(game->billboards.billboards[99].x, 99);  // the 100th
  add_billboard(*game, 500, 0, 0, 1, 1, TG2Color(255, 255, 255), tex.get());
  EXPECT_FLOAT_EQ(game->billboards.billboards[99].x, 500);
  EXPECT_FLOAT_EQ(game->billboards.billboards[98].x, 98);
}

}  // namespace

namespace {

// Walls shed splinters while the round's camera shakes, and only then.
TEST(CellEffects, WallsShedSplintersWhileTheCameraShakes) {
  Game game(std::string(PELMORA_TEST_OUTPUT) + "/");
  auto fx = std::make_unique<RecordingEffects>();
  RecordingEffects* rec = fx.get();
  game.set_effects(std::move(fx));
  game.settings.Particles = true;
  game.clock.nupdatedice = 0;
  for (float shake : {0.0f, 0.5f}) {
    SCOPED_TRACE(shake);
    rec->particles.clear();
    game.action.nshaketime = shake;
    for (int i = 0; i < 60; ++i) cell_effects(game, 200, 5, 5, 1);
    const auto splinters = std::count_if(rec->particles.begin(), rec->particles.end(),
                                         [](const ParticleSpawn& p) { return p.sprite == ParticleSprite::StoneSplinter; });
    if (shake > 0) EXPECT_GT(splinters, 5);
    else EXPECT_EQ(splinters, 0);
  }
}

}  // namespace
