// What a monster does in one update step.
#include <algorithm>
#include <cmath>

#include "game/core/guard.h"
#include "game/creatures/active_range.h"
#include "game/creatures/collision.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"

using namespace monster_detail;

namespace {

bool near_centre(float v, float tol) { return std::fabs(v - Round(v)) <= tol; }

KRSprite* player_of(Game& game) { return mesh_player(game); }

}  // namespace

void MeshMonster::Update() {
  guard(game.errorlog, "Error updating monsters", [&] {
    // Every rule here moves by the fixed step, never by the last frame's length.
    const float dt = game.step().dt;
    const KRSprite* player = player_of(game);
    // One laugh at a time: the player lies dying for many steps.
    if (player && player->status == sterben && ntyp == MonsterWizard && !game.fx().sfx_playing(SfxVoiceFirstLevel) &&
        !game.fx().sfx_playing(SfxWizardLaughs))
      play(game, SfxWizardLaughs, *this);
    nlifetime += dt;
    if (frozen()) return;
    const uint8_t state = game.flow.nstate;
    if (state == StateAction) {
      if (status == sterben) {
        // This may end in Die(), after which nothing more may be done with the monster in this
        // step.
        update_dying(dt);
        if (Dead()) return;
      } else {
        // A mummy starts at z 0.6, waits out its first second, then needs half a second at 1.2 per
        // second to reach the plane. While it rises it neither walks nor takes shots.
        if (z > 0 && nlifetime >= 1 && nlifetime <= 5) {
          // Rising out of the coffin into the play plane.
          z = std::max(0.0f, z - 1.2f * dt);
          return;
        }
        if (ntyp != MonsterSpider && CheckBullets(game, *this)) Hit(MonsterHitShot);
      }
    }
    // The factories set no segment, so the first step that gets this far fetches the one for the
    // current status.
    if (nanimend == 0) set_monsteranim(true);
    // The chamber monsters of the bonus level move by the bonus level's own rules.
    if (state == StateBonusLevel) {
      chamber_step(dt);
      return;
    }
    if (ntyp == MonsterWizard) wizard_spells();
    // The shot test above may have killed it in this very step.
    if (status == sterben) return;
    // The fall starts only near the middle of a column, and x is snapped to it, so that the
    // monster drops straight down the shaft and lands centred.
    if (bolfallen && !bolfalling && std::fabs(x - Round(x)) < 0.1f && !check_solid(game.level, true, Round(x), y)) {
      x = Round(x);
      bolfalling = true;
    }
    if (bolfalling) {
      update_fall(dt);
      return;
    }
    walk(dt);
  });
}

bool MeshMonster::frozen() const { return outside_active_range(game, x, y); }

// From z 0 at 4 per second it passes -2.1 after about half a second, or -3.1 behind front tiles
// 230 to 234. The rest of the two seconds it drops, then it is removed.
void MeshMonster::update_dying(float dt) {
  const uint8_t front = game.level.levelvorne.at(int(Round(x)), int(Round(y)));
  // It sinks back through the facade it stands in front of, else drops out of the level.
  if ((z > -3.1f && front >= 230 && front <= 234) || z > -2.1f)
    z -= 4 * dt;
  else
    y -= 3 * dt;
  ndietime += dt;
  if (ndietime > 2) {
    Die();
    return;
  }
  if (nart2 == 1) nrotatex += 2 * dt;
  if (nart2 == 2) nrotatex += 5 * dt;
}

// Only starts the cast; advance_anim calls release_spell when the animation has run out. A cast
// needs a dice below 2 and a one in three draw. It is then a quake one time in three if the player
// is within 5 cells, else a bolt.
void MeshMonster::wizard_spells() {
  if (status != Gehen && status != Stehen) return;
  if (game.clock.nupdatedice >= 2 || game.Random(3) != 0) return;
  const KRSprite* player = mesh_player(game);
  const bool close = player && std::hypot(player->x - x, player->y - y) < 5;
  // The draw stands before the distance test, so the count of random numbers does not depend on
  // where the player is.
  if (game.Random(3) == 0 && close) {
    play(game, SfxWizardQuake, *this);
    status = springen;
    set_monsteranim(true);
    smoke(game, x + 0.2f, y + 0.2f, 0.5f);
  } else {
    play(game, SfxWizardBolt, *this);
    status = feuern;
    set_monsteranim(true);
  }
}

// At 3 cells per second a drop of four cells takes about 1.33 seconds and is survived; five take
// over 1.6 and kill. One step must stay shorter than the 0.2 wide landing window, or the monster
// could pass through a floor.
void MeshMonster::update_fall(float dt) {
  y -= 3 * dt;
  nfalltime += dt;
  if (std::fabs(y - Round(y)) < 0.1f && check_solid(game.level, true, x, Round(y))) {
    y = Round(y);
    bolfalling = false;
    if (nfalltime > kDeadlyFall) {
      status = sterben;
      // Hit turns away a monster already in sterben, so a mummy killed by its fall is taken off
      // the count here and not a second time there.
      if (ntyp == MonsterMummy) game.monsters.nmummies = std::max(0, game.monsters.nmummies - 1);
      hurt_spill(game, x, y, z);
      play(game, SfxFallDeath, *this);
    }
    nfalltime = 0;
    richt = keine;
  }
}

// The mummy has no bolaufboden but is tested like the ground walkers. This matters when it picks a
// way; once under way, move() lets a faller step past the edge and Update starts the fall.
bool MeshMonster::ground_at(float nx) const {
  const bool below = bolaufboden || ntyp == MonsterMummy;
  return check_solid(game.level, below, nx, y);
}

void MeshMonster::walk(float dt) {
  const int32_t dice = game.clock.nupdatedice;
  if (richt == keine && status != Stehen && dice == 0 && (ntyp == MonsterSpike || ntyp == MonsterBat)) {
    status = Stehen;
    set_monsteranim(true);
    return;
  }
  // Gathers the wish for a fresh animation from the steps below, so that it is restarted once,
  // after the last change of status.
  bool renew = false;
  if (richt != keine) lastricht = richt;
  if (bolfliegt && status == Gehen && !check_solid(game.level, true, x, y)) {
    status = rennen;
    renew = true;
  }
  // Stop decisions.
  if (ntyp == MonsterBat) {
    if (nlastturn > 4 && dice < 2 && game.Random(8) == 0) richt = keine;
  } else if (near_centre(x, dt) && near_centre(y, dt) &&
             ((boloben && dice < 18) || (bolrechts && dice < 2 && nlastturn > 3 && game.Random(2) == 0))) {
    // Snapping to the cell keeps the next way on the grid. Kinds that can go up stop here often,
    // on any dice below 18; the others need a dice below 2, a coin toss and nlastturn above 3.
    x = Round(x);
    y = Round(y);
    richt = keine;
  }
  // A wizard standing still to cast finishes the cast (its end releases the spell).
  const bool casting = status == feuern || status == springen;
  if ((status == Stehen || richt == keine) && !casting && nlastturn > kSettle) {
    status = Stehen;
    // A ghost stays in Stehen while richt carries its drift, so once settled its steps end here
    // and move() is not reached.
    if (bolgeist) {
      wander_as_ghost(dt);
      return;
    }
    choose_direction(renew);
  }
  if (ntyp == MonsterBat && dice < 2 && game.Random(5) == 0) nrotateto = nrotateto != 0 ? 0 : kPi;
  move();
  nlastturn += dt;
  if (nlastturn > kSettle) {
    const float d = kDepthDrift * dt;
    if (z > d)
      z -= d;
    else if (z < -d)
      z += d;
    else
      z = 0;
  }
  // Ghosts pass through others. The very first step is left out too, as nlastturn then equals dt.
  if (!bolgeist && nlastturn > dt) meet_monsters(dt, renew);
  if (renew) set_monsteranim(true);
  calls_and_idles();
}

// At a cell middle, on a dice below 8, it draws anew: half the draws give a direction, half a
// halt. It drifts one cell per second and asks for no walls; only the level's frame turns it back.
void MeshMonster::wander_as_ghost(float dt) {
  if (game.clock.nupdatedice < 8 && near_centre(x, dt) && near_centre(y, dt)) {
    x = Round(x);
    y = Round(y);
    switch (game.Random(8)) {
      case 0: richt = links; nrotateto = kFaceLeft; break;
      case 1: richt = rechts; nrotateto = kFaceRight; break;
      case 2: richt = unten; nrotateto = 0; break;
      case 3: richt = oben; nrotateto = 0; break;
      default: richt = keine; nrotateto = 0; break;
    }
  }
  switch (richt) {
    case links: x -= dt; break;
    case rechts: x += dt; break;
    case unten: y -= dt; break;
    case oben: y += dt; break;
    default: break;
  }
  // Scene bounds: the level's frame.
  const float maxx = float(game.level.nlevelmaxx), maxy = float(game.level.nlevelmaxy);
  if (x > maxx) richt = links;
  if (x < 0) richt = rechts;
  if (y > maxy) richt = unten;
  if (y < 0) richt = oben;
  if (CheckBullets(game, *this)) Hit(MonsterHitShot);
}

// The order decides: left, up, right, down. A spike with both sides open goes left, and right only
// when left is barred. Kinds that can go up toss a coin for left and right, but take up whenever
// it is free and left was not taken. With no way open it stays standing and tries again next step.
void MeshMonster::choose_direction(bool& renew) {
  const LevelState& lv = game.level;
  TRicht pick = keine;
  if (check_free(lv, x - 1, y, true) && (!boloben || game.Random(2) == 0) && ground_at(x - 1) && bollinks) {
    pick = links;
    nrotateto = kFaceLeft;
  } else if (check_free(lv, x, y + 1, true) && boloben) {
    pick = oben;
    if (ntyp != MonsterBat && ntyp != MonsterGhost && ntyp != MonsterFlyer) nrotateto = kPi;
  } else if (check_free(lv, x + 1, y, true) && (!boloben || game.Random(2) == 0) && ground_at(x + 1) && bolrechts) {
    pick = rechts;
    nrotateto = kFaceRight;
  } else if (check_free(lv, x, y - 1, true) && bolunten) {
    pick = unten;
    if (ntyp != MonsterBat && ntyp != MonsterGhost && ntyp != MonsterFlyer) nrotateto = 0;
  }
  if (pick == keine) return;
  richt = richtgeh = pick;
  status = Gehen;
  // It was standing: the walk starts its animation afresh.
  renew = true;
}

void MeshMonster::move() {
  if ((status != Gehen && status != rennen) || richt == keine) return;
  const float v = nwalkspeed * (status == rennen ? 3.2f : 1.8f);
  const float s = v * game.clock.nlevelstep / 32;
  // Running doubles the sideways step on top of the higher speed: 2 * 3.2 against 1.8, about three
  // and a half times a walk. Up and down get no doubling.
  const float sx = status == rennen ? 2 * s : s;
  const float cx = Round(x), cy = Round(y);
  const LevelState& lv = game.level;
  auto sideways = [&](float dir) {
    const float next = x + dir;
    // Up to the middle of its own cell the way is free; beyond it the next cell must allow the
    // step. Going left with a step of 0.05, x 4.3 moves on unasked, while x 3.9 is tested and, if
    // refused, snaps back to 4.
    const bool freeMove = dir < 0 ? cx - x < sx : x - cx < sx;
    if (freeMove || (check_free(lv, next, y, true) && (bolfallen || ground_at(next)))) {
      x += dir * sx;
      return;
    }
    // A faller refused at a drop waits, facing on, until it can step off.
    if (bolfallen && !check_solid(lv, true, next, y)) return;
    richt = keine;
    x = Round(x);
  };
  switch (richt) {
    case links: sideways(-1); break;
    case rechts: sideways(1); break;
    case oben:
      // Below the middle by more than one step it climbs unasked, as from 4.6 towards 5; from
      // there on the cell above must be free.
      if (cy - y > s || check_free(lv, x, y + 1, true)) {
        y += s;
      } else {
        richt = keine;
        y = Round(y);
      }
      break;
    case unten:
      if (cy - y < s || check_free(lv, x, y - 1, true)) {
        y -= s;
      } else {
        richt = keine;
        y = Round(y);
      }
      break;
    default: break;
  }
}

void MeshMonster::meet_monsters(float dt, bool& renew) {
  // Waits until the turn is complete. The exact comparison works because turn() assigns nrotateto
  // itself on arrival.
  if (nrotateto != nrotatey) return;
  KRSprite* M = nullptr;
  bool met = false;
  const float x0 = x;
  if (richt == links) {
    // Probes a little ahead in the walking direction, then puts x back, so the test itself moves
    // nothing.
    x = x0 - 0.15f;
    met = CheckMonster(game, *this, M, ntyp);
    x = x0;
  }
  if (!met && richt == rechts) {
    x = x0 + 0.15f;
    met = CheckMonster(game, *this, M, ntyp);
    x = x0;
  }
  if (!met || !M) return;
  if (status == Gehen && nlastturn < kSettle) {
    status = Stehen;
    renew = true;
  }
  // Above kSettle, so a halted monster may pick a new way in the next step, yet below the 3 and 4
  // that the random stops in walk ask for.
  nlastturn = 2;
  // Each steps to its own side, never further than a quarter cell out of the play plane.
  if (M->z >= z) {
    // The two part to opposite sides, up to 0.25 each and so half a cell in all. At equal z the
    // other one takes the positive side.
    if (M->z < kDepthLimit) M->z = std::min(M->z + kDepthDrift * dt, kDepthLimit);
    if (z > -kDepthLimit) z = std::max(z - dt, -kDepthLimit);
  } else {
    if (M->z > -kDepthLimit) M->z = std::max(M->z - kDepthDrift * dt, -kDepthLimit);
    if (z < kDepthLimit) z = std::min(z + dt, kDepthLimit);
  }
  // When both go the same way the other is turned round, or they would walk on together. Flyers
  // and bats are left alone.
  if (!bolfliegt && ntyp != MonsterBat && M->richt == richt && (richt == links || richt == rechts)) {
    M->richt = richt == links ? rechts : links;
    if (auto* other = dynamic_cast<MeshMonster*>(M)) other->nrotateto = M->richt == links ? kFaceLeft : kFaceRight;
  }
}

void MeshMonster::calls_and_idles() {
  const float step = game.clock.nlevelstep;
  const bool bee = bee_world(game.progress.nwelt);
  if (Round(game.Random(12500) * step) == 0) {
    if (ntyp == MonsterSpike || ntyp == MonsterFlyer) {
      // This idle halts the walk, as move() acts only in Gehen and rennen. When it runs out
      // advance_anim sets Stehen, and walk picks a way again.
      status = stehen2;
      set_monsteranim(true);
      play(game, ntyp == MonsterSpike ? SfxMonsterCall : bee ? SfxBeeCall : SfxFlyerCall, *this);
    }
    const KRSprite* player = mesh_player(game);
    // Without a player the distance is taken from the menu's focus point, and a coin toss drops
    // half of the calls.
    const bool heard = player ? std::hypot(player->x - x, player->y - y) < 6
                              : std::hypot(game.monsters.menufocusx - x, game.monsters.menufocusy - y) < 6 &&
                                    game.Random(2) == 0;
    if (heard) {
      Sfx call = SfxMonsterCall;
      switch (ntyp) {
        case MonsterFlyer: call = bee ? SfxBeeCall : SfxFlyerCall; break;
        case MonsterMouse: call = SfxMouseCall; break;
        case MonsterGoblin: call = SfxGoblinCall; break;
        case MonsterMummy: call = SfxMummyCall; break;
        case MonsterFrog:
        case MonsterBigFrog: call = SfxFrogCall; break;
        default: break;
      }
      play(game, call, *this);
    }
  }
  if (ntyp == MonsterBat && Round(game.Random(20000) * step) == 0) play(game, SfxBatFlutter, *this);
}
