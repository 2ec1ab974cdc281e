// The challenge track: building it, its entities, its models.
#include "game/bonus/challenge_level.h"

#include "engine/g2_group.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_player.h"
#include "game/creatures/mesh_rolling_stone.h"
#include "game/level/entity_factory.h"

using namespace challenge;

namespace {

// Builds the challenge track for the current level and puts the runner, items and traps on it.
// init_challengelevel empties the group, then fills the grid and makes the entities row by row, so
// an item exists both as an entity and as a glow code in its cell. load_challengedata has to run
// first, because add_trap hands on the roller instance held at that moment. The track grows by two
// rows per level.
constexpr float kPi = 3.14159265f;
constexpr int32_t kBarrierRollers = 16;

// Item types by the draw 0..9: gold on half of them, else the draw + 2 (4 gold, 6
// treasure, 7 coins, 10 coin, 11 diamond).
int32_t item_type(int32_t e) { return (e == 0 || e == 1 || e == 3 || e == 6 || e == 7) ? 2 : e + 2; }

void add_trap(Game& game, int32_t typ, int32_t z, int32_t lane) {
  add_challengefalle(game, typ, float(z), float(lane), game.challenge.roller.get());
}

}  // namespace

// Without a group this returns and creates none, so whoever fills the track must already have one.
void clear_challenge_group(Game& game) {
  if (!game.bonusengine) return;
  try {
    game.bonusengine->FreeItems();
  } catch (...) {
    game.bonusengine = std::make_unique<TG2Group>();
    game.write_errorlog("Error bonusengine.FreeItems");
  }
}

void init_challengelevel(Game& game) {
  guard(game.errorlog, "Error init challenge level", [&] {
    clear_challenge_group(game);
    const int32_t nlevel = game.progress.nlevel;
    RoundState& r = game.round;
    r.nbonusminx = float(kLaneFirst);
    r.nbonusmaxx = float(kLaneFirst + kLaneCount - 1);
    r.nbonusminz = 4;
    r.nbonusmaxz = float(2 * nlevel + 39);
    GridLayer& grid = game.level.levelbonus;
    grid.clear();

    const int32_t b = game.Random(7);
    for (int32_t i = 0; i < kBarrierRollers; ++i) add_trap(game, kRoller, barrier_row(nlevel, b), kLaneFirst + i);

    // Traps get likelier every eight levels: at level 16 odds is 2, so a row has one chance in 18
    // of a spike and, failing that, one in 14 of a roller.
    const int32_t odds = nlevel / 8;
    // Rows 0 and 1 stay free of items, and an item keeps the next three rows free: after one in
    // row 5 the next can come in row 9.
    int32_t pause = 2;
    for (int32_t z = 0; z <= last_row(nlevel); ++z) {
      if (pause > 0) {
        --pause;
      } else if (game.Random(3) == 0) {
        const int32_t lane = 49 + game.Random(3);
        const int32_t typ = item_type(game.Random(10));
        add_challengeitem(game, typ, float(z), float(lane));
        grid.set(lane, z, uint8_t(kItemGlow + typ));  // rows past the grid are not kept
        pause = 3;
      }
      if (game.Random(20 - odds) == 0) {
        add_trap(game, kSpike, z, kLaneFirst + game.Random(7));
      } else if (game.Random(16 - odds) == 0) {
        const int32_t d = game.Random(7);
        add_trap(game, kRoller, z, kLaneFirst + d);
        // The limits on d keep the extra rollers within the lanes: d = 4 can add lanes 52 and 53,
        // d = 5 only lane 53. The draws are separate, so the third roller can come without the
        // second.
        if (game.Random(2) == 0 && d < 6) add_trap(game, kRoller, z, kLaneFirst + 1 + d);
        if (game.Random(3) == 0 && d < 5) add_trap(game, kRoller, z, kLaneFirst + 2 + d);
      }
    }
    for (int32_t z = 0; z < GridLayer::kSize; ++z) {
      grid.set(kWallLeft, z, wall_code(z));
      grid.set(kWallRight, z, wall_code(z));
    }
    game.flow.bolleaving = false;
  });
}

MeshItem* add_challengeitem(Game& game, int32_t typ, float ny, float nx) {
  MeshItem* m = add_bonusitem(game, nx, ny, typ, false);
  if (m) {
    m->x = nx, m->y = 0, m->z = ny;
  }
  return m;
}

MeshPlayer* add_challengeplayer(Game& game) {
  return spawn_entity<MeshPlayer>(game, EntityGroup::Bonus, "Error creating CHALLENGEplayer", [&](MeshPlayer& p) {
    set_mesh_player(game, &p);
    p.sanim = "NoName";
    p.set_art(ArtPlayer);
    p.meshes = game.player.meshes;
    p.mesh = p.meshes.body;
    check_entity_mesh(game, p.mesh, "challengeplayer");
    p.nscx = p.nscy = p.nscz = 0.11f;
    const float z = float(start_row(game.progress.nlevel));
    p.x = p.nDestX = p.xlast = 50;
    p.y = p.nDesty = p.ylast = 0;
    p.z = z;
    p.yreihe = 0;
    p.richt = p.richtgeh = oben;
    p.nrotatey = p.nrotateto = -kPi / 2;
    p.status = rennen;
    p.set_playeranim(true);
  });
}

void load_challengedata(Game& game) {
  guard(game.errorlog, "Error loading challengedata", [&] {
    ChallengeState& c = game.challenge;
    c.floorplate = load_mesh_instance(game, "bodenplatte.x", "marble.jpg", true);
    c.rollingstone = load_mesh_instance(game, "rolling_stone.x", "rolling_stone.png", true);
    c.arch = load_mesh_instance(game, "bogen.x", "marble.jpg");
    c.roller = load_mesh_instance(game, "walze.x", "walze.png");
    if (!c.floorplate || !c.rollingstone || !c.arch || !c.roller) game.write_errorlog("Error loading challengedata");
  });
}

// No chance is drawn here: each call asks for a stone as long as there is a runner beyond row 8,
// and at exactly 8 none comes.
void challenge_spawn(Game& game) {
  const MeshPlayer* p = mesh_player(game);
  if (p && p->z > kNoStonesFrom) add_bonusrollingstone(game, 0, 0);
}
