#pragma once
#include <cstdint>

#include "engine/g2_math.h"
#include "game/core/sound_ids.h"
#include "game/level/kr_sprite.h"

// Item types (`ntyp`): the middle-layer code less 150. Types 17..29 have no model or rule
// of their own and count as treasure worth 50.
enum ItemTyp : int32_t {
  ItemSkullBottle = 0,
  ItemChest = 1,
  ItemGold = 2,
  ItemShieldBottle = 3,
  ItemGolden = 4,
  ItemHeart = 5,
  ItemTreasure = 6,
  ItemCoinJar = 7,
  Item3Bullets = 8,
  ItemBulletBox = 9,
  ItemCoin = 10,
  ItemDiamond = 11,
  ItemKey = 12,
  ItemMap = 13,
  ItemRocket = 14,
  ItemRune = 15,
  ItemRifle = 16,
  ItemBonusExit = 100,  // the bonus level's way out
};
constexpr int32_t kItemCodeFirst = 150, kItemCodeLast = 179;
// Seconds a potion's power lasts.
constexpr float kPotionTime = 11.0f;

// What touching an item does.
enum class PickupEffect : uint8_t {
  None,         // it stays where it is
  Skull,        // skull power
  Shield,       // shield power
  Heart,        // one heart more
  Bullets3,     // three bullets, no more than the capacity
  BulletsFull,  // ammunition to capacity
  Key,
  BonusKey,     // the key, and every locked gate of the bonus level opens
  Map,          // the level map
  Rocket,
  Rune,
  Rifle,
  Points,       // `points` and the score sprite
  LeaveBonus,   // ends the bonus level
};

// The player's values the pickup rules look at.
struct PickupPlayer {
  int32_t nhearts = 4, nmaxhearts = 4;
  int32_t nammo = 6, nmaxammo = 6;
  int32_t nrockets = 1, nmaxrockets = 1;
  bool skull = false;   // the skull power runs
  bool shield = false;  // the shield power runs
};

struct PickupRule {
  PickupEffect effect = PickupEffect::None;
  bool taken = false;
  Sfx sound = SfxNone;
  int32_t points = 0;
};

// The one table of what an item of type `typ` does to a player as he is, in a tomb or in
// the bonus level (`bonus`).
PickupRule pickup_rule(int32_t typ, const PickupPlayer& player, bool bonus);

// Where the map view looks: halfway between the player and the exit, kept within
// 0.35..0.65 of the level's width and 0.3..0.7 of its height.
TG2Vec2 map_focus(float px, float py, float exitx, float exity, int32_t nlevelmaxx, int32_t nlevelmaxy);

// A collectible: lies spinning in a tomb, or rises out of a sarcophagus in the bonus level
// before it can be taken. Hit with ItemTouchedTomb or ItemTouchedBonus applies the pickup
// rules (and takes it when they say so); any other kind takes it without them.
class MeshItem : public KRSprite {
public:
  MeshItem(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t nhitArt) override;

  TG2Mat world() const;

  bool bolcollected = false;  // has finished rising
  bool boldrehen = false;     // spins
  float nrotateto = 0;
  int32_t nanimstart = 10, nanimend = 30;

private:
  // Takes the item: particles, its cell cleared, gone.
  void take();
  void apply(const PickupRule& rule);
};

// The flying copy of an item the level's tally throws into the air: drifts up and to one
// side and is gone after 10 s.
class MeshFlyItem : public KRSprite {
public:
  MeshFlyItem(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;

  float nlife = 0;
};

// Whether an item of the type spins as it lies.
bool item_spins(int32_t typ);

// A tomb item in `engine` for the cell (nx, ny); nothing while `engine` is locked.
MeshItem* add_item(Game& game, float nx, float ny, int32_t typ);
// A bonus-level item in `bonusengine` for the bonus cell (nx column, ny depth row);
// `bolflyer`: released by a sarcophagus, it rises before it can be taken.
MeshItem* add_bonusitem(Game& game, float nx, float ny, int32_t typ, bool bolflyer);
// A flying item of the tally in `engine`.
MeshFlyItem* add_flyitem(Game& game, float nx, float ny, int32_t typ);

// The item models of the game data (`world` false) or the rune of the current world; part
// of load_fixture_meshes, which empties the instances they replace first.
void load_item_meshes(Game& game, bool world);

// Makes add_item the factory of the item cells.
void register_item_factories(Game& game);
