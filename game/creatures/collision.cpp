#include "game/creatures/collision.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/g2_math.h"
#include "game/core/game.h"
#include "game/creatures/mesh_bullet.h"
#include "game/level/kr_sprite.h"
#include "game/creatures/mesh_player.h"

namespace {

// Monster types the player rules single out.
constexpr int32_t kBat = 1;
constexpr int32_t kSpider = 2;
constexpr int32_t kMouse = 5;
// A bat reaches a climbing player only from behind: their facings differ by more than
// this (half a turn less a little).
constexpr double kBatBehind = 3.14159265358979323846 - 0.2;
// A spike's moving part at or below this height is retracted and harmless.
constexpr float kSpikeRetracted = -0.3f;

bool is_mortal(const KRSprite& e) { return e.nart == ArtMonster || e.nart == ArtFalle; }

// Dead at the next sweep, or (a monster or trap) already dying: invisible to every check.
bool gone(const KRSprite& e) { return e.Dead() || (is_mortal(e) && e.status == sterben); }

KRSprite* sprite(TG2GroupItem* item) { return static_cast<KRSprite*>(item); }

TG2Mat world_of(const KRSprite& e, float z) {
  TG2Mat m = G2MatScaling(e.nscx, e.nscy, e.nscz);
  // A trap stands turned by its own angles (upside-down spikes hang from the ceiling).
  if (e.nart == ArtFalle) m = m * G2MatRotationX(e.nrotatex) * G2MatRotationY(e.nrotatey) * G2MatRotationZ(e.nrotatez);
  return m * G2MatTranslation(e.x, e.y, z);
}

bool overlap(const TG2AABox& a, const TG2AABox& b) {
  return a.Min.x <= b.Max.x && b.Min.x <= a.Max.x && a.Min.y <= b.Max.y && b.Min.y <= a.Max.y &&
         a.Min.z <= b.Max.z && b.Min.z <= a.Max.z;
}

// The kind lists of `group` (null: empty).
const std::vector<TG2GroupItem*>& kind_list(TG2Group* group, EntityArt art) {
  static const std::vector<TG2GroupItem*> kNone;
  return group ? entities_of(*group, art) : kNone;
}

// The entities of the given kinds near `b` (within one cell on every axis, the only ones
// MeshCollision can find), in the group's list order. The kind lists each keep that
// order, so only when several kinds meet near `b` does their merged order need the list.
std::vector<KRSprite*> near_in_order(TG2Group& group, const KRSprite& b, std::initializer_list<EntityArt> arts) {
  std::vector<KRSprite*> found;
  for (EntityArt art : arts)
    for (TG2GroupItem* item : entities_of(group, art)) {
      KRSprite* e = sprite(item);
      if (e != &b && std::fabs(e->x - b.x) <= 1 && std::fabs(e->y - b.y) <= 1 && std::fabs(e->z - b.z) <= 1)
        found.push_back(e);
    }
  if (found.size() > 1) {
    std::vector<std::pair<int32_t, KRSprite*>> ranked;
    ranked.reserve(found.size());
    for (int32_t i = 0; i < group.Count() && ranked.size() < found.size(); ++i) {
      KRSprite* e = sprite(group.Items(i));
      if (std::find(found.begin(), found.end(), e) != found.end()) ranked.emplace_back(i, e);
    }
    found.clear();
    for (auto& r : ranked) found.push_back(r.second);
  }
  return found;
}

// The monster rules of the tomb: whether monster `m` can reach the player as it stands.
bool monster_reaches(const KRSprite& m, const MeshPlayer& p) {
  switch (m.ntyp) {
    case kMouse:
      return p.status != klettern;
    case kBat:
      return p.status != klettern || std::fabs(double(m.nrotatey) - double(p.nrotatey)) > kBatBehind ||
             p.nrotatey == 1.0f;
    case kSpider:
      return p.status != ducken;
    default:
      return true;
  }
}

}  // namespace

bool MeshCollision(Game& game, KRSprite* a, KRSprite* b) {
  if (!a || !b) {
    game.write_errorlog("Nil in MeshCollision");
    return false;
  }
  try {
    if (a == b) return false;
    if (std::fabs(a->x - b->x) > 1 || std::fabs(a->y - b->y) > 1 || std::fabs(a->z - b->z) > 1) return false;
    const TG2AABox& boxA = a->own_box();
    const TG2AABox& boxB = b->own_box();
    if (boxA.Empty || boxB.Empty) return false;
    // In a tomb depth is only for show: b is taken into a's depth.
    const float bz = game.flow.nstate == StateAction ? a->z : b->z;
    return overlap(boxA.Transformed(world_of(*a, a->z)), boxB.Transformed(world_of(*b, bz)));
  } catch (...) {
    game.write_errorlog("Error in MeshCollision");
    return false;
  }
}

bool CheckBullets(Game& game, KRSprite& s) {
  try {
    if (s.nart != ArtMonster && s.nart != ArtFalle) return false;
    for (TG2GroupItem* item : kind_list(game.engine.get(), ArtBullet)) {
      KRSprite* shot = sprite(item);
      if (shot->Dead()) continue;
      if (s.nart == ArtMonster) {
        if (shot->ntyp != BulletPistol && shot->ntyp != BulletRocket) continue;
        if (!MeshCollision(game, shot, &s)) continue;
        shot->Hit(BulletHitTomb);
        return true;
      }
      if (shot->ntyp != BulletRocket || !MeshCollision(game, shot, &s)) continue;
      s.Hit(TrapHitRocket);
      return true;
    }
    return false;
  } catch (...) {
    game.write_errorlog("Error in CheckBullets");
    return false;
  }
}

bool CheckMonster(Game& game, KRSprite& m, KRSprite*& M, int32_t kind) {
  M = nullptr;
  try {
    if (kind == kMouse) return false;
    for (TG2GroupItem* item : kind_list(game.engine.get(), ArtMonster)) {
      KRSprite* other = sprite(item);
      if (other == &m || gone(*other) || other->bolgeist || other->ntyp == kMouse) continue;
      if (MeshCollision(game, other, &m)) {
        M = other;
        return true;
      }
    }
    return false;
  } catch (...) {
    game.write_errorlog("Error in CheckMonster");
    return false;
  }
}

void check_player(Game& game) {
  try {
    MeshPlayer* player = mesh_player(game);
    if (!player || !game.engine) return;
    for (KRSprite* e : near_in_order(*game.engine, *player, {ArtFalle, ArtItem, ArtBullet, ArtMonster})) {
      switch (e->nart) {
        case ArtFalle:
          // Spikes and saws hurt by touch; the other traps only through their shots.
          if (gone(*e) || e->nnohurt > 0) break;
          if (e->ntyp != 0 && e->ntyp != 1 && e->ntyp != 4 && e->ntyp != 5) break;
          if (e->nYmove > kSpikeRetracted && MeshCollision(game, e, player)) {
            e->Hit(TrapHitHurtPlayer);
            player->Hit(HitTrap);
            return;
          }
          break;
        case ArtItem:
          if (e->Dead() || !MeshCollision(game, e, player)) break;
          e->Hit(ItemTouchedTomb);
          // Taking the map opens the map screen: the round's contacts end there.
          if (game.flow.nstate != StateAction) return;
          break;
        case ArtBullet:
          if (e->Dead() || e->ntyp < BulletAcid || !MeshCollision(game, e, player)) break;
          player->Hit(HitContact);
          e->Hit(BulletHitTomb);
          return;
        case ArtMonster:
          if (gone(*e) || !monster_reaches(*e, *player) || !MeshCollision(game, e, player)) break;
          if (!(player->ntimeshield > 0)) e->Hit(MonsterHitPlayer);
          player->Hit(HitMonster);
          return;
        default:
          break;
      }
    }
  } catch (...) {
    game.write_errorlog("Error check_player");
  }
}

bool CheckBonusBullets(Game& game, KRSprite& m) {
  try {
    for (TG2GroupItem* item : kind_list(game.bonusengine.get(), ArtBullet)) {
      KRSprite* shot = sprite(item);
      if (shot->Dead() || !MeshCollision(game, shot, &m)) continue;
      shot->Hit(BulletHitBonus);
      return true;
    }
    return false;
  } catch (...) {
    game.write_errorlog("Error in CheckBonusBullets");
    return false;
  }
}

bool CheckMonsterBonus(Game& game, KRSprite& m) {
  try {
    for (TG2GroupItem* item : kind_list(game.bonusengine.get(), ArtMonster)) {
      KRSprite* other = sprite(item);
      if (other != &m && !gone(*other) && MeshCollision(game, other, &m)) return true;
    }
    return false;
  } catch (...) {
    game.write_errorlog("Error in CheckMonsterBonus");
    return false;
  }
}

void CheckItemsBonus(Game& game) {
  try {
    MeshPlayer* player = mesh_player(game);
    if (!player || !game.bonusengine) return;
    for (KRSprite* e : near_in_order(*game.bonusengine, *player, {ArtItem, ArtMonster})) {
      if (e->nart == ArtItem) {
        if (e->Dead() || e->bolfly || !MeshCollision(game, e, player)) continue;
        e->Hit(ItemTouchedBonus);
        continue;
      }
      if (gone(*e) || !MeshCollision(game, e, player)) continue;
      // A touch costs two hearts; with one left it is the last, and the game-over rules
      // of the player's Hit take over instead of the level ending.
      if (game.progress.nhearts > 1) game.flow.bolleaving = true;
      player->Hit(HitMonster);
      e->Hit(MonsterHitBonusPlayer);
      player->Hit(HitMonster);
      return;
    }
  } catch (...) {
    game.write_errorlog("Error in CheckItemsBonus");
  }
}
