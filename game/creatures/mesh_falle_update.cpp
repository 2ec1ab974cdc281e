// What a trap does in one update step: its clock, the moving part, shaking, firing, and the
// monster base's mummies.
#include <cmath>

#include "game/core/guard.h"
#include "game/creatures/active_range.h"
#include "game/creatures/collision.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"

using namespace monster_detail;
using namespace falle_clock;

// Advances one trap by a fixed step, with nanimpos as the clock the other rules read. Outside a
// challenge a trap beyond the active range stands still, clock included. The clock moves first,
// then bullets are checked, and a trap that dies there does nothing more. After that come the
// moving part, the shake, the mummy and the shot; move_part and fire set the clock back to 0 and
// so start the next cycle. A closed monster base winds its clock back instead, taking about 9
// seconds from 5.0 to 0.
void MeshFalle::Update() {
  guard(game.errorlog, "Error updating trap", [&] {
    if (Dead()) return;
    const bool challenge = game.flow.nstate == StateChallenge;
    if (!challenge && frozen()) return;
    // Every rule here moves by the fixed step, never by the last frame's length.
    const float dt = game.step().dt;
    const float before = nanimpos;
    if (ntyp == FalleMonsterBase && !bolaufmachen) {
      // A closed base winds its clock back, slower, and opens again at 0.
      nanimpos -= dt / kBaseCloseSlowdown;
      if (nanimpos < 0) bolaufmachen = true;
    } else {
      nanimpos += dt;
    }
    nnohurt -= dt;
    // A rocket touching the trap gives it its hit there.
    CheckBullets(game, *this);
    if (Dead()) return;
    if (bolhochrunter && nanimpos > kRetracted) move_part(dt);
    if (ntyp == FalleDragon && !challenge)
      bolwackel = nanimpos > kDragonShakes;
    else
      bolwackel = bolshoot && nanimpos > kShooterShakes && nanimpos < kShooterFires;
    if (ntyp == FalleMonsterBase) {
      // Comparing the clock before and after the step gives one call per forward pass, say from
      // 3.79 to 3.81. Winding back crosses 3.8 too, but bolaufmachen is false then.
      if (bolaufmachen && before <= kBaseSpawns && nanimpos > kBaseSpawns) base_spawns();
      if (nanimpos > kBaseCloses) {
        bolaufmachen = false;
        bolMonsterCreated = false;
      }
    }
    if (bolshoot && nanimpos > (ntyp == FalleDragon ? kDragonFires : kShooterFires)) fire();
  });
}

bool MeshFalle::frozen() const { return outside_active_range(game, x, y); }

// Rises 0.7 at 2 per second, about 0.35 s, then sinks at 0.5 per second, about 1.4 s. The clock
// returns to 0 only when the part is back in, which starts the 1.2 s wait again.
void MeshFalle::move_part(float dt) {
  if (bolhoch) {
    nYmove += kRiseRate * dt;
    if (nYmove > kPartOut) {
      nYmove = kPartOut;
      bolhoch = false;
      if (!game.fx().sfx_playing(SfxSpikesOut)) game.fx().play_sfx(SfxSpikesOut, x, y, z);
    }
    return;
  }
  nYmove -= kSinkRate * dt;
  if (nYmove < kPartIn) {
    nYmove = kPartIn;
    bolhoch = true;
    nanimpos = 0;
  }
}

void MeshFalle::base_spawns() {
  MonsterState& m = game.monsters;
  // This is asked once per opening, so a base that finds the limit reached stays empty until it
  // next opens.
  if (bolMonsterCreated || m.nmummies >= m.nmummylimit) return;
  m.nmummies += 1;
  add_monster(game, x, y, MonsterMummy);
  bolMonsterCreated = true;
}

void MeshFalle::fire() {
  game.fx().play_sfx(SfxTrapFires, x, y, z);
  if (ntyp == FalleTwinRight) game.fx().play_sfx(SfxTrapFires, x, y, z);
  const float twinMouth = game.Random(2) == 0 ? 0.6f : 0.2f;
  switch (ntyp) {
    case FalleCobraLeft: add_bullet(game, x - 0.6f, y + 0.45f, BulletAcid, links); break;
    case FalleCobraRight: add_bullet(game, x + 0.6f, y + 0.45f, BulletAcid, rechts); break;
    case FalleIslandLeft: add_bullet(game, x - 0.6f, y + 0.35f, BulletFireRock, links); break;
    case FalleIslandRight: add_bullet(game, x + 0.6f, y + 0.35f, BulletFireRock, rechts); break;
    case FalleTwinLeft: add_bullet(game, x - 0.6f, y + twinMouth, BulletAcid, links); break;
    case FalleTwinRight: add_bullet(game, x + 0.6f, y + twinMouth, BulletAcid, rechts); break;
    case FalleDragon: add_bullet(game, x, y + 0.45f, BulletFireRock, keine); break;
    default: break;
  }
  // Without the reset the clock would stay past its threshold and the trap would fire on every
  // step.
  nanimpos = 0;
}
