// Gates and doors: opening, closing, the bars that lock them and the wings of locked gates.
#include "game/creatures/mesh_tor.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/level/entity_factory.h"
#include "game/level/tile_codes.h"

using namespace tor_clock;

namespace {

constexpr float kGateScale = 0.125f;
constexpr float kPi = 3.14159265358979323846f;
// How far behind the hero a door he stands in draws its leaf: his back and backpack.
constexpr float kBehindHero = 0.3f;

bool locked_kind(int32_t typ) { return typ == tile::kLockedGate || typ == tile::kUnlockedGate; }

// The first animation of a model, posed at `frame` (static models have none).
void pose(TG2MeshInst* m, float frame) {
  // The order of the tests matters: front() on an empty list would be undefined, and a model
  // without a rig has no list to ask.
  if (!m || !m->Rig() || m->Rig()->Anims.empty()) return;
  m->FrameSet(m->Rig()->Anims.front().Name, frame);
}

}  // namespace

MeshTor::MeshTor(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtTor); }

MeshTor* add_tor(Game& game, float nx, float ny, int32_t typ, bool bolaufm) {
  return spawn_entity<MeshTor>(game, EntityGroup::Engine, "Error creating gate", [&](MeshTor& t) {
    t.ntyp = typ;
    t.bollocked = false;
    t.nlockpos = 0;
    t.bolAuf = bolaufm;
    if (bolaufm) game.fx().play_sfx(SfxDoorOpens, nx, ny, 0);
    const FixtureMeshes& f = game.fixtures.meshes;
    if (typ == tile::kLockedGate) {
      t.mesh = f.lockedarch;
      t.nrotatey = kPi / 2;
    } else {
      t.mesh = f.torleaf;
    }
    check_entity_mesh(game, t.mesh, "tor");
    t.nanimpos = 0;
    t.nscx = t.nscy = t.nscz = kGateScale;
    t.x = nx, t.y = ny, t.z = 0;
    t.richt = keine;
    t.pose_mesh(t.sanim, 0);
  });
}

// Puts the leaf fully down at once. With true it goes on to 1.7, about half a second, and then
// closes; with false neither flag is set and the gate stays open.
void MeshTor::sofortauf(bool bolchange) {
  bolAuf = bolchange;
  bolZu = false;
  nanimpos = 1;
}

// Also starts from the open position. With true the leaf rises from 1 to 0 in about 2.6 seconds;
// with false it stays where it is.
void MeshTor::sofortzu(bool bolchange) {
  bolZu = bolchange;
  bolAuf = false;
  nanimpos = 1;
}

void MeshTor::Update() {
  guard(game.errorlog, "Error updating gate", [&] {
    const float dt = game.step().dt;
    if (bolAuf) {
      nanimpos += kOpenRate * dt;
      // From shut, 1.7 is reached after about 1.2 seconds, though the leaf is already down at 1.
      // The part above 1 is waiting time: closing at 0.38 per second needs another 1.8 seconds
      // before the leaf begins to rise.
      if (nanimpos > kOpenTop) {
        bolAuf = false;
        bolZu = true;
        game.fx().play_sfx(SfxDoorOpens, x, y, z);
      }
    }
    // Not an else: a gate that has just passed the top starts closing in the same update.
    if (bolZu) {
      if (nanimpos > 0) nanimpos -= kCloseRate * dt;
      if (nanimpos <= 0) {
        nanimpos = 0;
        bolZu = false;
      }
    }
  });
}

void MeshTor::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error render gate", [&] {
    const float dt = float(game.clock.nframetime);
    // The wings of all locked gates move together, once per gate drawn.
    FixtureState& fs = game.fixtures;
    if (ntyp == tile::kLockedGate) {
      // A step is taken only if it fits, so the angle never drops below zero; a rest smaller than
      // one step stays.
      if (fs.nwingleft > kWingRate * dt) fs.nwingleft -= kWingRate * dt;
      if (fs.nwingright > kWingRate * dt) fs.nwingright -= kWingRate * dt;
    } else if (ntyp == tile::kUnlockedGate) {
      // Tested before the step, so a wing may end up to one step past its limit. With one gate
      // drawn, the left wing needs about 1.9 seconds and the right 1.25.
      if (fs.nwingleft < kWingLeftOpen) fs.nwingleft += kWingRate * dt;
      if (fs.nwingright < kWingRightOpen) fs.nwingright += kWingRate * dt;
    }
    // The bars take one second to come down.
    if (bollocked) nlockpos = std::min(1.0f, nlockpos + dt);
    draw();
  });
}

void MeshTor::draw() {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (!gfx || !game.res.meshrenderer) return;
  TG2MeshRenderer& renderer = *game.res.meshrenderer;
  FixtureState& fs = game.fixtures;
  const FixtureMeshes& f = fs.meshes;
  const TG2Mat scale = G2MatScaling(nscx, nscy, nscz);
  auto put = [&](TG2MeshInst* m, const TG2Mat& w) {
    if (!m || !m->Mesh()) return;
    gfx->Transforms.SetW(0, w);
    gfx->Transforms.ApplyW(0);
    m->Render(renderer, gfx->Transforms, gfx->Lights);
  };
  const TG2Mat at = scale * G2MatRotationY(nrotatey) * G2MatTranslation(x, y, z);
  // The hero walking in from the back of the passage at a level's start, or out into it
  // at the exit, stands behind the leaf's place for a moment: the leaf and the bars then
  // draw behind him, so he is never covered by the door he passes.
  float hero = -1e9f;
  if (const MeshPlayer* p = mesh_player(game))
    if (std::fabs(p->x - x) < 0.5f && std::fabs(p->y - y) < 0.5f && p->z > 0) hero = std::max(p->z, p->drawn_z());
  // The recess that puts the front of model `m` (posed as it is drawn) behind him.
  auto behind = [&](TG2MeshInst* m) {
    if (hero < 0 || !m) return kGateRecess;
    const TG2AABox box = m->BBox();
    return box.Empty ? kGateRecess : std::max(kGateRecess, hero + kBehindHero - box.Min.z * nscz);
  };
  if (mesh && mesh->Mesh()) {
    // The shared leaf takes the picture of this door.
    if (mesh == f.torleaf && !mesh->Materials.empty()) {
      TG2Texture2DBase*& diffuse = mesh->Materials.front().MapDiffuse;
      if (ntyp == tile::kEntranceDoor) diffuse = f.torleer;
      else if (ntyp == tile::kCryptSarcophagus || ntyp == tile::kCryptFalling) diffuse = f.torgruft;
      else if (ntyp == tile::kExit) diffuse = f.gitter;
    }
    pose_mesh(sanim, nanimpos);
    if (game.flow.nstate != StateMap) call_hook(game, game.hooks.set_lights, x, y);
    // The leaf sinks into the floor as it opens.
    const float sink = mesh == f.torleaf ? std::min(nanimpos, 1.0f) : 0.0f;
    const float recess = mesh == f.torleaf ? behind(mesh) : 0.0f;
    put(mesh, scale * G2MatRotationY(nrotatey) * G2MatTranslation(x, y - sink, z + recess));
  }
  if (ntyp == tile::kCryptSarcophagus) put(f.doorsarko, at);
  else if (ntyp == tile::kCryptFalling) put(f.doortreasure, at);
  if (!locked_kind(ntyp)) put(f.doorskull, at);
  if (locked_kind(ntyp)) {
    pose(f.wingleft, 10 * fs.nwingleft);
    put(f.wingleft, at);
    pose(f.wingright, 10 * fs.nwingright);
    put(f.wingright, at);
    if (f.sign && !f.sign->Materials.empty())
      f.sign->Materials.front().MapDiffuse = game.progress.nlevel % 5 == 3 ? f.signrune : f.signkey;
    put(f.sign, at);
    return;
  }
  put(f.bars, scale * G2MatTranslation(x, y + 1 - std::min(nlockpos, 1.0f), z + behind(f.bars)));
}
