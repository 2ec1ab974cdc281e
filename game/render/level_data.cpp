/*
 * Fills the level's asset slots with meshes and textures, finds the slot for a cell code and puts
 * a slot's textures on its mesh instance. Two lifetimes meet here: permanent data goes into the
 * main managers once, world data into the temporary managers on each load_leveldata call. That
 * call drops batches and slot pointers, empties the temporary managers, loads the permanent part
 * if its flag is unset, and then fills the world's slots group by group. Drawing reaches the
 * result through level_cache.
 */
#include "game/render/level_data.h"

#include <string>
#include <vector>

#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/render/level_render_cache.h"
#include "game/render/level_render.h"

namespace {

// File names for one slot; an empty texture name means the slot has no such map. fill_slot does
// not read `slot`, which is why the permanent entries can pass 0.
struct SlotFiles {
  int slot;
  std::string mesh, diffuse, bump, mask;
};

// Pads to two digits for file names: 7 gives "07", 12 gives "12".
std::string two(int i) {
  std::string s = std::to_string(i);
  if (i < 10) s.insert(s.begin(), '0');
  return s;
}

// The world's slots in loading order, by group: a failed group leaves its slots empty and
// writes its message.
std::vector<std::vector<SlotFiles>> world_groups() {
  // The position of a group picks its message in load_leveldata, so a new group needs an entry in
  // `messages` at the same index.
  std::vector<std::vector<SlotFiles>> g;
  g.push_back({{SlotRope1, "seiloben.x", "seil.jpg", "seil-bump.jpg", "seil-mask.jpg"},
               {SlotRope2, "seilmitte.x", "seil.jpg", "seil-bump.jpg", "seil-mask.jpg"},
               {SlotRope3, "seilunten.x", "seil.jpg", "seil-bump.jpg", "seil-mask.jpg"}});
  std::vector<SlotFiles> walls;
  // The file number is one ahead of the slot: SlotPanel0 takes hwall01. That first panel has its
  // bump map as png, the others as jpg.
  for (int i = 0; i < 8; ++i)
    walls.push_back({SlotPanel0 + i, "plane.x", "hwall" + two(i + 1) + ".png",
                     "hwall" + two(i + 1) + (i == 0 ? "-bump.png" : "-bump.jpg"), "hwall" + two(i + 1) + "-mask.jpg"});
  // Has no diffuse of its own; one has to come in through the override of AssetSlot::apply.
  walls.push_back({SlotComposite, "plane.x", "", "back-bump.png", "back-mask.png"});
  walls.push_back({SlotClouds, "plane.x", "clouds.png", "", ""});
  walls.push_back({SlotTorch, "fackel.x", "fackel.jpg", "stein1-bump.jpg", "stein1-mask.jpg"});
  g.push_back(walls);
  g.push_back({{SlotBreakStone, "stein1.x", "stein1kaputt.png", "stein1-bump.jpg", "stein1-mask.jpg"},
               {SlotFootbridge, "holzsteg.x", "holzsteg.png", "holzsteg-bump.png", "holzsteg-mask.png"}});
  std::vector<SlotFiles> tiles;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    tiles.push_back({SlotWall1 + i, "stein" + n + ".x", "stein" + n + ".png", "stein" + n + "-bump.jpg",
                     "stein" + n + "-mask.jpg"});
  }
  // This loop and its neighbours count slots up from a first one, so the enum values of a family
  // must stay consecutive and in file order. slot_of_code relies on the same order.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    tiles.push_back({SlotFacade1 + i, "vorne" + n + ".x", "vorne" + n + ".jpg", "vorne" + n + "-bump.jpg",
                     "vorne" + n + "-mask.jpg"});
  }
  const char* corners[4] = {"eckelv", "eckerv", "eckelh", "eckerh"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = corners[i];
    tiles.push_back({SlotCorner1 + i, n + ".x", n + ".jpg", n + "-bump.jpg", n + "-mask.jpg"});
  }
  tiles.push_back({SlotDoorFrame, "tor-rahmen.x", "stein1.png", "stein1-bump.jpg", "stein1-mask.jpg"});
  tiles.push_back({SlotDoorTunnel, "tor-tunnel.x", "tor-tunnel.jpg", "stein1-bump.jpg", "stein1-mask.jpg"});
  const char* stairs[4] = {"treppeuntenrechts.x", "treppeobenrechts.x", "treppeuntenlinks.x", "treppeobenlinks.x"};
  const char* stairTex[4] = {"treppeur.jpg", "treppeor.jpg", "treppeul.jpg", "treppeol.jpg"};
  for (int i = 0; i < 4; ++i) tiles.push_back({SlotStair1 + i, stairs[i], stairTex[i], "stein1-bump.jpg", "stein1-mask.jpg"});
  for (int i = 1; i <= 5; ++i) {
    const std::string n = "objvorne0" + std::to_string(i);
    // The fourth of these has a jpg as diffuse, the others a png. File numbers start at 1, hence
    // the - 1 for the slot.
    tiles.push_back({SlotFront1 + i - 1, n + ".x", n + (i == 4 ? ".jpg" : ".png"), n + "-bump.jpg", n + "-mask.jpg"});
  }
  for (int i = 1; i <= 19; ++i) {
    const std::string n = "obj" + two(i);
    tiles.push_back({SlotDeco1 + i - 1, n + ".x", n + ".png", n + "-bump.png", n + "-mask.png"});
  }
  tiles.push_back({SlotTrapHead1, "islandhead.x", "islandhead.jpg", "islandhead-bump.jpg", "islandhead-mask.jpg"});
  tiles.push_back({SlotTrapHead2, "monsterbase.x", "monsterbase.png", "monsterbase-bump.jpg", "monsterbase-mask.jpg"});
  tiles.push_back({SlotRune, "rune.x", "rune.png", "rune-bump.png", "rune-mask.png"});
  g.push_back(tiles);
  return g;
}

// Loads one slot from the temporary managers (`temp`) or the main ones. The slot is emptied first,
// so a load that fails midway leaves null pointers and not those of the previous contents. The
// textures are put on the instance at the end, which does nothing if there is no mesh.
void fill_slot(Game& game, AssetSlot& s, const SlotFiles& f, bool temp, bool withMesh) {
  auto tex = [&](const std::string& name) -> TG2Texture2DBase* {
    if (name.empty()) return nullptr;
    return temp ? load_texturetemp(game, name) : load_texture(game, name);
  };
  s = AssetSlot{};
  if (withMesh) s.mesh = temp ? load_meshtemp(game, f.mesh) : load_mesh(game, f.mesh);
  if (s.mesh) s.inst = s.mesh->InstanceCreate();
  s.diffuse = tex(f.diffuse);
  // Without the shader setting bump and mask stay null, and apply writes those nulls into the
  // materials. The setting is read at load time, so slots already filled do not follow a later
  // change.
  if (game.settings.Shader) {
    s.bump = tex(f.bump);
    s.mask = tex(f.mask);
  }
  s.apply();
}

// The level-drawing part of the permanent data, loaded once into the main managers.
void load_level_gamedata(Game& game, LevelAssets& a) {
  // Each guard covers one group: a failure skips the rest of that group, and the next group still
  // loads.
  guard(game.errorlog, "Error loading gamedata lighting meshes", [&] {
    fill_slot(game, a.slots[SlotFireBowl1],
              {0, "feuerschale001.x", "feuerschale001.png", "feuerschale001-bump.png", "feuerschale001-MASK.png"}, false,
              true);
    fill_slot(game, a.slots[SlotFireBowl2],
              {0, "feuerschale002.x", "feuerschale002.png", "feuerschale002-bump.png", "feuerschale002-MASK.png"}, false,
              true);
  });
  guard(game.errorlog, "Error Load Gamedata", [&] {
    fill_slot(game, a.slots[SlotPlanks], {0, "tor-bretter.x", "tor-bretterzu.png", "torleer-bump.jpg", "torleer-mask.jpg"},
              false, true);
    // The slot's own diffuse is remembered next to a second picture for the same mesh, so drawing
    // can choose between the two.
    a.plankszu = a.slots[SlotPlanks].diffuse;
    a.planksoffen = load_texture(game, "tor-bretteroffen.png");
    fill_slot(game, a.slots[SlotLevelUp], {0, "levelup.x", "levelup.png", "", ""}, false, true);
    fill_slot(game, a.slots[SlotLevelUpArch], {0, "upgradebogen.x", "upgradebogen.png", "", ""}, false, true);
  });
  guard(game.errorlog, "Error loading gamedata bullet meshes", [&] {
    fill_slot(game, a.slots[SlotSwitch], {0, "schalter.x", "schalter.jpg", "schalter-bump.jpg", "schalter-mask.jpg"},
              false, true);
  });
  // Guarded one by one, so a missing mesh costs one filler shape and not all six. The textures are
  // left out here because they change with the world; load_leveldata sets them.
  for (int i = 0; i < 6; ++i)
    guard(game.errorlog, "Error Load Gamedata", [&] {
      AssetSlot& s = a.slots[size_t(SlotFiller1 + i)];
      s = AssetSlot{};
      s.mesh = load_mesh(game, "rand" + std::to_string(i + 1) + ".x");
      if (s.mesh) s.inst = s.mesh->InstanceCreate();
    });
  // Set even if a guarded group failed, so the permanent data is not tried again at the next
  // level.
  a.gamedata = true;
}

}  // namespace

// Writes the slot's maps into every material of its instance, with the override in place of the
// diffuse if one is given. The instance keeps what was written last, so whoever passes an override
// must call apply() again afterwards, as build_chunk does. A null override means the slot's own
// diffuse and cannot be used to clear it.
void AssetSlot::apply(TG2Texture2DBase* diffuseOverride) const {
  if (!inst) return;
  for (TG2MeshInst::Material& m : inst->Materials) {
    m.MapDiffuse = diffuseOverride ? diffuseOverride : diffuse;
    m.MapNormals = bump;
    m.MapSpecular = mask;
  }
}

// Maps a cell code to its slot by its offset within a range: 216 is the third stair, SlotStair1 +
// 2. Codes without a slot here, such as 211, 221 or 255, give -1, which must be tested before
// indexing the slots.
int slot_of_code(int32_t code, int32_t nwelt) {
  (void)nwelt;
  if (code >= 1 && code <= 3) return SlotRope1 + code - 1;
  if (code == 193 || code == 194) return SlotSwitch;
  if (code >= 200 && code <= 202) return SlotWall1 + code - 200;
  if (code >= 203 && code <= 205) return SlotFacade1 + code - 203;
  if (code >= 206 && code <= 209) return SlotCorner1 + code - 206;
  if (code == 210) return SlotFootbridge;
  if (code == 212) return SlotTorch;
  if (code == 213) return SlotDoorTunnel;
  if (code >= 214 && code <= 217) return SlotStair1 + code - 214;
  if (code == 218) return SlotFireBowl1;
  if (code == 219) return SlotFireBowl2;
  if (code >= 230 && code <= 234) return SlotFront1 + code - 230;
  // Code 235 is obj01 and 253 is obj19. 252 is left out although world_groups fills a slot for
  // obj18; the gap keeps 253 on the right offset.
  if (code >= 235 && code <= 253 && code != 252) return SlotDeco1 + code - 235;
  return -1;
}

void load_leveldata(Game& game) {
  guard(game.errorlog, "Error load_leveldata", [&] {
    game.errorlog.marker("Start LoadLevelData");
    // The old state is remembered, so a timer that was already off stays off after loading.
    const bool timer = timer_enabled(game);
    set_timer_enabled(game, false);
    LevelRenderCache& cache = level_cache(game);
    // The slots point into the temporary managers, which are about to be emptied.
    cache.InvalidateBatches();
    // Slots below SlotFireBowl1 belong to the world and are refilled further down. Permanent slots
    // must be numbered from there on: they are loaded once, and clearing them here would leave
    // them empty for good.
    for (int s = 0; s < SlotFireBowl1; ++s) cache.assets.slots[size_t(s)] = AssetSlot{};
    cache.assets.backpics.fill(nullptr);
    cache.assets.backbump = cache.assets.backmask = nullptr;
    cache.decoscale.clear();
    clear_GFX(game);
    if (!cache.assets.gamedata) load_level_gamedata(game, cache.assets);

    LevelAssets& a = cache.assets;
    guard(game.errorlog, "Error load_leveldata", [&] {
      // The index is the picture's number, so entry 0 stays null and the big picture takes 9.
      for (int i = 1; i <= 8; ++i) a.backpics[size_t(i)] = load_texturetemp(game, "back" + two(i) + ".png");
      a.backpics[9] = load_texturetemp(game, "backbig.png");
      if (game.settings.Shader) {
        a.backbump = load_texturetemp(game, "back-bump.png");
        a.backmask = load_texturetemp(game, "back-mask.png");
      }
    });
    const auto groups = world_groups();
    const char* messages[4] = {"Error loading gamedata rope stuff", "Error load_leveldata",
                               "Error loading gamedata extra stone", "Error load_leveldata"};
    for (size_t gi = 0; gi < groups.size(); ++gi)
      guard(game.errorlog, messages[gi], [&] {
        // Slots are filled in list order; if one throws, those after it in the same group stay
        // empty from the clearing above.
        for (const SlotFiles& f : groups[gi]) fill_slot(game, a.slots[size_t(f.slot)], f, true, true);
      });
    guard(game.errorlog, "Error load_leveldata", [&] {
      a.metal = load_texturetemp(game, "metal.png");
      a.stone1 = load_texturetemp(game, "stein1.png");
      // The rock filler's meshes are permanent; its texture belongs to the world.
      TG2Texture2DBase* rand = load_texturetemp(game, "rand.jpg");
      TG2Texture2DBase* bump = game.settings.Shader ? load_texturetemp(game, "rand-bump.jpg") : nullptr;
      TG2Texture2DBase* mask = game.settings.Shader ? load_texturetemp(game, "rand-mask.jpg") : nullptr;
      // These slots are not cleared above, and their old textures came from the managers that
      // clear_GFX emptied, so all three pointers are replaced for each world, with null where the
      // shader is off. apply then carries them to the lasting instances.
      for (int i = 0; i < 6; ++i) {
        AssetSlot& s = a.slots[size_t(SlotFiller1 + i)];
        s.diffuse = rand;
        s.bump = bump;
        s.mask = mask;
        s.apply();
      }
    });
    set_timer_enabled(game, timer);
    game.errorlog.marker("End load_leveldata");
  });
}
