// The challenge track's drawing.
#include "game/bonus/challenge_render.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "game/bonus/challenge_level.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render_cache.h"
#include "game/render/scene_lights.h"

using namespace challenge;

namespace {

// Draws the challenge track from the grid and the runner's depth, and starts its fire, smoke and
// dust on the way. render_challengelevel goes from the far wall to the side walls and then over
// the floor cells, where cell turns a grid code into a model or a slot of the level cache. Random
// draws and particle spawns happen while drawing, so calling it more often also spawns more.
constexpr float kPi = 3.14159265f;
constexpr float kScale = 0.125f;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t nearest(float v) { return int32_t(std::nearbyint(v)); }

// Scaling and turning come before the move, so a piece turns about its own origin and lands at
// exactly (x, y, z).
TG2Mat placed(float turn, float x, float y, float z) {
  return G2MatScaling(kScale, kScale, kScale) * G2MatRotationY(turn) * G2MatTranslation(x, y, z);
}

// Uses the mesh renderer unchecked; render_challengelevel returns early when there is none.
void draw_inst(Game& game, TG2MeshInst* inst, const TG2Mat& world) {
  if (!inst || !inst->Mesh()) return;
  TG2Graphics& gfx = game.res.meshrenderer->Graphics();
  gfx.Transforms.SetW(0, world);
  gfx.Transforms.ApplyW(0);
  inst->Render(*game.res.meshrenderer, gfx.Transforms, gfx.Lights);
}

// Callers compute slot numbers, so one out of range or not ready draws nothing.
void draw_slot(Game& game, LevelRenderCache& cache, int slot, const TG2Mat& world) {
  if (slot < 0 || slot >= SlotCount || !cache.assets.slots[size_t(slot)].ready()) return;
  draw_piece(game, cache, {slot, world, nullptr, -1});
}

// One side wall: its panels and, on every fourth row, an arch.
void side_wall(Game& game, LevelRenderCache& cache, float wx, float archx, float turn, int32_t from, int32_t to) {
  // An odd start moves up to the next even row, 13 to 14, so panels keep their places as the
  // runner moves and the arch test meets the multiples of 4.
  from += from & 1;
  for (int32_t r = from; r <= to; r += 2) {
    for (int32_t h = 0; h <= 4; h += 2) {
      set_challengelights(game, wx, float(r));
      draw_slot(game, cache, SlotPanel0, placed(turn, wx, float(h), float(r)));
    }
    if (r % 4 == 0) draw_inst(game, game.challenge.arch.get(), placed(turn, archx, 1, float(r)));
  }
}

void fire_effects(Game& game, float c, float height, float r) {
  if (!game.settings.Particles) return;
  const float step = game.clock.nlevelstep;
  // The larger the step, the rarer the puff: at step 1 only the draw 0 passes, at 0.25 the draws
  // 0, 1 and 2 do, since 0.5 rounds to 0.
  if (nearest(float(game.Random(120)) * step) == 0) {
    ParticleSpawn p;
    p.kind = ParticleKind::RisePuff;
    p.sprite = ParticleSprite::Fire;
    p.small = true;
    p.mode = 0.01f;
    p.x = c, p.y = height, p.z = r;
    game.fx().spawn_particle(p);
  }
  if (nearest(float(game.Random(800)) * step) == 0) {
    ParticleSpawn p;
    p.kind = ParticleKind::SpinPuff;
    p.small = true;
    p.x = c, p.y = height, p.z = r;
    game.fx().spawn_particle(p);
  }
}

void stone_dust(Game& game, int32_t c, int32_t r) {
  if (game.settings.Particles) {
    ParticleSpawn p;
    p.kind = ParticleKind::FlakeTimed;
    p.sprite = ParticleSprite::StoneSplinter;
    p.small = true;
    p.rising = true;
    p.lifetime = uint32_t(4500 + game.Random(500));
    p.x = float(c) + float(game.Random(40)) / 40;
    p.y = 4 - float(game.Random(10)) / 40;
    p.z = float(r) + float(game.Random(40)) / 40;
    game.fx().spawn_particle(p);
  }
  // Stands outside the particle setting, so the rumble is heard with particles off; the test keeps
  // the many cells of one frame from restarting it.
  if (!game.fx().sfx_playing(SfxRumble)) game.fx().play_sfx(SfxRumble, float(c), 0, float(r));
}

void cell(Game& game, LevelRenderCache& cache, int32_t code, int32_t c, int32_t r) {
  const float fc = float(c), fr = float(r);
  const float turn = c > 49 ? kPi / 2 : -kPi / 2;
  if (code == 212 || code == 218 || code == 219) {
    const float height = code == 212 ? 1.6f : code == 218 ? 1.4f : 1.2f;
    fire_effects(game, fc, height, fr);
    const int slot = code == 212 ? SlotTorch : code == 218 ? SlotFireBowl1 : SlotFireBowl2;
    // The fire piece sits at height 1 on a wall block drawn below it at 0.
    draw_slot(game, cache, slot, placed(turn, fc, 1, fr));
    draw_slot(game, cache, SlotWall1, placed(turn, fc, 0, fr));
    return;
  }
  if (code >= 150 && code <= 199) return;  // an item's glow: the item draws itself
  if (code >= 1 && code <= 3) {
    draw_inst(game, game.challenge.floorplate.get(), placed(0, fc, 0, fr));
    return;
  }
  draw_slot(game, cache, slot_of_code(code, game.progress.nwelt), placed(turn, fc, 0, fr));
}

}  // namespace

void render_challengelevel(Game& game, float z, float x) {
  if (!game.res.meshrenderer) return;
  guard(game.errorlog, "Error rendering ChallengeLevel", [&] {
    (void)x;
    LevelRenderCache& cache = level_cache(game);
    const int32_t nlevel = game.progress.nlevel;
    // At 30 frames per second this gives 15 rows for the right wall and 20 for the left wall and
    // floor; at 60 it gives 20, 30 and 30.
    const DrawDistances d = draw_distances(engine_fps(game));
    const int32_t here = nearest(z);

    // The far wall at the end of the track.
    for (int32_t c = kWallLeft; c <= kWallRight; c += 2)
      for (int32_t h = 0; h <= 4; h += 2) {
        set_challengelights(game, float(c), 0);
        // c is even here, so c % 4 is 0 or 2 and the slot offset runs from 0 to 6: c = 46 with h =
        // 4 gives 6.
        draw_slot(game, cache, SlotPanel0 + h + (c % 4), placed(kPi, float(c), float(h), 0));
      }

    // Starts at row 2 at the lowest, as row 0 belongs to the far wall, and ends at most five rows
    // behind the runner.
    side_wall(game, cache, 55, 54.75f, kPi / 2, std::max(nearest(z - float(d.rightwall)), 2),
              std::min(here + 5, 2 * nlevel + 41));
    side_wall(game, cache, 45, 44.75f, -kPi / 2, std::max(nearest(z - float(d.leftwall)), 2),
              std::min(here + 5, 2 * nlevel + 41));

    // Decided once per frame, so either all cells visited below give off dust, empty ones
    // included, or none does.
    const bool dust = engine_fps(game) > 45 && game.challenge.schallengestart.empty() && game.clock.nupdatedice == 0;
    for (int32_t c = kWallLeft; c <= kWallRight; ++c)
      for (int32_t r = std::max(nearest(z - float(d.floor)), 0); r <= 2 * nlevel + 45; ++r) {
        if (c % 2 == 0 && r % 2 == 0) {
          set_challengelights(game, float(c), float(r));
          draw_inst(game, game.challenge.floorplate.get(), placed(0, float(c), 0, float(r)));
        }
        if (dust) stone_dust(game, c, r);
        const int32_t code = game.level.levelbonus.at(c, r);
        if (code > 0) cell(game, cache, code, c, r);
      }
  });
}
