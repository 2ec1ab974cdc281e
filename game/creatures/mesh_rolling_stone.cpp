// Rolling stones of the challenge track.
#include "game/creatures/mesh_rolling_stone.h"

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/entity_factory.h"

using namespace rollingstone;

MeshRollingStone::MeshRollingStone(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtFallStein); }

MeshRollingStone* add_bonusrollingstone(Game& game, int32_t typ, float nx) {
  if (game.flow.bolbonuslock || !game.challenge.schallengestart.empty()) return nullptr;
  // The clock goes back to 0 before the spawn, so it restarts even when no stone comes out of it.
  game.clock.ntotaltime = 0;
  return spawn_entity<MeshRollingStone>(game, EntityGroup::Bonus, "Error creating bonusmonster", [&](MeshRollingStone& s) {
    s.nnohurt = 0;
    s.ntyp = typ;
    s.mesh = game.challenge.rollingstone.get();
    check_entity_mesh(game, s.mesh, "rolling");
    s.nscx = s.nscy = s.nscz = kScale;
    s.nrotatey = 0;
    s.x = nx > 0 ? nx : float(47 + game.Random(6));
    // It starts 4 cells up and reaches its rolling height of 0.77 after about 0.4 s at 8 cells per
    // second.
    s.y = 4;
    s.z = 0;
    s.nanimpos = 0;
    s.richt = keine;
    s.status = Gehen;
    s.pose_mesh(s.sanim, 0);
  });
}

void MeshRollingStone::Update() {
  guard(game.errorlog, "Error updating rolling stone", [&] {
    const float dt = game.step().dt;
    nnohurt -= dt;
    // Falling and rolling exclude each other: z stands still until a step begins with y at
    // kRadius. The clamp keeps a long step from sinking the stone into the floor.
    if (y > kRadius) {
      y -= kDropRate * dt;
      if (y < kRadius) y = kRadius;
    } else {
      y = kRadius;
      z += kRollRate * dt;
    }
    if (z > kGoneAt) Die();
  });
}

void MeshRollingStone::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering rolling stone", [&] {
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    if (!gfx || !game.res.meshrenderer || !mesh || !mesh->Mesh()) return;
    // The angle comes straight from the round's clock, not from the distance rolled, so all stones
    // turn in step.
    nrotatex = kSpinRate * float(game.clock.nroundtime);
    // Scale, then spin, then move: the spin has to come before the translation, or the stone would
    // swing around the world's origin.
    gfx->Transforms.SetW(0, G2MatScaling(nscx, nscy, nscz) * G2MatRotationX(nrotatex) * G2MatTranslation(x, y, z));
    gfx->Transforms.ApplyW(0);
    // In the challenge the lights hook places the track's lights around (x, depth).
    call_hook(game, game.hooks.set_lights, x, z);
    mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
  });
}

// Update counts this down by dt, and it runs on below zero.
void MeshRollingStone::Hit(int32_t) { nnohurt = kHarmless; }
