// Breakable walls: dropping, tumbling, lying as rubble.
#include "game/creatures/mesh_fallstein.h"

#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"
#include "game/level/entity_factory.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"

using namespace monster_detail;
using namespace fallstein_clock;

// Runs a stone block through three states kept in two flags: standing (both false), falling, and
// at rest. add_FallStein builds it standing; Update starts the fall when the player is close and
// check_leerengine allows it, moves the block by the fixed step, and finally writes the solid code
// into the middle layer. Render only reads that state, for the pose and for the choice between
// dirt and splinters. A rocket ends the block in any state through Hit.
MeshFallStein::MeshFallStein(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtFallStein); }

MeshFallStein* add_FallStein(Game& game, float nx, float ny, int32_t typ) {
  return spawn_entity<MeshFallStein>(game, EntityGroup::Engine, "Error creating fallstein", [&](MeshFallStein& s) {
    s.bolfallen = s.bolfalling = false;
    s.mesh = game.fixtures.meshes.stone;
    check_entity_mesh(game, s.mesh, "fallstein");
    s.gefallen = 0;
    s.ntyp = typ;
    s.nscx = s.nscy = s.nscz = 0.125f;
    s.x = nx, s.y = ny, s.z = 0;
    s.pose_mesh(s.sanim, 0);
  });
}

void MeshFallStein::Update() {
  guard(game.errorlog, "Error updating fallstein", [&] {
    const float dt = game.step().dt;
    if (!bolfalling && !bolfallen) {
      const KRSprite* p = mesh_player(game);
      if (p && std::hypot(p->x - x, p->y - y) < kTrigger && check_leerengine(game, this, x, y)) {
        bolfalling = true;
        game.fx().play_sfx(SfxStoneFalls, x, y, z);
      }
    }
    // A fall begun just above already moves in this same step.
    if (!bolfalling) return;
    y -= kFallRate * dt;
    gefallen += kFallRate * dt;
    // The type's share is added per step and not scaled by dt: type 3 turns an extra 0.1 radians
    // about X each step, type 0 none.
    nrotatex += dt + ntyp / 30.0f;
    nrotatey += dt + ntyp / 32.0f;
    // The fall goes on while the spot 0.15 below is free and at most 1.1 cells are covered, about
    // 0.14 s at 8 cells per second. A block from y = 5 with free space below stops just under 3.9,
    // and rounding marks cell 4 as solid.
    if (check_free(game.level, x, y - 0.15f, false) && gefallen <= kMaxFall) return;
    game.level.levelmitte.set(int(Round(x)), int(Round(y)), tile::kSolidObject);
    bolfalling = false;
    bolfallen = true;
  });
}

void MeshFallStein::Hit(int32_t nhitArt) {
  if (nhitArt != TrapHitRocket) return;
  game.fx().shake_camera(0.5f);
  Die();
}

void MeshFallStein::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error render fallstein", [&] {
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    if (gfx && game.res.meshrenderer && mesh && mesh->Mesh()) {
      gfx->Transforms.SetW(0, G2MatScaling(nscx, nscy, nscz) * G2MatRotationX(nrotatex) * G2MatRotationY(nrotatey) *
                                  G2MatRotationZ(nrotatey / 2) * G2MatTranslation(x, y, z));
      gfx->Transforms.ApplyW(0);
      call_hook(game, game.hooks.set_lights, x, y);
      mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
    }
    const int32_t dice = game.clock.nupdatedice;
    if (bolfalling && dice < 50) {
      ParticleSpawn p;
      p.kind = ParticleKind::PuffTimed;
      p.sprite = ParticleSprite::Dirt;
      p.x = x + game.Random(40) / 40.0f, p.y = y + game.Random(40) / 40.0f, p.z = game.Random(10) / 40.0f;
      p.small = true;
      p.lifetime = 1000;
      game.fx().spawn_particle(p);
    } else if (!bolfalling && dice == 0) {
      ParticleSpawn p;
      p.kind = ParticleKind::FlakeTimed;
      p.sprite = ParticleSprite::StoneSplinter;
      p.x = x + game.Random(40) / 40.0f, p.y = y - 0.1f - game.Random(10) / 40.0f, p.z = game.Random(10) / 40.0f;
      p.small = true;
      p.lifetime = uint32_t(1000 + game.Random(500));
      game.fx().spawn_particle(p);
    }
  });
}
