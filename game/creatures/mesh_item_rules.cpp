// What touching an item does: one table for the tombs and the bonus level.
#include <algorithm>

#include "game/creatures/mesh_item.h"

namespace {

constexpr int32_t kTreasurePoints = 50;
constexpr int32_t kDiamondPoints = 100;

// Marks the item as taken. The one effect that must leave the item in place, LeaveBonus, is
// therefore built by hand in pickup_rule.
PickupRule take(PickupEffect e, Sfx sound, int32_t points = 0) { return {e, true, sound, points}; }

// Every item the rules do not single out is treasure.
PickupRule treasure(int32_t typ) {
  return typ == ItemDiamond ? take(PickupEffect::Points, SfxDiamond, kDiamondPoints)
                            : take(PickupEffect::Points, SfxPickup, kTreasurePoints);
}

}  // namespace

// A case that breaks out of the switch pays as treasure, while returning an empty PickupRule
// refuses the pickup and leaves the item lying. A skull bottle touched in a tomb while the shield
// runs thus gives 50 points.
PickupRule pickup_rule(int32_t typ, const PickupPlayer& p, bool bonus) {
  switch (typ) {
    case ItemSkullBottle:
      // In a tomb the two powers exclude each other: the second bottle is worth points.
      if (bonus || !p.shield) return take(PickupEffect::Skull, SfxPotion);
      break;
    case ItemShieldBottle:
      if (bonus || !p.skull) return take(PickupEffect::Shield, SfxPotion);
      break;
    case ItemHeart:
      // With hearts at 4 of 4 the heart stays where it is, so the player can come back for it once
      // hurt. Bullets and rockets follow the same rule.
      return p.nhearts < p.nmaxhearts ? take(PickupEffect::Heart, SfxHeartPickup) : PickupRule{};
    case Item3Bullets:
      return p.nammo < p.nmaxammo ? take(PickupEffect::Bullets3, SfxAmmoPickup) : PickupRule{};
    case ItemBulletBox:
      return p.nammo < p.nmaxammo ? take(PickupEffect::BulletsFull, SfxAmmoPickup) : PickupRule{};
    case ItemKey:
      return take(bonus ? PickupEffect::BonusKey : PickupEffect::Key, SfxKeyPickup);
    case ItemMap:
      if (!bonus) return take(PickupEffect::Map, SfxNone);
      break;
    case ItemRocket:
      if (!bonus) return p.nrockets < p.nmaxrockets ? take(PickupEffect::Rocket, SfxNone) : PickupRule{};
      break;
    case ItemRune:
      if (!bonus) return take(PickupEffect::Rune, SfxRunePickup);
      break;
    case ItemRifle:
      if (!bonus) return take(PickupEffect::Rifle, SfxRiflePickup);
      break;
    case ItemBonusExit:
      if (bonus) return {PickupEffect::LeaveBonus, false, SfxNone, 0};
      break;
    default:
      break;
  }
  return treasure(typ);
}

TG2Vec2 map_focus(float px, float py, float exitx, float exity, int32_t nlevelmaxx, int32_t nlevelmaxy) {
  const float w = float(nlevelmaxx), h = float(nlevelmaxy);
  // On a level 40 wide, a player at 2 and an exit at 10 have their midpoint at 6, which is raised
  // to the lower limit of 14.
  return {std::clamp((px + exitx) / 2, 0.35f * w, 0.65f * w), std::clamp((py + exity) / 2, 0.3f * h, 0.7f * h)};
}
