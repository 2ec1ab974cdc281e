// Drawing the crematory: its walls and arches, the floor's cells, the gate, the corridor
// door, torches and fire bowls, and the texts over it.
#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_camera.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/bonus/crematory.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/level/tile_codes.h"
#include "game/render/draw_text.h"
#include "game/render/level_data.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render.h"
#include "game/render/level_render_cache.h"

namespace {

// Draws the crematory around a given point and sets the messages over it. render_bonuslevel puts
// up the fixed walls and arches, then hands the grid cells of a window around the point to cell,
// which chooses models by tile code and draws them through piece, mesh and wall. Drawing also
// moves state on: the flame clock and the gate's wings in game.bonus advance by the frame time
// here. bonus_camera sets the view and projection these draws use, so it has to come before them.
constexpr float kTile = 0.125f;
constexpr float kPi = 3.14159265f;

int nearest(float v) { return int(std::lround(v)); }

// Scales and turns the model about its own origin and moves it last; with the translation earlier,
// the turn would swing the piece around the world's origin.
TG2Mat place(float scale, float rotY, float x, float y, float z) {
  TG2Mat m = G2MatScaling(scale, scale, scale);
  if (rotY != 0) m = m * G2MatRotationY(rotY);
  return m * G2MatTranslation(x, y, z);
}

void piece(Game& game, LevelRenderCache& cache, int slot, const TG2Mat& world, float frame = -1) {
  // The range test comes before the lookup because slot indexes the array; an asset that is not
  // ready is skipped without a message.
  if (slot < 0 || slot >= SlotCount || !cache.assets.slots[size_t(slot)].ready()) return;
  draw_piece(game, cache, LevelPiece{slot, world, nullptr, frame});
}

void mesh(Game& game, TG2MeshInst* inst, const TG2Mat& world, float frame = -1) {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (!gfx || !game.res.meshrenderer || !inst || !inst->Mesh()) return;
  // A negative frame leaves the pose as it is. The pose is kept in the instance, so a caller that
  // wants a certain frame passes it with each draw.
  if (frame >= 0 && inst->Rig() && !inst->Rig()->Anims.empty()) inst->FrameSet(inst->Rig()->Anims[0].Name, frame);
  gfx->Transforms.SetW(0, world);
  gfx->Transforms.ApplyW(0);
  inst->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
}

void wall(Game& game, LevelRenderCache& cache, float x, float y, float z) {
  piece(game, cache, SlotWall1, place(kTile, 0, x, y, z));
}

// A flame now and then over a torch or fire bowl, and a wisp of smoke more rarely. The
// dice here are the particles' own business, not the rules': drawn frames come and go.
void flames(Game& game, int k, int l, float h) {
  if (!game.settings.Particles) return;
  const BonusState& b = game.bonus;
  // Fifty ticks a second, shifted by the cell's position so that neighbouring flames do not puff
  // together: cell (41, 40) runs 7 ticks ahead of (40, 40).
  const uint32_t tick = uint32_t(b.nflameclock * 50.0f) + uint32_t(k * 7 + l * 13);
  if (tick % 5 != 0) return;
  ParticleSpawn p;
  p.kind = ParticleKind::RisePuff;
  p.sprite = ParticleSprite::Fire;
  p.small = true;
  p.mode = 0.01f;
  // Only multiples of 5 get this far, so tick % 10 is 0 or 5 and the puff starts at either l + 0.6
  // or l + 0.5.
  p.x = float(k), p.y = h, p.z = float(l) + 0.6f - float(tick % 10) / 50.0f;
  game.fx().spawn_particle(p);
  // 160 is a multiple of 5, so smoke can sit inside the fire's test; it comes with one fire tick
  // in 32.
  if (tick % 160 == 0) {
    p.kind = ParticleKind::SpinPuff;
    p.sprite = ParticleSprite::Smoke;
    game.fx().spawn_particle(p);
  }
}

void gate(Game& game, int k, int l, uint8_t code) {
  BonusState& b = game.bonus;
  const FixtureMeshes& f = game.fixtures.meshes;
  // The wings move 16 units a second. They move only when the gate's cell is drawn, and a second
  // gate cell in view would move the same two values again.
  const float step = 16.0f * float(game.clock.nframetime);
  if (code == tile::kLockedGate) {
    // A step that would pass the end is not taken, so a wing rests within one step of it instead
    // of exactly on it. The left wing's 30 units take nearly 2 s, the right wing's 20 about 1.25
    // s.
    if (b.ngatewingleft - step >= 0) b.ngatewingleft -= step;
    if (b.ngatewingright - step >= 0) b.ngatewingright -= step;
  } else {
    if (b.ngatewingleft < 30 - step) b.ngatewingleft += step;
    if (b.ngatewingright < 20 - step) b.ngatewingright += step;
  }
  const TG2Mat at = place(kTile, -kPi, float(k), 0.3f, float(l) + 0.25f);
  mesh(game, f.lockedarch, at);
  // The wing values are tenths of the animation frame: 30 stands for frame 300, 20 for frame 200.
  mesh(game, f.wingleft, at, 10 * b.ngatewingleft);
  mesh(game, f.wingright, at, 10 * b.ngatewingright);
}

void cell(Game& game, LevelRenderCache& cache, int k, int l, int px, int pz) {
  const LevelState& lv = game.level;
  const ViewRange& v = game.view;
  const uint8_t c = lv.levelbonus.at(k, l);
  if (game.round.bolcrumble) {
    const float crack = lv.levelcrack.at(k, l);
    // The block under the cell sinks as its crack grows: its height is -1 at crack 0 and -1.5 at
    // 0.5, and from 1 on it is gone. This comes before the tests by code, so cells that draw
    // nothing else still get their ground.
    if (crack < 1) wall(game, cache, float(k), -crack - 1, float(l));
  }
  if (c >= 1 && c <= 249) {
    // Trims the window of render_bonuslevel further on its low sides: with px 45 and nviewright 6,
    // cells with k of 39 or less are dropped.
    if (!(px - k < v.nviewright && pz - l < v.nviewleft)) return;
  } else if (c == 0) {
    if (!(k >= 32 && k <= 59 && l >= 35 && l <= 51)) return;
  } else {
    return;  // the sarcophagi are entities
  }
  const float fk = float(k), fl = float(l);
  const BonusMeshes& m = game.bonus.meshes;
  if (c == tile::kLockedGate || c == tile::kUnlockedGate) {
    gate(game, k, l, c);
    return;
  }
  // The single codes and narrow ranges are tested before the wide ones below. Doors 220 to 228
  // also lie within 200 to 229 and would otherwise be drawn as plain pieces.
  if (c == kCorridorExit || c == tile::kEntranceDoor || (c >= 220 && c <= 228)) {
    const TG2Mat at = place(kTile, -kPi, fk, 0.3f, fl + 1);
    piece(game, cache, SlotDoorFrame, at);
    piece(game, cache, SlotDoorTunnel, at);
    return;
  }
  if (c == tile::kTorch || c == 218 || c == 219) {
    wall(game, cache, fk, 0, fl);
    const float h = c == tile::kTorch ? 1.85f : c == 218 ? 1.5f : 1.2f;
    flames(game, k, l, h);
    const int slot = c == tile::kTorch ? SlotTorch : c == 218 ? SlotFireBowl1 : SlotFireBowl2;
    piece(game, cache, slot, place(kTile, 0, fk, 1.3f, fl));
    return;
  }
  if (c == kButtonUp || c == kButtonDown) {
    mesh(game, c == kButtonUp ? m.buttonup : m.buttondown, place(kTile, 0, fk, 0, fl));
    return;
  }
  if (c >= 4 && c <= 99) {
    wall(game, cache, fk, 0, fl);
    return;
  }
  if (c >= 200 && c <= 229) {
    piece(game, cache, slot_of_code(c, game.progress.nwelt), place(kTile, 0, fk, 0, fl));
    return;
  }
  if (c == 0) {
    // Inside the chamber its buttons and sarcophagi are the floor.
    if (k > kChamberMin && k < kChamberMax && l > kChamberMin - 1) return;
    // The quarter turn about X lays the upright panel flat as floor.
    piece(game, cache, SlotPanel0, G2MatScaling(kTile, kTile, kTile) * G2MatRotationX(kPi / 2) *
                                       G2MatTranslation(fk, 0, fl + 0.5f));
  }
}

}  // namespace

void bonus_camera(Game& game, float px, float py, float pz) {
  if (!game.app || !game.app->Cam()) return;
  // Follows the hero but stops at z 41, so the camera holds still while he is below z 40, in the
  // corridor.
  const float cz = std::max(float(kChamberMin + 1), pz + 1);
  // Grows from 0 to 1 over 2 s. With the hero at z 44, cz is 45 and the camera glides from z 41.5
  // to 42.5, 6 above him.
  const float closer = std::min(float(game.clock.nroundtime) / 2, 1.0f);
  TG2Camera* cam = game.app->Cam();
  cam->SetView({px, py + 6, cz - 3.5f + closer}, {px, py, cz - game.bonus.nbonustilt}, {0, 1, 0});
  if (TG2Graphics* gfx = game.app->Gfx()) {
    gfx->Transforms.SetV(cam->View());
    gfx->Transforms.SetP(cam->Proj());
    gfx->Transforms.ApplyV();
    gfx->Transforms.ApplyP();
  }
}

void render_bonuslevel(Game& game, float x, float z) {
  guard(game.errorlog, "Error rendering BonusLevel", [&] {
    LevelRenderCache& cache = level_cache(game);
    const BonusMeshes& m = game.bonus.meshes;
    game.bonus.nflameclock += float(game.clock.nframetime);
    adapt_lightcount(game);
    // The walls around the chamber, five blocks high, with their arches.
    for (int h = 0; h < 5; ++h) {
      for (int i = kChamberMin; i <= kChamberMax; ++i) wall(game, cache, float(i), float(h), float(kChamberMax + 1));
      for (int j = kChamberMin; j <= kChamberMax; ++j) {
        wall(game, cache, float(kChamberMax + 1), float(h), float(j));
        wall(game, cache, float(kChamberMin - 1), float(h), float(j));
      }
    }
    mesh(game, m.arch, place(0.25f, 0, 45.5f, 1, float(kChamberMax) + 0.25f));
    for (int j = kChamberMin; j <= kChamberMax; ++j) {
      // Between 40 and 51 this leaves j = 41 and 49, two arches on each side wall.
      if (j % 8 != 1) continue;
      mesh(game, m.arch, place(kTile, kPi / 2, float(kChamberMax) + 0.25f, 1, float(j)));
      mesh(game, m.arch, place(kTile, kPi / 2, float(kChamberMin) - 0.75f, 1, float(j)));
    }
    const int px = nearest(x), pz = nearest(z);
    const ViewRange& v = game.view;
    // Both loops are clamped to 0..99 so that a point near the edge does not ask for cells outside
    // the grid.
    for (int k = std::min(px + v.nviewright, 99); k >= std::max(px - v.nviewleft, 0); --k)
      for (int l = std::min(pz + v.nviewup + 5, 99); l >= std::max(pz - v.nviewdown - 1, 0); --l)
        cell(game, cache, k, l, px, pz);
  });
}

void draw_bonushints(Game& game) {
  const double t = game.clock.nroundtime;
  const int32_t fps = engine_fps(game);
  // The warning waits until 5 s have passed because the hint below uses the same line at 580. A
  // rate of 0 shows no warning.
  if (fps > 0 && fps < 35 && t > 5) {
    draw_text(game, get_text(game, "Warning! Low FPS"), true, 0.6f, 580, 0);
    draw_text(game,
              get_text(game, "Use the graphics options (Extras, Options, Graphics) to draw faster: a lower render "
                             "scale, shaders or particles off, or a lower resolution"),
              true, 0.4f, 640, 0);
  }
  if (t < 5) {
    const char* hint = game.round.bolcrumble ? "Collect treasures, get the key and get back before the ground is broken"
                                             : "Press down all ground buttons to unlock the sacrophagus";
    draw_text(game, get_text(game, hint), true, 0.4f, 580, 0);
  }
}
