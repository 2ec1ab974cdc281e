// The monster types, their models and the factory.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_rig.h"
#include "game/core/asset_loaders.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/level/entity_factory.h"

using namespace monster_detail;

namespace {

struct MonsterKind {
  const char* asset;  // the flyer's name depends on the world (monster_asset_name)
  int32_t energy;
  float scx, scy, scz;
  bool links, rechts, oben, unten, fliegt, geist, fallen, aufboden;
};

constexpr MonsterKind kKinds[kMonsterTypes] = {
    //                 energy  scale                  left   right  up     down   flies  ghost  falls  ground
    {"spike", 2, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, false, true},
    {"fledermaus", 1, 0.125f, 0.125f, 0.125f, false, false, true, true, false, false, false, false},
    {"spinne", 1, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, false, false},
    {"ghost", 1, 0.125f, 0.125f, 0.125f, false, false, false, false, false, true, false, false},
    {"Flydemon", 2, 0.133f, 0.133f, 0.133f, true, true, true, true, true, false, false, false},
    {"Maus", 1, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, false, true},
    {"Goblin", 1, 0.125f, 0.12f, 0.17f, true, true, false, false, false, false, false, true},
    {"Mumie", 1, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, true, false},
    {"kroete", 1, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, false, true},
    {"kroetegross", 1, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, false, true},
    {"zauberer", 7, 0.125f, 0.125f, 0.125f, true, true, false, false, false, false, false, true},
};

// The spike of world 5 is bigger and tougher.
constexpr float kBigSpikeScale = 0.14f;
constexpr int32_t kBigSpikeEnergy = 3;

// Chamber monsters are all of one size, whatever the kind or world.
constexpr float kBonusScale = 0.125f;
// The chamber's west and north bounds (its walls run from 40 to 51 both ways).
constexpr int32_t kBonusMinX = 40;
constexpr int32_t kBonusMaxZ = 51;
constexpr int32_t kBonusMaxX = 51;

struct Segment {
  int32_t start, end;
};
constexpr Segment kKeep{-1, -1};

// The frame segment of a type in a status; kKeep leaves the current one.
Segment segment_of(int32_t typ, TStatus st, int32_t nwelt) {
  switch (typ) {
    case MonsterSpike:
      switch (st) {
        case Stehen: return {0, 40};
        case stehen2: return {40, 70};
        case Gehen: return {70, 140};
        case rennen: return {150, 260};
        case sterben: return {335, 380};
        default: return kKeep;
      }
    case MonsterBat:
      if (st == Gehen) return {0, 9};
      if (st == sterben) return {10, 30};
      return kKeep;
    case MonsterSpider:
      return st == Stehen ? Segment{0, 0} : Segment{0, 12};
    case MonsterFlyer:
      if (nwelt == 3) return st == Stehen ? Segment{0, 40} : Segment{40, 120};
      [[fallthrough]];
    case MonsterGhost:
      switch (st) {
        case Stehen: return {10, 30};
        case Gehen: return {40, 80};
        case rennen: return {100, 140};
        case sterben: return {140, 190};
        default: return kKeep;
      }
    case MonsterMouse:
      if (st == Stehen) return {0, 10};
      if (st == losGehen) return {10, 12};
      return {12, 27};
    case MonsterGoblin:
      if (st == Stehen || st == stehen2) return {40, 73};
      if (st == sterben) return {81, 113};
      return {1, 33};
    case MonsterMummy:
      return {25, 81};
    case MonsterFrog:
    case MonsterBigFrog:
      if (st == Stehen) return {0, 20};
      if (st == Gehen) return {30, 62};
      if (st == losGehen) return {20, 30};
      return kKeep;
    case MonsterWizard:
      switch (st) {
        case Stehen: return {20, 40};
        case Gehen:
        case rennen:
        case reinkommen:
        case rausgehen: return {60, 120};
        case sterben:
        case schmerz: return {240, 300};
        case feuern: return {210, 240};
        case springen: return {140, 190};
        case ducken: return {140, 160};
        case entducken: return {160, 180};
        default: return kKeep;
      }
    default:
      return kKeep;
  }
}

void setup(Game& game, MeshMonster& m, float nx, float ny, int32_t typ) {
  const MonsterKind& k = kKinds[typ];
  m.ndietime = m.nlastturn = m.nfalltime = m.nlifetime = m.nhittime = 0;
  m.status = Stehen;
  m.ntyp = typ;
  m.mesh = game.monsters.of(typ);
  check_entity_mesh(game, m.mesh, "monster");
  m.nenergy = k.energy;
  m.nscx = k.scx;
  m.nscy = k.scy;
  m.nscz = k.scz;
  if (typ == MonsterSpike && game.progress.nwelt == 5) {
    m.nscx = m.nscy = m.nscz = kBigSpikeScale;
    m.nenergy = kBigSpikeEnergy;
  }
  m.nrotatey = m.nrotateto = 0;
  m.x = nx;
  m.y = ny;
  // A mummy rises out of its coffin toward the play plane.
  m.z = typ == MonsterMummy ? 0.6f : 0.0f;
  m.nanimpos = 0;
  m.nwalkspeed = game.settings.nmonsterwalk[size_t(typ)];
  m.nAnimSpeed = game.settings.nmonsteranim[size_t(typ)];
  m.richt = keine;
  m.bollinks = k.links;
  m.bolrechts = k.rechts;
  m.boloben = k.oben;
  m.bolunten = k.unten;
  m.bolfliegt = k.fliegt;
  m.bolgeist = k.geist;
  m.bolfallen = k.fallen;
  m.bolaufboden = k.aufboden;
  m.bolfalling = false;
  const TG2MeshRig* rig = m.mesh ? m.mesh->Rig() : nullptr;
  m.sanim = rig && !rig->Anims.empty() ? rig->Anims.front().Name : std::string();
  // Its own box from its first frame, before anything else poses the shared model.
  m.pose_mesh(m.sanim, 0);
}

}  // namespace

MeshMonster::MeshMonster(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtMonster); }

const char* monster_asset_name(int32_t typ, int32_t nwelt) {
  if (!in_type_range(typ)) return "";
  if (typ == MonsterFlyer) return bee_world(nwelt) ? "Biene" : nwelt == 3 ? "Skully" : "Flydemon";
  return kKinds[typ].asset;
}

MeshMonster* add_monster(Game& game, float nx, float ny, int32_t typ) {
  if (!in_type_range(typ)) {
    game.write_errorlog("Error creating monster");
    return nullptr;
  }
  return spawn_entity<MeshMonster>(game, EntityGroup::Engine, "Error creating monster",
                                   [&](MeshMonster& m) { setup(game, m, nx, ny, typ); });
}

MeshMonster* add_bonusmonster(Game& game, int32_t nr, int32_t typ, float ny, float nx, bool bolausSarko) {
  if (bolausSarko) typ = MonsterGhost;
  if (!in_type_range(typ)) {
    game.write_errorlog("Error creating bonusmonster");
    return nullptr;
  }
  return spawn_entity<MeshMonster>(game, EntityGroup::Bonus, "Error creating bonusmonster", [&](MeshMonster& m) {
    m.ntyp = typ;
    m.nlastturn = 0;
    m.bolgeist = typ == MonsterGhost;
    m.mesh = game.monsters.of(typ);
    check_entity_mesh(game, m.mesh, "bonusmonster");
    m.nscx = m.nscy = m.nscz = kBonusScale;
    m.nrotatey = m.nrotateto = 0;
    if (bolausSarko) {
      m.x = nx, m.y = 3, m.z = ny;
    } else {
      // The wanderers start side by side along the far wall, the fifth (at 53) kept on
      // the inner side of the right-hand wall.
      m.x = float(std::min(kBonusMinX + 3 * nr + 1, kBonusMaxX - 1)), m.y = 0, m.z = float(kBonusMaxZ - 1);
    }
    m.nwalkspeed = game.settings.nmonsterwalk[size_t(typ)];
    m.nAnimSpeed = game.settings.nmonsteranim[size_t(typ)];
    m.richt = keine;
    m.status = Gehen;
    // The chamber is open floor: every monster may go any of the four ways. Its energy
    // stays at none, so one hit ends it.
    m.bollinks = m.bolrechts = m.boloben = m.bolunten = true;
    const TG2MeshRig* rig = m.mesh ? m.mesh->Rig() : nullptr;
    m.sanim = rig && !rig->Anims.empty() ? rig->Anims.front().Name : std::string();
    m.pose_mesh(m.sanim, 0);
  });
}

void MeshMonster::set_monsteranim(bool boolneu) {
  const Segment s = segment_of(ntyp, status, game.progress.nwelt);
  if (s.start >= 0) {
    nanimstart = s.start;
    nanimend = s.end;
  }
  nanimpos = boolneu ? nanimstart * 10.0f : nanimstart * 10.0f + nanimpos;
  if (status == stehen2 && !(nanimend * 10.0f > nanimpos)) {
    status = rennen;
    set_monsteranim(true);
  }
}

void load_monster(Game& game, int32_t index, const char* name) {
  if (game.flow.bolloadstopped) return;  // the game is closing; loading was skipped and said so
  if (index < 0 || index >= MonsterState::kSlots) {
    game.write_errorlog("index Error loading monster");
    return;
  }
  guard(game.errorlog, "Error loading monster", [&] {
    auto& slot = game.monsters.meshes[size_t(index)];
    auto& owned = game.monsters.owned[size_t(index)];
    slot = nullptr;
    owned.reset();
    const std::string base = name;
    // The kinds every world shares are loaded once with the game data and must outlive
    // the world data, which a world change frees.
    const bool shared = index == MonsterBat || index == MonsterMouse || index == MonsterGoblin;
    auto inst = load_mesh_instance(game, base + ".x", base + ".jpg", !shared);
    if (!inst) throw std::runtime_error("no mesh");
    std::string lower = base;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The bee's wings are single planes seen from both sides.
    if (lower == "biene" && !inst->Materials.empty()) inst->Materials.front().TwoSided = true;
    slot = inst.get();
    owned = std::move(inst);
  });
}

void load_monsters(Game& game, bool full) {
  guard(game.errorlog, "Error loading monsters", [&] {
    const int32_t w = game.progress.nwelt;
    for (int32_t t : {0, 2, 3, 4, 7, 8, 9, 10}) load_monster(game, t, monster_asset_name(t, w));
    if (full)
      for (int32_t t : {1, 5, 6}) load_monster(game, t, monster_asset_name(t, w));
  });
}

void register_monster_factories(Game& game) {
  game.spawns.Register(ArtMonster, [](Game& g, const SpawnRequest& r) {
    add_monster(g, float(r.x), float(r.y), r.type);
  });
}
