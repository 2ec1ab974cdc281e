// Drawing a trap: the moving part, the saw blade, the shake before a shot, the monster
// base's lid, and the dirt that trickles while its clock stands at the start.
#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_monster_detail.h"

using namespace monster_detail;
using namespace falle_clock;

namespace {

// Draws a trap from the state its update step leaves behind: the clock nanimpos poses the monster
// base's lid, nYmove places the moving part, and bolwackel switches the shake on. Render draws
// through draw_body and then counts the hit tint down by frame time. part_position and world give
// the unshaken placement; draw_body multiplies the shake on last, so callers of world never see
// it.
const TG2Color kHitTint(255, 136, 136, 255);
constexpr float kBladeSpin = 3.0f;  // radians per second of round time

}  // namespace

TG2Vec3 MeshFalle::part_position() const {
  switch (ntyp) {
    case FalleSpikesUp:
    case FalleSawUp: return {xbase + nXmove, ybase + nYmove, z};
    // Hanging traps are mirrored: nYmove runs from 0 (out) to -0.7 (retracted), so subtracting it
    // lifts the part from ybase + 1 to ybase + 1.7.
    case FalleSpikesDown:
    case FalleSawDown: return {xbase + nXmove, ybase + 1 - nYmove, z};
    default: return {x, y, z};
  }
}

TG2Mat MeshFalle::world() const {
  const TG2Vec3 p = part_position();
  return G2MatScaling(nscx, nscy, nscz) * G2MatRotationX(nrotatex) * G2MatRotationY(nrotatey) *
         G2MatRotationZ(nrotatez) * G2MatTranslation(p.x, p.y, p.z);
}

void MeshFalle::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering trap", [&] {
    if (Dead()) return;
    const float dt = float(game.clock.nframetime);
    // The lid stays at frame 0 until 3.4, reaches frame 30 at 3.8 and frame 120 at 5.0; a clock
    // winding back plays it in reverse.
    if (ntyp == FalleMonsterBase)
      pose_mesh(sanim, nanimpos <= kBaseAnimFrom ? 0.0f : (nanimpos - kBaseAnimFrom) * kBaseAnimRate);
    draw_body();
    if (nhittime > 0) nhittime -= dt;
    if (nanimpos <= 0 && game.flow.nstate != StateChallenge && Round(game.Random(120) * game.clock.nlevelstep) == 0) {
      ParticleSpawn p;
      p.kind = ParticleKind::PuffTimed;
      p.sprite = ParticleSprite::Dirt;
      p.x = x, p.y = y + game.Random(8) / 40.0f, p.z = z;
      p.small = true;
      p.lifetime = 1000;
      game.fx().spawn_particle(p);
    }
  });
}

void MeshFalle::draw_body() {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (!gfx || !game.res.meshrenderer || !mesh || !mesh->Mesh()) return;
  // The shake is drawn anew every frame.
  TG2Mat shake = G2MatTranslation(0, 0, 0);
  if (bolwackel)
    shake = G2MatTranslation(game.Random(10) / 120.0f, game.Random(10) / 120.0f, game.Random(10) / 120.0f);
  if (game.flow.nstate != StateChallenge) call_hook(game, game.hooks.set_lights, x, y);
  const TG2Color ambient = gfx->RenderStates.Ambient();
  const bool tinted = nhittime > 0;
  if (tinted) gfx->RenderStates.SetAmbient(kHitTint);
  auto restore = [&] {
    if (tinted) gfx->RenderStates.SetAmbient(ambient);
  };
  try {
    gfx->Transforms.SetW(0, world() * shake);
    gfx->Transforms.ApplyW(0);
    mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
    if (mesh2 && mesh2->Mesh()) {
      const float by = ntyp == FalleSawUp ? ybase + nYmove + 0.4f : ybase - nYmove + 0.6f;
      const TG2Mat blade = G2MatScaling(nscx, nscy, nscz) * G2MatRotationZ(kBladeSpin * float(game.clock.nroundtime)) *
                           G2MatTranslation(xbase + nXmove, by, z);
      gfx->Transforms.SetW(0, blade * shake);
      gfx->Transforms.ApplyW(0);
      mesh2->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
