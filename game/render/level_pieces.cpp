/*
 * Turns a grid cell into a list of placed meshes, draws such a mesh, and spawns a cell's particles
 * and sounds. Callers ask shown_code what a layer shows, then let tile_pieces, panel_pieces and
 * filler_pieces append to a vector, which the callers must clear themselves. The pieces are then
 * drawn one at a time by draw_piece or merged into a batch. Meshes, textures, composites and
 * remembered decoration sizes come from the LevelRenderCache, so its assets must be loaded first.
 */
#include "game/render/level_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_2d_rt.h"
#include "game/core/game.h"
#include "game/level/grid_queries.h"
#include "game/creatures/mesh_player.h"
#include "game/render/level_render.h"
#include "game/render/level_render_cache.h"

namespace {

constexpr float kTile = 0.125f;
constexpr float kPi = std::numbers::pi_v<float>;

const GridLayer& layer(const Game& game, int L) {
  return L == 0 ? game.level.levelvorne : L == 1 ? game.level.levelmitte : game.level.levelhinten;
}

bool is_door(int32_t code) { return code == 211 || (code >= 220 && code <= 224) || code == 227 || code == 228; }

// Scales, then turns, then moves: the turn must come before the translation, or the mesh would
// swing round the world's origin instead of its own.
TG2Mat place(float scale, float rotY, float x, float y, float z) {
  TG2Mat m = G2MatScaling(scale, scale, scale);
  if (rotY != 0) m = m * G2MatRotationY(rotY);
  return m * G2MatTranslation(x, y, z);
}

bool ready(const LevelRenderCache& cache, int slot) {
  return slot >= 0 && slot < SlotCount && cache.assets.slots[size_t(slot)].ready();
}

}  // namespace

int32_t shown_code(const Game& game, int L, int c, int r) {
  const int32_t code = layer(game, L).at(c, r);
  if (L == 1 || !(game.settings.OneLayer || game.flow.nstate == StateMap)) return code;
  return (code == 211 || (code >= 220 && code <= 228)) ? code : 0;
}

// False can come after a piece was already appended (230 to 234 without their block), and callers
// still use what is in `out`. A code with nothing to show returns true, so no error is written for
// it.
bool tile_pieces(Game& game, LevelRenderCache& cache, int32_t code, int c, int r, int L, std::vector<LevelPiece>& out) {
  const float rot = (game.settings.Cam == 3 && L == 0) ? kPi : 0.0f;
  const float fc = float(c), fr = float(r), z = float(L) - 1.0f;
  const int32_t welt = game.progress.nwelt;
  if (is_door(code)) {
    const bool planks = code == 222 || code == 223;
    const int first = planks ? SlotPlanks : SlotDoorFrame;
    // Both parts are checked before either is appended, so a door shows whole or not at all. It
    // stands at depth 0 whichever layer holds it.
    if (!ready(cache, first) || !ready(cache, SlotDoorTunnel)) return false;
    LevelPiece p{first, place(kTile, rot, fc, fr, 0), nullptr, -1};
    if (planks) p.diffuse = code == 222 ? cache.assets.plankszu : cache.assets.planksoffen;
    out.push_back(p);
    out.push_back({SlotDoorTunnel, place(kTile, rot, fc, fr, 0), nullptr, -1});
    return true;
  }
  if (code >= 235 && code <= 253) {
    if (code == 252) return true;  // drawn by render_leveleffects
    const int slot = SlotDeco1 + code - 235;
    if (!ready(cache, slot)) return false;
    float s = game.settings.nobjflags[size_t(code - 234)].Scale;
    // A Scale of 0 asks for a random size. The key is unique per cell and layer: column 12, row
    // 34, layer 1 gives 1234 * 3 + 1 = 3703. Releasing batches leaves decoscale alone, so a
    // rebuilt chunk shows the same size again.
    if (s == 0) {
      // Picked once per cell: drawing it anew each frame made it flicker.
      const int32_t key = (c * 100 + r) * 3 + L;
      auto it = cache.decoscale.find(key);
      if (it == cache.decoscale.end())
        it = cache.decoscale.emplace(key, float(game.Random(6) + 65) / 100.0f).first;
      s = it->second;
    }
    out.push_back({slot, place(s / 8.0f, rot, fc, fr, z), nullptr, -1});
    return true;
  }
  const int slot = slot_of_code(code, welt);
  if (slot < 0) return true;  // nothing to show
  if (!ready(cache, slot)) return false;
  LevelPiece p{slot, place(kTile, rot, fc, fr, z), nullptr, -1};
  // Codes 193 and 194 share one mesh and differ by frame. A frame from 0 up also keeps the cell
  // out of the merged batch, so it is posed anew whenever it is drawn.
  if (code == 193) p.frame = 0;
  if (code == 194) {
    p.frame = 100;
    // While the player is in schalter2 the switch follows the player's animation: position 1045
    // gives frame 45, capped at 100, the frame it otherwise rests on.
    if (MeshPlayer* pl = mesh_player(game); pl && pl->status == schalter2)
      p.frame = std::min(100.0f, pl->nanimpos - 1000.0f);
  }
  if (code == 230 && (welt == 1 || welt == 4 || welt == 8)) p.frame = float(game.clock.nroundtime * 120.0);
  out.push_back(p);
  if (code >= 230 && code <= 234) {
    const int block = welt == 5 ? SlotFacade1 : SlotWall1 + 1;
    if (!ready(cache, block)) return false;
    out.push_back({block, place(kTile, rot, fc, fr, z), nullptr, -1});
  }
  return true;
}

void panel_pieces(Game& game, LevelRenderCache& cache, int c, int r, std::vector<LevelPiece>& out) {
  const int32_t v = GridLayer::Inside(c, r) ? game.level.levelwand.at(c, r) : 0;
  LevelPiece p;
  if (v < 8) {
    p.slot = SlotPanel0 + v;
  } else if (v < 16) {
    // Value 10 takes composites[2]. A null there leaves the slot's own picture, since a null
    // diffuse means no override; prepare_composites has to run earlier for the composed one.
    p.slot = SlotComposite;
    p.diffuse = cache.composites[size_t(v - 8)];
  } else {
    game.write_errorlog("Error Background " + std::to_string(v));
    return;
  }
  const AssetSlot& s = cache.assets.slots[size_t(p.slot)];
  if (!s.inst || (!s.diffuse && !p.diffuse)) {
    game.write_errorlog("Exception Background " + std::to_string(v));
    return;
  }
  p.world = G2MatScaling(0.25f, 0.25f, 0.25f) * G2MatTranslation(float(c), float(r), 1.5f);
  out.push_back(p);
  if (game.settings.Cam == 3) {
    p.world = G2MatScaling(0.25f, 0.25f, 0.25f) * G2MatRotationX(kPi) * G2MatTranslation(float(c), float(r), -1.5f);
    out.push_back(p);
  }
}

void filler_pieces(Game& game, LevelRenderCache& cache, int c, int r, std::vector<LevelPiece>& out) {
  const LevelState& lv = game.level;
  auto filler = [&lv](int x, int y) { return x < 0 || y < 1 || x > lv.nlevelmaxx || y > lv.nlevelmaxy; };
  if (!filler(c, r)) return;
  // The variant follows from the position, so a cell keeps its look when rebuilt: column -3, row 5
  // gives 3 + 2 = 5, the sixth filler.
  const int slot = SlotFiller1 + (std::abs(c) + std::abs(r) / 2) % 6;
  if (!ready(cache, slot)) return;
  // Four of five filler triangles were never seen: inside the rock, the front blocks
  // of a cell and of its eight neighbours close off everything behind them.
  bool enclosed = cache.fillercut;
  for (int dx = -1; dx <= 1 && enclosed; ++dx)
    for (int dy = -1; dy <= 1 && enclosed; ++dy) enclosed = filler(c + dx, r + dy);
  const int layers = enclosed ? 1 : 3;
  for (int L = 0; L < layers; ++L)
    out.push_back({slot, place(kTile, 0, float(c), float(r), float(L) - 0.25f), nullptr, -1});
}

void draw_piece(Game& game, LevelRenderCache& cache, const LevelPiece& p) {
  TG2MeshRenderer* renderer = game.res.meshrenderer;
  const AssetSlot& s = cache.assets.slots[size_t(p.slot)];
  if (!renderer || !s.inst || !s.mesh) return;
  // The instance is shared by the pieces of a slot, so the maps are set before each draw;
  // otherwise an override from an earlier piece would still show.
  s.apply(p.diffuse);
  if (p.frame >= 0 && s.inst->Rig() && !s.inst->Rig()->Anims.empty())
    s.inst->FrameSet(s.inst->Rig()->Anims[0].Name, p.frame);
  TG2Graphics& gfx = renderer->Graphics();
  gfx.Transforms.SetW(0, p.world);
  gfx.Transforms.ApplyW(0);
  renderer->Draw(*s.inst, s.mesh->Gpu());
  ++cache.drawcalls;
}

// Keep this in step with the branches of cell_effects: the batch builder records only cells that
// pass here, so a code missing from it would have effects on the per-tile path and none in
// batches.
bool has_cell_effects(int32_t code) {
  return (code >= 200 && code <= 209) || code == 212 || code == 218 || code == 219 || code == 244;
}

void cell_effects(Game& game, int32_t code, int c, int r, int L) {
  GameEffects& fx = game.fx();
  // fl is the layer number, while a tile normally stands at depth fl - 1; fl - 0.6 is thus 0.4
  // behind it.
  const float fc = float(c), fr = float(r), fl = float(L);
  const float step = game.clock.nlevelstep;
  if (game.settings.Particles) {
    ParticleSpawn p;
    p.small = true;
    if (code >= 200 && code <= 209) {
      // While the camera shakes (a falling stone, a quake), the walls shed splinters.
      if (game.action.nshaketime > 0 && game.clock.nupdatedice < 5 && game.Random(3) == 0) {
        p.kind = ParticleKind::FlakeTimed;
        p.sprite = ParticleSprite::StoneSplinter;
        p.lifetime = uint32_t(1000 + game.Random(500));
        p.x = fc + float(game.Random(40)) / 40;
        p.y = fr - 0.1f - float(game.Random(10)) / 40;
        p.z = float(game.Random(10)) / 40;
        fx.spawn_particle(p);
      }
    } else if (code == 212) {
      if (cell_of(double(game.Random(120)) * step) == 0) {
        p.kind = ParticleKind::RisePuff;
        p.sprite = ParticleSprite::Fire;
        p.mode = 0.01f;
        p.x = fc, p.y = fr + 0.5f, p.z = fl - 0.6f - float(game.Random(10)) / 50;
        fx.spawn_particle(p);
      }
      if (cell_of(double(game.Random(800)) * step) == 0) {
        // Starts from a fresh record so that the flame's mode does not carry over to the smoke;
        // small has to be set again.
        p = ParticleSpawn{};
        p.small = true;
        p.kind = ParticleKind::SpinPuff;
        p.sprite = ParticleSprite::Smoke;
        p.x = fc, p.y = fr + 0.5f, p.z = fl - 0.6f - float(game.Random(10)) / 50;
        fx.spawn_particle(p);
      }
    } else if (code == 218 || code == 219) {
      if (cell_of(double(game.Random(200)) * step) == 0) {
        p.kind = ParticleKind::RisePuff;
        p.sprite = ParticleSprite::Fire;
        p.mode = 0;
        p.x = fc, p.y = fr + (code == 218 ? 0.4f : 0.2f), p.z = fl - 1 - float(game.Random(10)) / 40;
        fx.spawn_particle(p);
      }
    } else if (code == 244) {
      if (game.Random(cell_of(32.0 * game.clock.nframetime)) == 0) {
        p.kind = ParticleKind::Jet;
        p.sprite = ParticleSprite::Water;
        p.mode = -0.01f;
        p.sideways = 0;
        p.x = fc, p.y = fr + 0.6f, p.z = fl - 0.6f - float(game.Random(10)) / 50;
        fx.spawn_particle(p);
        if (game.Random(3) == 0) {
          p.sprite = ParticleSprite::Water2;
          p.mode = 0.01f;
          p.x = fc + 0.1f - float(game.Random(20)) / 100, p.y = fr + 0.15f, p.z = fl - 0.65f;
          fx.spawn_particle(p);
        }
      }
    }
  }
  if (code == 212 || code == 218 || code == 219 || code == 244) {
    MeshPlayer* pl = mesh_player(game);
    if (pl && std::fabs(fc - pl->x) < 1 && std::fabs(fr - pl->y) < 1) {
      // This is reached each time the cell is drawn, so the sfx_playing test keeps a sound from
      // being started again while it lasts.
      if (!fx.sfx_playing(SfxFireCrackle)) fx.play_sfx(SfxFireCrackle, fc, fr, fl - 1);
      if (code == 244 && !fx.sfx_playing(SfxWaterDrip)) fx.play_sfx(SfxWaterDrip, fc, fr, fl - 1);
    }
  }
}
