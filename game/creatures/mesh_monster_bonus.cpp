// The monsters of the crematory: they fall in, stop now and then, and chase the hero over
// the chamber's floor (the x-z plane of levelbonus).
#include <cmath>

#include "game/core/game.h"
#include "game/creatures/collision.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"
#include "game/level/grid_queries.h"

using namespace monster_detail;

namespace {

// Seconds a monster killed in the chamber takes to sink out of sight.
constexpr float kChamberDeathTime = 1.5f;

float facing_of(TRicht r) {
  switch (r) {
    case links: return kPi / 2;
    case rechts: return -kPi / 2;
    case unten: return kPi;
    default: return 0;
  }
}

TRicht reverse(TRicht r) {
  switch (r) {
    case links: return rechts;
    case rechts: return links;
    case oben: return unten;
    case unten: return oben;
    default: return keine;
  }
}

}  // namespace

void MeshMonster::chamber_turn(TRicht to) {
  richt = to;
  nrotateto = facing_of(to);
  status = Gehen;
  set_monsteranim(true);
}

void MeshMonster::chamber_step(float dt) {
  const LevelState& lv = game.level;
  if (status == sterben) {
    // A dead monster sinks through the floor.
    ndietime += dt;
    y -= dt / 2;
    if (ndietime > kChamberDeathTime) Die();
    return;
  }
  if (game.round.bolcrumble && !bolgeist && y <= 0) {
    // It stands on the breaking floor of its cell and falls with it.
    const float crack = lv.levelcrack.at(cell_of(x), cell_of(z));
    y = -crack;
    if (crack > 1) {
      status = sterben;
      set_monsteranim(true);
      return;
    }
  }
  // 1. A ghost falling in out of a sarcophagus.
  if (y > 0) {
    if (!game.fx().sfx_playing(SfxGhost)) play(game, SfxGhost, *this);
    richt = keine;
    status = Stehen;
    y = std::max(0.0f, y - 2 * dt);
    return;
  }
  // 2.
  if (richt == keine) {
    if (status != Stehen) {
      status = Stehen;
      set_monsteranim(true);
    }
    status = Stehen;
  }
  // 3.
  if (CheckBonusBullets(game, *this)) {
    Hit(MonsterHitShot);
    if (status == sterben) return;
  }
  const float s = game.clock.nlevelstep, w = nwalkspeed;
  const int32_t dice = game.clock.nupdatedice;
  const bool centred = std::fabs(Round(z) - z) < s / 32 * w && std::fabs(Round(x) - x) < s / 32 * w;
  // 4. Now and then it stops on a cell.
  if (centred && dice == 0) {
    x = Round(x), z = Round(z);
    lastricht = richt;
    richt = keine;
    status = Stehen;
  }
  // 5. Toward the hero, where the floor is free.
  const KRSprite* hero = mesh_player(game);
  if (hero && ((centred && dice == 0) || status == Stehen)) {
    struct Way {
      TRicht r;
      float dx, dz;
      bool toward;
    };
    const Way ways[] = {{links, -1, 0, hero->x < x},
                        {oben, 0, -1, hero->z < z},
                        {rechts, 1, 0, hero->x > x},
                        {unten, 0, 1, hero->z > z}};
    for (const Way& way : ways) {
      if (!way.toward || dice >= 4 || richt == way.r) continue;
      if (!check_bonusfree(lv, Round(x) + way.dx, Round(z) + way.dz)) continue;
      chamber_turn(way.r);
    }
  }
  // 6. Walking; past a cell's centre the next cell must be free.
  if (status == Gehen && richt != keine) {
    const float dx = richt == links ? -1.0f : richt == rechts ? 1.0f : 0.0f;
    const float dz = richt == oben ? -1.0f : richt == unten ? 1.0f : 0.0f;
    x += dx * w * s / 12;
    z += dz * w * s / 12;
    const float cx = Round(x), cz = Round(z);
    const float past = (x - cx) * dx + (z - cz) * dz;
    if (past > w * s / 16 && !check_bonusfree(lv, cx + dx, cz + dz)) {
      x = cx, z = cz;
      richt = keine;
    }
  }
  // 7. Off again the way it came.
  if (status == Stehen && richt == keine && dice == 0 && lastricht != keine) {
    richt = lastricht;
    nrotateto = facing_of(richt);
    status = bolfliegt && check_solid(lv, true, Round(x), y) ? rennen : Gehen;
    set_monsteranim(true);
  }
  // 8. Ghosts drift through the others.
  if (bolgeist) return;
  if (CheckMonsterBonus(game, *this)) {
    if (game.Random(3) != 0) {
      const TRicht back = reverse(richt);
      if (back != keine) chamber_turn(back);
    } else {
      status = Stehen;
      set_monsteranim(true);
    }
  }
}
