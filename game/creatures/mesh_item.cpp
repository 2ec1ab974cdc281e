// Items: the factories, spinning, rising and glittering, and taking them.
#include "game/creatures/mesh_item.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/asset_loaders.h"
#include "game/core/guard.h"
#include "game/core/map_view.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"
#include "game/level/entity_factory.h"
#include "game/level/tile_codes.h"
#include "game/scores/score_check.h"

using monster_detail::particle;
using monster_detail::Round;

namespace {

// Creates pickups, animates them and carries out what taking one does. MeshItem lies in the tomb
// or on the bonus floor, while MeshFlyItem only drifts upward and expires. A touch enters at Hit,
// which hands the player's stock to pickup_rule; apply then changes the progress, player or level
// as the rule says, and take throws the burst, clears the grid cell and ends the item. Models have
// to be loaded into game.fixtures.meshes first, since the factories only look them up there by
// type.
constexpr float kItemScale = 0.125f;
constexpr float kFlyItemScale = 0.2f;
constexpr float kRiseTop = 1.2f;   // a released item can be taken from this height on
constexpr float kFlyLife = 10.0f;  // seconds a flying item lives
constexpr int kHeartBurst = 9;
constexpr int kGlitterBurst = 17;

// Names the files of one item type. The table is indexed by the type number, so its rows must keep
// their order; types 0 and 3 share bottle.x and types 2 and 4 share gold1.x, told apart by texture
// alone.
struct ItemLook {
  const char* mesh;
  const char* texture;
};
// By type; the rune comes with each world's data.
constexpr ItemLook kLooks[FixtureMeshes::kItemTypes] = {
    {"bottle.x", "bottle-skull.png"}, {"chest.x", "chest.jpg"},       {"gold1.x", "gold1.jpg"},
    {"bottle.x", "bottle-shield.png"}, {"gold1.x", "golden.jpg"},     {"itemheart.x", "itemheart.png"},
    {"treasure.x", "treasure.png"},   {"coinjar.x", "coinjar.png"},   {"3bullets.x", "3bullets.png"},
    {"bulletbox.x", "bulletbox.png"}, {"muenze1.x", "muenze1.png"},   {"diamant.x", "diamant.png"},
    {"key.x", "key.png"},             {"map.x", "map.png"},           {"rakete.x", "rakete.png"},
    {"rune.x", "rune.png"},           {"gewehritem.x", "gewehrrak.jpg"},
};

TG2MeshInst* item_mesh(const Game& game, int32_t typ) {
  return typ >= 0 && typ < FixtureMeshes::kItemTypes ? game.fixtures.meshes.items[size_t(typ)] : nullptr;
}

// A chance of about one in ten per frame at the game's scale: Round(Random(n) x 0.04) = 0.
bool chance(Game& game, int32_t n) { return Round(game.Random(n) * game.clock.nlevelstep) == 0; }

void spark(Game& game, float x, float y, float z, bool moving) {
  ParticleSpawn p;
  p.kind = ParticleKind::Spark;
  p.sprite = ParticleSprite::Glitter;
  p.x = x, p.y = y, p.z = z;
  p.small = true;
  p.moving = moving;
  game.fx().spawn_particle(p);
}

void draw_inst(Game& game, TG2MeshInst* mesh, const TG2Mat& world, float lx, float ly) {
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  if (!gfx || !game.res.meshrenderer || !mesh || !mesh->Mesh()) return;
  gfx->Transforms.SetW(0, world);
  gfx->Transforms.ApplyW(0);
  const uint8_t st = game.flow.nstate;
  if (st != StateBonusLevel && st != StateChallenge && st != StateMap) call_hook(game, game.hooks.set_lights, lx, ly);
  mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
}

// Shared start state of add_item and add_bonusitem. It leaves position, boldrehen and bolfly
// alone, so a caller sets what it needs of them.
void setup(Game& game, MeshItem& m, int32_t typ, std::string_view kind) {
  m.status = Stehen;
  m.ntyp = typ;
  m.mesh = item_mesh(game, typ);
  check_entity_mesh(game, m.mesh, kind);
  m.nscx = m.nscy = m.nscz = kItemScale;
  m.nrotatey = 0;
  m.nanimpos = 0;
  m.richt = keine;
  m.pose_mesh(m.sanim, 0);
}

}  // namespace

// Types 6 and 7, the treasure and the coin jar, stand still, as does any number outside 0..16.
bool item_spins(int32_t typ) { return (typ >= 0 && typ <= 5) || (typ >= 8 && typ <= 16); }

MeshItem::MeshItem(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtItem); }
MeshFlyItem::MeshFlyItem(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtItem); }

MeshItem* add_item(Game& game, float nx, float ny, int32_t typ) {
  return spawn_entity<MeshItem>(game, EntityGroup::Engine, "Error creating item", [&](MeshItem& m) {
    m.boldrehen = item_spins(typ);
    setup(game, m, typ, "item");
    m.x = nx, m.y = ny, m.z = 0;
  });
}

// Bonus items lie in the x/z plane with y as height, unlike tomb items, which use x/y; so ny goes
// into z. With bolflyer set the item starts rising from height 0.
MeshItem* add_bonusitem(Game& game, float nx, float ny, int32_t typ, bool bolflyer) {
  return spawn_entity<MeshItem>(game, EntityGroup::Bonus, "Error creating item", [&](MeshItem& m) {
    setup(game, m, typ, "bonusitem");
    m.bolfly = bolflyer;
    if (game.round.bolcrumble) {
      // On the crumbling floor it lies where the floor of its cell is; no cell has
      // cracked yet when the floor's items are laid out.
      m.x = nx, m.y = 0, m.z = ny;
    } else {
      m.x = nx + 0.5f, m.y = 0, m.z = ny + 0.5f;
    }
  });
}

MeshFlyItem* add_flyitem(Game& game, float nx, float ny, int32_t typ) {
  return spawn_entity<MeshFlyItem>(game, EntityGroup::Engine, "Error creating flyitem", [&](MeshFlyItem& m) {
    m.richt = game.Random(2) == 0 ? rechts : links;
    m.ntyp = typ;
    m.mesh = item_mesh(game, typ);
    check_entity_mesh(game, m.mesh, "flyitem");
    m.nlife = 0;
    m.nscx = m.nscy = m.nscz = kFlyItemScale;
    m.x = nx, m.y = ny, m.z = 4.0f - game.action.ncamdist;
    game.fx().play_sfx(typ == ItemDiamond ? SfxDiamond : SfxPickup, m.x, m.y, m.z);
  });
}

// --- per step and per frame -----------------------------------------------------------

void MeshItem::Update() {
  guard(game.errorlog, "Error updating item", [&] {
    const float dt = game.step().dt;
    nrotatey += dt;
    if (!bolfly) return;
    if (y < kRiseTop) {
      // Half a unit per second: from 0 to 1.2 takes about 2.4 s, with a trail of sparks on the
      // way.
      y += dt / 2;
      if (chance(game, 400)) spark(game, x, y + 0.2f, z, true);
    } else {
      // Up: from now on it can be taken.
      bolcollected = true;
      bolfly = false;
    }
  });
}

// Scale, then turn, then move: turning after the move would swing the item around the world's
// origin.
TG2Mat MeshItem::world() const {
  TG2Mat m = G2MatScaling(nscx, nscy, nscz);
  if (boldrehen) m = m * G2MatRotationY(nrotatey);
  return m * G2MatTranslation(x, y, z);
}

void MeshItem::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering item", [&] {
    draw_inst(game, mesh, world() * G2MatTranslation(drawdx, drawdy, drawdz), x, y);
    if (chance(game, 800)) spark(game, x - 0.1f, y + 0.1f, z - 0.15f, false);
    if (ntyp == ItemRune && chance(game, 100)) {
      ParticleSpawn p;
      p.kind = ParticleKind::SphereBurst;
      p.sprite = ParticleSprite::Glitter;
      p.x = x - 0.1f, p.y = y + 0.1f, p.z = z - 0.15f;
      p.small = true;
      p.radius = 0.4f;
      game.fx().spawn_particle(p);
    }
  });
}

void MeshFlyItem::Update() {
  guard(game.errorlog, "Error updating flyitem", [&] {
    const float dt = game.step().dt;
    x += richt == links ? -dt : dt;
    y += 2 * dt;
    nlife += dt;
    if (nlife > kFlyLife) Die();
  });
}

void MeshFlyItem::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error render flyitem", [&] {
    const float dt = float(game.clock.nframetime);
    x += richt == links ? -dt : dt;
    y += 2 * dt;
    if (y > 100) {
      Die();
      return;
    }
    draw_inst(game, mesh, G2MatScaling(nscx, nscy, nscz) * G2MatTranslation(x, y, z), x, y);
  });
}

// --- taking -----------------------------------------------------------------------------

void MeshItem::Hit(int32_t nhitArt) {
  guard(game.errorlog, "Error taking item", [&] {
    if (Dead()) return;
    const bool bonus = nhitArt == ItemTouchedBonus;
    // Any other kind of hit takes the item at once, without counting it or asking the rule, so the
    // player's stock does not change.
    if (nhitArt != ItemTouchedTomb && !bonus) {
      take();
      return;
    }
    // Every touch counts, whether the rules take the item or leave it.
    game.progress.count_collected(ntyp);
    const MeshPlayer* p = mesh_player(game);
    const auto& pr = game.progress;
    // The fields are filled by position, so this order has to match PickupPlayer. With no player
    // both potion flags are false.
    PickupPlayer who{pr.nhearts, pr.nmaxhearts, pr.nammo, pr.nmaxammo, pr.nrockets, pr.nmaxrockets,
                     p && p->ntimeskull > 0, p && p->ntimeshield > 0};
    apply(pickup_rule(ntyp, who, bonus));
  });
}

void MeshItem::apply(const PickupRule& rule) {
  auto& pr = game.progress;
  MeshPlayer* player = mesh_player(game);
  switch (rule.effect) {
    case PickupEffect::None: return;
    case PickupEffect::Skull:
      if (player) player->ntimeskull = kPotionTime;
      break;
    case PickupEffect::Shield:
      if (player) player->ntimeshield = kPotionTime;
      break;
    case PickupEffect::Heart: pr.nhearts += 1; break;
    case PickupEffect::Bullets3: pr.nammo = std::min(pr.nammo + 3, pr.nmaxammo); break;
    case PickupEffect::BulletsFull: pr.nammo = pr.nmaxammo; break;
    case PickupEffect::Key: pr.bolkey = true; break;
    case PickupEffect::BonusKey: {
      GridLayer& floor = game.level.levelbonus;
      for (int bx = 0; bx < GridLayer::kSize; ++bx)
        for (int bz = 0; bz < GridLayer::kSize; ++bz)
          if (floor.at(bx, bz) == tile::kLockedGate) {
            floor.set(bx, bz, tile::kUnlockedGate);
            game.fx().play_sfx(SfxGateUnlocks, float(bx), 0, float(bz));
          }
      pr.bolkey = true;
      break;
    }
    case PickupEffect::Map: {
      // The exit: the last 221 of the front layer, column by column from the left.
      float ex = player ? player->x : x, ey = player ? player->y : y;
      for (int cx = 0; cx < GridLayer::kSize; ++cx)
        for (int cy = 0; cy < GridLayer::kSize; ++cy)
          if (game.level.levelvorne.at(cx, cy) == tile::kExit) ex = float(cx), ey = float(cy);
      const float px = player ? player->x : x, py = player ? player->y : y;
      const TG2Vec2 f = map_focus(px, py, ex, ey, game.level.nlevelmaxx, game.level.nlevelmaxy);
      start_map(game, f.x, f.y);
      break;
    }
    case PickupEffect::Rocket: pr.nrockets += 1; break;
    case PickupEffect::Rune: pr.bolrune = true; break;
    case PickupEffect::Rifle: pr.bolgewehr = true; break;
    case PickupEffect::Points: {
      pr.nscore.add(rule.points);
      check_score(game);
      ParticleSpawn s;
      s.kind = ParticleKind::Riser;
      s.sprite = rule.points >= 100 ? ParticleSprite::Score100 : ParticleSprite::Score50;
      s.x = x, s.y = y + 0.3f, s.z = z;
      s.small = true;
      game.fx().spawn_particle(s);
      break;
    }
    case PickupEffect::LeaveBonus:
      // The way out of the crematory: the round hands over to the tomb.
      game.flow.bolleaving = true;
      break;
  }
  if (rule.sound != SfxNone) game.fx().play_sfx(rule.sound, x, y, z);
  if (rule.taken) take();
}

void MeshItem::take() {
  const bool heart = ntyp == ItemHeart;
  for (int i = 0, n = heart ? kHeartBurst : kGlitterBurst; i < n; ++i) {
    ParticleSpawn p;
    p.kind = heart ? ParticleKind::SparkSmall : ParticleKind::Spark;
    p.sprite = heart ? ParticleSprite::Heart : ParticleSprite::Glitter;
    p.x = x - 0.1f, p.y = y + 0.1f, p.z = z - 0.1f;
    p.small = true;
    p.moving = true;
    game.fx().spawn_particle(p);
  }
  // The cell forgets the item, so a round built again from the grid does not bring it back.
  const uint8_t st = game.flow.nstate;
  // The challenge looks its cell up in levelbonus by x and z, the tomb in levelmitte by x and y;
  // in the bonus level no grid is touched.
  GridLayer* grid = st == StateChallenge ? &game.level.levelbonus : st == StateBonusLevel ? nullptr : &game.level.levelmitte;
  if (grid) {
    const int cx = int(Round(x)), cy = int(Round(st == StateChallenge ? z : y));
    const uint8_t c = grid->at(cx, cy);
    // The cell is cleared only if it holds an item code, so anything else standing at that spot
    // survives.
    if (c >= kItemCodeFirst && c <= kItemCodeLast) grid->set(cx, cy, 0);
  }
  Die();
}

// --- models and the factory ---------------------------------------------------------------

void load_item_meshes(Game& game, bool world) {
  guard(game.errorlog, "Error loading items", [&] {
    FixtureMeshes& f = game.fixtures.meshes;
    auto& owned = world ? f.ownedworld : f.owned;
    for (int32_t typ = 0; typ < FixtureMeshes::kItemTypes; ++typ) {
      // With world set only the rune passes, without it everything but the rune.
      if ((typ == ItemRune) != world) continue;
      auto inst = load_mesh_instance(game, kLooks[typ].mesh, kLooks[typ].texture, world);
      // The table keeps a bare pointer while the owned list holds the model, so the pointer is
      // read before the move empties inst. A failed load leaves null in the slot.
      f.items[size_t(typ)] = inst.get();
      if (inst) owned.push_back(std::move(inst));
    }
  });
}

void register_item_factories(Game& game) {
  game.spawns.Register(ArtItem, [](Game& g, const SpawnRequest& r) { add_item(g, float(r.x), float(r.y), r.type); });
}
