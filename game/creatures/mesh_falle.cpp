// Traps: the type table, the factory, being hit, and the fixtures' models.
#include "game/creatures/mesh_falle.h"

#include <algorithm>
#include <string>

#include "engine/g2_mesh_inst.h"
#include "game/core/asset_loaders.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_fallstein.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"
#include "game/creatures/mesh_tor.h"
#include "game/level/entity_factory.h"
#include "game/level/tile_codes.h"

using namespace monster_detail;

namespace {

// Also sizes the contact box, since MeshCollision scales a trap's own box by nscx, nscy and nscz.
constexpr float kTrapScale = 0.125f;
// Hits other than a rocket's take one each: 3, 2, 1, and the third brings it to 0 and destroys the
// trap.
constexpr int32_t kTrapEnergy = 3;
constexpr int kDestroySmoke = 51;
constexpr int kBaseSplinters = 30;

// What sets one trap type apart at creation. setup copies the two flags into bolhochrunter and
// bolshoot, and turns upsideDown into half a turn about z.
struct TrapKind {
  bool moving;    // spikes and saws
  bool shoots;
  float facing;   // nrotatey
  bool upsideDown;
};

// Indexed by trap type, so the order is fixed. check_player tests the moving types by the plain
// numbers 0, 1, 4 and 5, and those must stay the rows marked as moving.
constexpr TrapKind kKinds[kFalleTypes] = {
    {true, false, 0, false},          {true, false, 0, true},
    {false, true, kFaceLeft, false},  {false, true, kFaceRight, false},
    {true, false, 0, false},          {true, false, 0, true},
    {false, true, kFaceLeft, false},  {false, true, kFaceRight, false},
    {false, true, kFaceLeft, false},  {false, true, kFaceRight, false},
    {false, true, 0, false},          {false, false, 0, false},
};

// Left and right, or up and down, variants share a model; the angles from kKinds tell them apart.
// The result is null when that model did not load, which setup logs.
TG2MeshInst* trap_mesh(const FixtureMeshes& f, int32_t typ) {
  switch (typ) {
    case FalleSpikesUp:
    case FalleSpikesDown: return f.spikes;
    case FalleCobraLeft:
    case FalleCobraRight: return f.cobra;
    case FalleSawUp:
    case FalleSawDown: return f.sawshaft;
    case FalleIslandLeft:
    case FalleIslandRight: return f.islandhead;
    case FalleTwinLeft:
    case FalleTwinRight: return f.twinsnake;
    case FalleDragon: return f.dragon;
    default: return f.monsterbase;
  }
}

// What a trap's models lack, in the trap's own words.
void check_trap_mesh(Game& game, const TG2MeshInst* mesh, int32_t typ, const char* prefix) {
  // Only reports: the trap is created whatever is missing. Just the first material is looked at,
  // and its normal and specular maps matter only with the Shader setting on.
  const std::string p = prefix;
  if (!mesh) {
    game.write_errorlog(p + " NIL in add_falle");
    return;
  }
  const TG2MeshInst::Material* m = mesh->Materials.empty() ? nullptr : &mesh->Materials.front();
  if (!m || !m->MapDiffuse) game.write_errorlog(p + " Diffuse NIL in add_falle typ " + std::to_string(typ));
  if (!game.settings.Shader) return;
  if (!m || !m->MapNormals) game.write_errorlog(p + " Normals NIL in add_falle");
  if (!m || !m->MapSpecular) game.write_errorlog(p + " Specular NIL in add_falle");
}

// Needs typ within 0 to kFalleTypes - 1, because it indexes kKinds unchecked. add_falle rejects
// other values, and add_challengefalle passes FalleDragon in place of anything from there up.
void setup(Game& game, MeshFalle& t, float nx, float ny, int32_t typ) {
  const TrapKind& k = kKinds[typ];
  // The place of origin is kept apart from x and y because destroy uses it to find the trap's grid
  // cell.
  t.xorig = nx;
  t.yorig = ny;
  // A random phase, so the traps of a level do not all move together.
  t.nanimpos = float(game.Random(10)) / 10.0f;
  t.status = Stehen;
  t.nenergy = kTrapEnergy;
  t.nXmove = t.nYmove = t.nhittime = t.nnohurt = 0;
  t.ntyp = typ;
  t.bolMonsterCreated = false;
  // Each monster base raises the level's mummy limit by its own share, so several bases add up.
  if (typ == FalleMonsterBase) {
    game.monsters.nmummylimit += falle_clock::kMummiesPerBase;
    t.bolaufmachen = true;
  }
  t.bolhochrunter = k.moving;
  t.bolshoot = k.shoots;
  t.nrotatey = k.facing;
  t.nrotatez = k.upsideDown ? kPi : 0.0f;
  const FixtureMeshes& f = game.fixtures.meshes;
  t.mesh = trap_mesh(f, typ);
  check_trap_mesh(game, t.mesh, typ, "Mesh");
  // A saw is made of two models, the shaft in mesh and the blade in mesh2.
  if (typ == FalleSawUp || typ == FalleSawDown) {
    t.mesh2 = f.sawblade;
    if (t.mesh2) check_trap_mesh(game, t.mesh2, typ, "Mesh2");
  }
  t.nscx = t.nscy = t.nscz = kTrapScale;
  t.x = nx;
  t.y = ny;
  // MeshCollision drops pairs more than 1 apart in depth before it evens out the depths, so at 1 a
  // dragon can still be met by a rocket flying at depth 0; any deeper and it could not.
  t.z = typ == FalleDragon ? 1.0f : 0.0f;
  t.xbase = nx;
  t.ybase = ny;
  t.richt = keine;
  // Starts on the rig's first animation. Without a model, a rig or animations the name stays
  // empty.
  const TG2MeshRig* rig = t.mesh ? t.mesh->Rig() : nullptr;
  t.sanim = rig && !rig->Anims.empty() ? rig->Anims.front().Name : std::string();
  t.pose_mesh(t.sanim, 0);
}

}  // namespace

// One more than the frame rate, held between 1 and kHitDirtMax, so a rate of 0 still gives one
// particle.
int32_t hit_dirt_count(int32_t fps) { return std::clamp(fps + 1, 1, kHitDirtMax); }

// The art is what makes this a trap to the rest of the game: the collision checks pick their
// candidates by it, and only this art has its rotation applied to the contact box.
MeshFalle::MeshFalle(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtFalle); }

// Note the argument order: nz comes before nx. The trap stands at height 0.
MeshFalle* add_challengefalle(Game& game, int32_t typ, float nz, float nx, TG2MeshInst* roller) {
  if (typ < 0) {
    game.write_errorlog("Error creating bonustrap");
    return nullptr;
  }
  return spawn_entity<MeshFalle>(game, EntityGroup::Bonus, "Error creating bonustrap", [&](MeshFalle& t) {
    // Every type from FalleDragon up is a roller. setup runs with FalleDragon so that its table
    // lookup stays in range, and the real type is put back right after. This also means the
    // monster base branch, with its raised mummy limit, never runs on the track.
    const bool isroller = typ >= FalleDragon;
    setup(game, t, nx, 0, isroller ? FalleDragon : typ);
    t.ntyp = typ;
    // On the track only spikes and saws move and only the shooters fire; a roller lies
    // across its lane and does neither.
    t.bolhochrunter = typ == FalleSpikesUp || typ == FalleSpikesDown || typ == FalleSawUp || typ == FalleSawDown;
    t.bolshoot = !isroller && (typ == FalleCobraLeft || typ == FalleCobraRight || (typ >= FalleIslandLeft && typ <= FalleTwinRight));
    // Replaces the dragon's look that setup gave. The animation name is cleared and the pose taken
    // anew because both belonged to the dragon model.
    if (isroller) {
      t.mesh = roller;
      t.nrotatey = 0;
      t.nrotatez = 0;
      if (!roller) game.write_errorlog("Mesh NIL in add_challengefalle");
      t.sanim.clear();
      t.pose_mesh(t.sanim, 0);
    }
    // Has to follow setup, which sets z itself, to 1 for rollers.
    t.z = nz;
    t.richt = keine;
  });
}

// The range is checked before an entity is made, so a bad type logs an error, returns null and
// leaves the group unchanged.
MeshFalle* add_falle(Game& game, float nx, float ny, int32_t typ) {
  if (typ < 0 || typ >= kFalleTypes) {
    game.write_errorlog("Error creating trap");
    return nullptr;
  }
  return spawn_entity<MeshFalle>(game, EntityGroup::Engine, "Error creating trap",
                                 [&](MeshFalle& t) { setup(game, t, nx, ny, typ); });
}

void MeshFalle::Hit(int32_t nhitArt) {
  guard(game.errorlog, "Error hitting trap", [&] {
    // A destroyed trap can be touched again before it is swept away; this keeps it from being
    // destroyed, and its cell cleared, twice.
    if (Dead()) return;
    nhittime = 1;
    bool destroyed = false;
    // A rocket destroys the trap at once, whatever energy is left. Any other kind, such as the
    // touch that hurts the player, wears it down by one.
    if (nhitArt == TrapHitRocket) {
      game.fx().shake_camera(0.5f);
      game.fx().play_sfx(SfxTrapDestroyed, x, y, z);
      destroyed = true;
    } else {
      nenergy -= 1;
      destroyed = nenergy <= 0;
    }
    // Die only marks the trap, so x, y and z can still be read for the dirt below.
    if (destroyed) destroy();
    for (int i = 0, n = hit_dirt_count(engine_fps(game)); i < n; ++i) {
      const int r = game.Random(10), r2 = game.Random(10), r3 = game.Random(10);
      ParticleSpawn p;
      p.kind = ParticleKind::PuffTimed;
      p.sprite = ParticleSprite::Dirt;
      p.x = x + r / 40.0f, p.y = y + r2 / 40.0f, p.z = z + r3 / 40.0f;
      p.small = true;
      p.lifetime = 1000;
      game.fx().spawn_particle(p);
    }
    // check_player passes over a trap while this is above 0, so a player standing in spikes is not
    // hurt again at the very next step.
    nnohurt = 1;
  });
}

void MeshFalle::destroy() {
  Die();
  // A trap of the challenge track has no cell in the tomb's grid (which already holds
  // the level the run leads into).
  if (game.flow.nstate != StateChallenge) {
    // The cell comes from the place of origin, rounded to whole cells. The middle layer is cleared
    // outright, the back layer only where it holds the occupied mark, so any other tile there
    // stays.
    const int cx = int(Round(xorig)), cy = int(Round(yorig));
    game.level.levelmitte.set(cx, cy, 0);
    if (game.level.levelhinten.at(cx, cy) == tile::kOccupied) game.level.levelhinten.set(cx, cy, 0);
  }
  for (int i = 0; i < kDestroySmoke; ++i)
    smoke(game, x - 0.4f + game.Random(8) / 10.0f, y + game.Random(8) / 10.0f, z);
  // Only a monster base breaks into stone splinters; the other types end in smoke alone.
  if (ntyp != FalleMonsterBase) return;
  for (int i = 0; i < kBaseSplinters; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::FlakeTimed;
    p.sprite = ParticleSprite::StoneSplinter;
    p.x = x - 0.4f + game.Random(8) / 10.0f, p.y = y + game.Random(8) / 10.0f, p.z = z;
    p.small = true;
    p.lifetime = uint32_t(1000 + game.Random(500));
    game.fx().spawn_particle(p);
  }
}

// --- models -------------------------------------------------------------------------------

void load_fixture_meshes(Game& game, bool world) {
  // World and common models have separate owner lists, so one set can be loaded again without
  // touching the other.
  guard(game.errorlog, "Error loading fixtures", [&] {
    FixtureMeshes& f = game.fixtures.meshes;
    auto& owned = world ? f.ownedworld : f.owned;
    // Frees the old models of this set, so the raw pointers in f that refer to them must all be
    // assigned again below. A model added to one branch must not be loaded in the other.
    owned.clear();
    // Hands out a borrowed pointer while the owner list keeps the model alive. A failed load gives
    // null and adds nothing to the list.
    auto load = [&](const char* mesh, const char* texture) -> TG2MeshInst* {
      auto inst = load_mesh_instance(game, mesh, texture, world);
      // Taken before the move, which leaves inst empty.
      TG2MeshInst* raw = inst.get();
      if (inst) owned.push_back(std::move(inst));
      return raw;
    };
    auto tex = [&](const char* name) { return load_texture(game, name); };
    if (world) {
      f.islandhead = load("islandhead.x", "islandhead.jpg");
      f.monsterbase = load("monsterbase.x", "monsterbase.png");
      f.stone = load("stein1.x", "stein1.png");
    } else {
      f.spikes = load("spikes.x", "metal.png");
      f.cobra = load("cobra.x", "cobra.png");
      f.sawshaft = load("saw_shaft.x", "metal.png");
      f.sawblade = load("saw_blade.x", "metal.png");
      f.twinsnake = load("twinsnake.x", "twinsnake.png");
      f.dragon = load("dragon.x", "dragon.png");
      f.torleer = tex("torleer.jpg");
      f.torgruft = tex("torgruft.jpg");
      f.gitter = tex("gitter.jpg");
      f.signkey = tex("sperrtorschild-key.png");
      f.signrune = tex("sperrtorschild-rune.png");
      f.torleaf = load("tor.x", "torleer.jpg");
      f.lockedarch = load("sperrtorbogen.x", "stein1.png");
      f.wingleft = load("sperrtorlinks.x", "metal.png");
      f.wingright = load("sperrtorrechts.x", "metal.png");
      f.sign = load("sperrtorschild.x", "sperrtorschild-key.png");
      f.bars = load("gitter.x", "metal.png");
      f.doorsarko = load("doorsarko.x", "doorsarko.png");
      f.doortreasure = load("doortreasure.x", "doortreasure.png");
      f.doorskull = load("door-skull.x", "door-skull.png");
    }
  });
  load_item_meshes(game, world);
}

// Ties each art code to the function that builds it, so the spawner can create entities from a
// request alone. Requests hold cell positions, which are turned into floats here, and a trap's
// type is checked by add_falle itself.
void register_trap_factories(Game& game) {
  game.spawns.Register(ArtFalle, [](Game& g, const SpawnRequest& r) { add_falle(g, float(r.x), float(r.y), r.type); });
  game.spawns.Register(ArtFallStein, [](Game& g, const SpawnRequest& r) {
    add_FallStein(g, float(r.x), float(r.y), r.look);
  });
  game.spawns.Register(ArtTor, [](Game& g, const SpawnRequest& r) {
    add_tor(g, float(r.x), float(r.y), r.code, r.open);
  });
}
