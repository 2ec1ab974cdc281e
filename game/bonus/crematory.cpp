// The crematory: its models, the chamber's construction and its hero.
#include "game/bonus/crematory.h"

#include <algorithm>

#include "engine/g2_group.h"
#include "engine/g2_mesh_inst.h"
#include "game/bonus/mesh_sarg.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_player.h"
#include "game/creatures/mesh_statue.h"
#include "game/level/entity_factory.h"
#include "game/level/tile_codes.h"

namespace {

// Loads the crematory's models and builds its chamber in levelbonus, with the entities in
// bonusengine. init_bonuslevel fills the inside first, as a crumbling floor or a hall of
// sarcophagi depending on bolcrumble, and then lays walls, fires and gate over it, so later writes
// win where cells overlap. load_bonusdata must run before it, not after: it starts by releasing
// the bonus meshes, and the statue's model is kept among them.
constexpr float kPi = 3.14159265f;
constexpr float kPlayerScale = 0.125f;

// Leaves a group in place in each case, even when there was none or freeing failed, so the
// chamber's entities have somewhere to go.
void free_bonusengine(Game& game) {
  if (!game.bonusengine) {
    game.bonusengine = std::make_unique<TG2Group>();
    return;
  }
  try {
    game.bonusengine->FreeItems();
  } catch (...) {
    game.bonusengine = std::make_unique<TG2Group>();
    game.write_errorlog("Error bonusengine.FreeItems");
  }
}

void build_crumbling_floor(Game& game) {
  LevelState& lv = game.level;
  for (int i = 0; i < GridLayer::kSize; ++i)
    for (int j = 0; j < GridLayer::kSize; ++j) lv.levelcrack.set(i, j, float(game.Random(10)) / 200.0f);
  add_bonusitem(game, float((kChamberMin + kChamberMax) / 2), float(kChamberMax - 2), ItemKey, false);
  // The area for diamonds and blocks widens by one cell every three levels: level 1 gives 6, cells
  // 41 to 46, and level 9 gives 9, cells 41 to 49.
  const int32_t n = game.progress.nlevel / 3 + 6;
  // The count, 5 to 8, is drawn once in the loop's first part; drawing it in the condition would
  // change the limit on each pass. Two draws may pick the same cell.
  for (int k = 0, count = game.Random(4) + 5; k < count; ++k) {
    const float dx = float(41 + game.Random(n)), dz = float(41 + game.Random(n));
    add_bonusitem(game, dx, dz, ItemDiamond, false);
  }
  for (int k = 0, count = game.Random(4) + 5; k < count; ++k) {
    // Blocks start at z 42, one row later than the diamonds, which leaves row 41 clear of them.
    const int bx = 41 + game.Random(n), bz = 42 + game.Random(n);
    lv.levelbonus.set(bx, bz, tile::kWall);
  }
  lv.levelbonus.set(42, 43, 218);
  lv.levelbonus.set(49, 43, 218);
}

void build_sarcophagus_hall(Game& game) {
  GridLayer& f = game.level.levelbonus;
  const int32_t m = game.progress.nlevel / 3 + 9;
  for (int i = kChamberMin; i < kChamberMin + m; ++i)
    for (int j = kChamberMin; j < kChamberMin + m; ++j) {
      // Corners sit on multiples of 3 and a sarcophagus covers two cells each way, so a one-cell
      // aisle remains: corner 42 covers 42 and 43, 44 is free, and the next corner is 45.
      if (i % 3 != 0 || j % 3 != 0) continue;
      f.set(i, j, kSargCorner);
      f.set(i + 1, j, kSargCell);
      f.set(i, j + 1, kSargCell);
      f.set(i + 1, j + 1, kSargCell);
      // The grid is indexed (i, j), but the position is passed as j, then i.
      add_sarg(game, 0, game.Random(2) == 0, float(j), float(i));
    }
  for (int i = kChamberMin; i <= kChamberMin + m; ++i)
    for (int j = kChamberMin; j <= kChamberMin + m; ++j) {
      if (f.at(i, j) != kSargCorner) continue;
      // Rings the 2 by 2 block with the twelve cells around it. Neighbouring rings share the aisle
      // between them, and writing a cell twice gives the same code.
      for (int a = i - 1; a <= i + 2; ++a)
        for (int b = j - 1; b <= j + 2; ++b) {
          const bool block = a >= i && a <= i + 1 && b >= j && b <= j + 1;
          if (!block) f.set(a, b, kButtonUp);
        }
    }
}

}  // namespace

// The floor of 1 keeps the range for Random positive: level 10 gives one chance in 20, and from
// level 29 on the extra monsters come each time.
int32_t extra_monster_odds(int32_t nlevel) { return std::max(30 - nlevel, 1); }

void release_bonusdata(Game& game) {
  game.bonus.meshes = BonusMeshes{};
  // The statue pointer is a bare one into the list just dropped, so it must be cleared along with
  // it.
  game.fixtures.meshes.statue = nullptr;
}

void load_bonusdata(Game& game) {
  guard(game.errorlog, "Error loading bonusdata", [&] {
    release_bonusdata(game);
    BonusMeshes& m = game.bonus.meshes;
    auto load = [&](const char* mesh, const char* texture) -> TG2MeshInst* {
      auto inst = load_mesh_instance(game, mesh, texture, true);
      if (!inst) return nullptr;
      // The list keeps the instance alive while the members hold bare pointers; a model that fails
      // to load leaves its member null and the others still load.
      m.owned.push_back(inst);
      return inst.get();
    };
    m.buttonup = load("schalter_off.x", "schaltertex.png");
    m.buttondown = load("schalter_on.x", "schaltertex.png");
    m.sarko = load("sarko.x", "sarko.png");
    m.lid = load("sarkodeckel.x", "sarkodeckel.png");
    m.arch = load("bogen.x", "marble.jpg");
  });
}

// Sets no position: init_bonuslevel puts the hero in the entrance once it has the pointer.
MeshPlayer* add_bonusplayer(Game& game) {
  return spawn_entity<MeshPlayer>(game, EntityGroup::Bonus, "Error creating bonusplayer", [&](MeshPlayer& p) {
    set_mesh_player(game, &p);
    p.sanim = "NoName";
    p.set_art(ArtPlayer);
    p.meshes = game.player.meshes;
    p.mesh = game.player.meshes.body;
    check_entity_mesh(game, p.mesh, "bonusplayer");
    p.nscx = p.nscy = p.nscz = kPlayerScale;
    p.status = Stehen;
    p.richt = oben;
    p.nrotatey = p.nrotateto = -kPi;
    p.set_playeranim(true);
    p.nanimpos = 0;
  });
}

void init_bonuslevel(Game& game) {
  guard(game.errorlog, "Error init bonus level", [&] {
    BonusState& b = game.bonus;
    RoundState& r = game.round;
    LevelState& lv = game.level;
    game.progress.bolkey = false;
    free_bonusengine(game);
    b.ngatewingleft = b.ngatewingright = 0;
    b.nsargcount = 0;
    b.nbonustilt = 0;
    {
      auto statue = load_mesh_instance(game, game.progress.nwelt == 1 ? "spike.x" : "goblin.x", "marble.png", true);
      if (statue) b.meshes.owned.push_back(statue);
      // Becomes null when loading failed, so no statue model of an earlier chamber stays in use.
      game.fixtures.meshes.statue = statue.get();
    }
    r.nbonusminx = float(kChamberMin), r.nbonusmaxx = float(kChamberMax);
    r.nbonusminz = float(kChamberMin), r.nbonusmaxz = float(kChamberMax);
    lv.levelbonus.clear();
    lv.levelcrack.clear();

    if (r.bolcrumble) build_crumbling_floor(game);
    else build_sarcophagus_hall(game);

    // Runs after the inside is built, so that buttons or blocks reaching the border give way to
    // the wall. The torches, bowls and gate that follow replace single wall cells and must stay
    // behind this loop.
    for (int i = kChamberMin; i <= kChamberMax; ++i) {
      lv.levelbonus.set(i, kChamberMax, tile::kWall);
      lv.levelbonus.set(i, kChamberMin, tile::kWall);
      lv.levelbonus.set(kChamberMax, i, tile::kWall);
      lv.levelbonus.set(kChamberMin, i, tile::kWall);
    }
    lv.levelbonus.set(42, kChamberMax, tile::kTorch);
    lv.levelbonus.set(49, kChamberMax, tile::kTorch);
    lv.levelbonus.set(kChamberMin, 41, 218);
    lv.levelbonus.set(kChamberMax, 41, 218);

    const float mid = float(kChamberMin + kChamberMax) / 2;
    add_statue(game, mid - 0.5f, 2, float(kChamberMax) - 0.75f, 0);
    add_statue(game, float(kChamberMax) - 0.65f, 2, mid, kPi / 2);
    add_statue(game, float(kChamberMin) - 0.3f, 2, mid, -kPi / 2);

    if (MeshPlayer* p = add_bonusplayer(game)) {
      p->x = p->nDestX = p->xlast = float(kEntranceX);
      p->y = 0;
      // ylast and nDesty hold the row along z, while y is the height.
      p->ylast = float(kChamberMin);
      p->z = p->nDesty = float(kChamberMin);
      p->yreihe = 0;
    }
    // The entrance: the open gate, and behind it a short corridor to the way out.
    lv.levelbonus.set(kEntranceX, kChamberMin, tile::kUnlockedGate);
    lv.levelbonus.set(kEntranceX, kChamberMin - 2, kCorridorExit);
    lv.levelbonus.set(kEntranceX, kChamberMin - 1, tile::kEmpty);
    // Clears the three cells beyond the exit and stops short of it, so the exit code set above
    // survives.
    for (int j = kChamberMin - 5; j <= kChamberMin - 3; ++j) lv.levelbonus.set(kEntranceX, j, tile::kEmpty);
    for (int j = kChamberMin - 3; j <= kChamberMin - 1; ++j) {
      lv.levelbonus.set(kEntranceX - 1, j, 201);
      lv.levelbonus.set(kEntranceX + 1, j, 201);
    }

    add_bonusmonster(game, 0, 0, 0, 0, false);
    add_bonusmonster(game, 1, game.Random(2) == 0 ? 0 : 3, 0, 0, false);
    const int32_t odds = extra_monster_odds(game.progress.nlevel);
    // Monsters 0 and 1 come in each chamber; 2, 3 and 4 each have a draw of their own, so none to
    // all three may join.
    for (int32_t nr = 2; nr <= 4; ++nr)
      if (game.Random(odds) == 0) add_bonusmonster(game, nr, game.Random(2) == 0 ? 0 : 3, 0, 0, false);
    game.flow.bolleaving = false;
  });
}
