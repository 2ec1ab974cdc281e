/*
 * Answers questions about the level's cells and makes the few changes that shots and level
 * building need. Float positions go through cell_of first, so a query and an entity's position
 * round alike. A shot enters at check_bulletlevel, which reads the middle and back layers, lets a
 * rocket clear the cell through destroy_wall, then offers the hit to hit_trap_or_stone. The
 * remaining functions work on whole layers or on the door table.
 */
#include "game/level/grid_queries.h"

#include <cmath>

#include "game/core/error_log.h"
#include "game/core/game_effects.h"
#include "game/level/kr_sprite.h"
#include "game/level/spawn_table.h"
#include "game/level/tile_codes.h"

int cell_of(double v) {
  // Far outside the grid is just "outside"; this keeps the conversion defined.
  if (!(v > -1e6 && v < 1e6)) return -1000000;
  // nearbyint follows the current rounding mode, which the game never changes from
  // round-to-nearest-even; std::round would send 0.5 to 1.
  return int(std::nearbyint(v));
}

namespace {

constexpr int kWallDust = 51;
constexpr int kWallDebris = 30;

}  // namespace

bool check_free(const LevelState& lv, float x, float y, bool noStairs) {
  int cx = cell_of(x), cy = cell_of(y);
  if (!GridLayer::Inside(cx, cy)) return true;
  uint8_t c = lv.levelmitte.at(cx, cy);
  if (tile::IsBlocked(c)) return false;
  return !(noStairs && tile::IsStair(c));
}

bool check_stand(const LevelState& lv, float x, float y, bool noStairs) {
  int cx = cell_of(x), cy = cell_of(y);
  if (!GridLayer::Inside(cx, cy)) return true;
  if (!check_free(lv, x, y, noStairs)) return false;
  // Standing needs something in the cell itself or in the one below; only when both are 0 is there
  // no footing.
  return !(lv.levelmitte.at(cx, cy) == 0 && lv.levelmitte.at(cx, cy - 1) == 0);
}

bool check_solid(const LevelState& lv, bool below, float x, float y) {
  int cx = cell_of(x), cy = cell_of(y);
  if (cx < 0 || cx >= GridLayer::kSize) return false;
  if (below) {
    // The bounds apply to the neighbour that is read, not to the position: cy may equal kSize, one
    // row past the grid, because row kSize - 1 is the one tested. The upward test mirrors this and
    // accepts cy = -1, which reads row 0.
    if (cy < 1 || cy > GridLayer::kSize) return false;
    return tile::IsSolidGround(lv.levelmitte.at(cx, cy - 1));
  }
  if (cy > GridLayer::kSize - 2 || cy < -1) return false;
  return tile::IsSolidGround(lv.levelmitte.at(cx, cy + 1));
}

bool check_bonusfree(const LevelState& lv, float x, float z) {
  int cx = cell_of(x), cz = cell_of(z);
  if (!GridLayer::Inside(cx, cz)) return true;
  uint8_t c = lv.levelbonus.at(cx, cz);
  return c < 200 || c == tile::kUnlockedGate;
}

void destroy_wall(LevelState& lv, GameEffects& fx, int32_t x, int32_t y) {
  lv.levelmitte.set(x, y, tile::kEmpty);
  // Only the occupied marker is removed from the back layer; another code there stays and can
  // still count as a bullet wall for the next shot.
  if (lv.levelhinten.at(x, y) == tile::kOccupied) lv.levelhinten.set(x, y, tile::kEmpty);
  fx.play_sfx(SfxWallBreaks, float(x), float(y), 1.0f);
  fx.emit_dust(x, y, kWallDust);
  fx.emit_debris(x, y, kWallDebris);
}

bool hit_trap_or_stone(TG2Group* engine, int32_t x, int32_t y, int32_t hitKind) {
  if (!engine) return false;
  // Traps and stones in one walk over the list: the first of either kind wins.
  for (int32_t i = 0; i < engine->Count(); ++i) {
    TG2GroupItem* item = engine->Items(i);
    if (item->Kind() != ArtFalle && item->Kind() != ArtFallStein) continue;
    auto* e = static_cast<KRSprite*>(item);  // only entities file under these kinds
    if (cell_of(e->x) == x && cell_of(e->y) == y) {
      e->Hit(hitKind);
      return true;
    }
  }
  return false;
}

bool check_bulletlevel(LevelState& lv, GameEffects& fx, ErrorLog& log, TG2Group* engine, int32_t hitKind, float x,
                       float y) {
  try {
    const bool rocket = hitKind == 1;
    double yy = y;
    // At y = 3.6 a bullet is tested in row 3 (3.4 rounded), a rocket in row 4.
    if (!rocket) yy -= 0.2;  // bullets fly a little below the gun's height
    int cx = cell_of(x), cy = cell_of(yy);
    // Leaving the level's measured extent counts as a hit. This comes before the layers are read,
    // and nlevelmaxx and nlevelmaxy themselves still belong to the level.
    if (cx < 0 || cy < 0 || cx > lv.nlevelmaxx || cy > lv.nlevelmaxy) return true;
    if (!tile::IsBulletWall(lv.levelmitte.at(cx, cy)) && !tile::IsBulletWall(lv.levelhinten.at(cx, cy)))
      return false;
    if (rocket) {
      fx.shake_camera(0.5f);
      destroy_wall(lv, fx, cx, cy);
    }
    if (hit_trap_or_stone(engine, cx, cy, hitKind)) return true;
    // A rocket has hit the wall even when no trap or stone was there to take it.
    return rocket;
  } catch (...) {
    log.write_errorlog("Error in check_bulletlevel");
    return false;
  }
}

void transport_target(const LevelState& lv, int32_t x, int32_t y, int32_t& targetx, int32_t& targety) {
  // The first matching record wins if two share a door cell.
  for (const DoorRecord& d : lv.doortable) {
    if (d.doorx == x && d.doory == y) {
      targetx = d.targetx;
      targety = d.targety;
      return;
    }
  }
  targetx = x;
  targety = y;
}

void calc_levelsize(LevelState& lv, int nwelt) {
  lv.nlevelmaxx = 1;
  lv.nlevelmaxy = 1;
  // 1..91 as the editor's largest frame ends there; cells beyond never count.
  for (int x = 1; x <= 91; ++x) {
    for (int y = 1; y <= 91; ++y) {
      if (tile::IsSizeWall(lv.levelvorne.at(x, y)) || tile::IsSizeWall(lv.levelmitte.at(x, y)) ||
          tile::IsSizeWall(lv.levelhinten.at(x, y))) {
        if (x > lv.nlevelmaxx) lv.nlevelmaxx = x;
        if (y > lv.nlevelmaxy) lv.nlevelmaxy = y;
      }
    }
  }
  // Outside world 4 the width ends one column before the last wall: a rightmost wall at x = 40
  // gives 39, and a level without walls gives 0. The height is never reduced.
  if (nwelt != 4) lv.nlevelmaxx -= 1;
}

void recode_ropes(GridLayer& mitte) {
  // Bottom to top, so the cell below is already recoded and the one above is not.
  for (int x = 0; x < GridLayer::kSize; ++x) {
    for (int y = 0; y < GridLayer::kSize; ++y) {
      if (!tile::IsRope(mitte.at(x, y))) continue;
      if (tile::IsRope(mitte.at(x, y + 1))) mitte.set(x, y, tile::kRopeMiddle);
      // This runs second so that it overrides the middle code. Ropes in rows 3 to 5 become bottom,
      // middle and an unchanged top; a single rope cell becomes a bottom piece.
      if (!tile::IsRope(mitte.at(x, y - 1))) mitte.set(x, y, tile::kRopeBottom);
    }
  }
}

// Cell (99, 99) lies beyond the 1..91 range that calc_levelsize scans, so the marker cannot change
// the level's size.
bool has_edited_marker(const LevelState& lv) { return lv.levelvorne.at(99, 99) == tile::kEditedMarker; }

void set_edited_marker(LevelState& lv) { lv.levelvorne.set(99, 99, tile::kEditedMarker); }

std::string level_statistics(const GridLayer& mitte) {
  int hearts = 0, treasures = 0, monsters = 0, bonus = 0, levelup = 0;
  for (uint8_t c : mitte.bytes()) {
    if (c == tile::kHeart) ++hearts;
    if (tile::IsTreasure(c)) ++treasures;
    // Counted as construction will make them: codes past the monster types are cleared.
    if (const SpawnEntry* e = find_spawn(SpawnLayer::Middle, c); e && e->art == ArtMonster) ++monsters;
    if (c == tile::kCryptSarcophagus || c == tile::kCryptFalling) ++bonus;
    if (c == tile::kLevelUp) ++levelup;
  }
  return "Hearts:" + std::to_string(hearts) + " Treasures:" + std::to_string(treasures) +
         " Monster: " + std::to_string(monsters) + " Bonus:" + std::to_string(bonus) +
         " LevelUp:" + std::to_string(levelup);
}
