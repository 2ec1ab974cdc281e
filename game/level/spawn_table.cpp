/*
 * Turns tile codes of a level layer into entities, driven by one constant table. A lookup by layer
 * and code gives the row, spawn_from_cell hands the row's kind and type to the factory registered
 * for that kind, and the row's rule then rewrites the cell. Codes in the entity ranges that no row
 * covers are wiped and logged; other codes without a row stay as they are.
 */
#include "game/level/spawn_table.h"

#include <string>

#include "game/core/game.h"

namespace {

using L = SpawnLayer;
using C = SpawnCell;

// Trap codes differ in where the trap sits: hanging saws and spikes in the ceiling live
// behind the play layer, the ground traps block their cell.
constexpr SpawnEntry kTable[] = {
    {50, 60, L::Middle, ArtMonster, 50, false, C::RopeOrClear, "monster"},
    {150, 166, L::Middle, ArtItem, 150, true, C::Keep, "item"},
    {180, 181, L::Middle, ArtFalle, 180, true, C::ClearOccupyBack, "trap"},
    {182, 183, L::Middle, ArtFalle, 180, true, C::Occupy, "trap"},
    {184, 185, L::Middle, ArtFalle, 180, true, C::ClearOccupyBack, "trap"},
    {186, 189, L::Middle, ArtFalle, 180, true, C::Occupy, "trap"},
    {190, 190, L::Middle, ArtFalle, 180, true, C::Clear, "trap"},
    {191, 191, L::Middle, ArtFalle, 180, true, C::ClearOccupyBack, "trap"},
    {192, 192, L::Middle, ArtFallStein, 192, false, C::Clear, "breakable wall"},
    {211, 211, L::Front, ArtTor, 0, false, C::Keep, "entrance"},
    {220, 221, L::Front, ArtTor, 0, false, C::Keep, "gate"},
    {224, 224, L::Front, ArtTor, 0, false, C::Keep, "gate"},
    {225, 225, L::Front, ArtTor, 0, false, C::OccupyMiddle, "locked gate"},
    {226, 229, L::Front, ArtTor, 0, false, C::Keep, "gate"},
    // The transport doors (222, 223) are doors of the grid, not entities.
};

GridLayer& layer_of(LevelState& lv, SpawnLayer layer) {
  switch (layer) {
    case L::Front: return lv.levelvorne;
    case L::Back: return lv.levelhinten;
    default: return lv.levelmitte;
  }
}

}  // namespace

std::span<const SpawnEntry> spawn_table() { return kTable; }

const SpawnEntry* find_spawn(SpawnLayer layer, uint8_t code) {
  for (const SpawnEntry& e : spawn_table())
    if (e.layer == layer && code >= e.first && code <= e.last) return &e;
  return nullptr;
}

bool is_unknown_entity_code(SpawnLayer layer, uint8_t code) {
  if (layer != L::Middle || find_spawn(layer, code)) return false;
  // With the rows above, this leaves 61 to 98 and 167 to 179 as unknown; 55 or 160 has a row and
  // was ruled out before.
  return (code >= 50 && code <= 98) || (code >= 150 && code <= 179);
}

const SpawnEntry* spawn_from_cell(Game& game, SpawnLayer layer, int32_t x, int32_t y, bool open, int32_t look) {
  LevelState& lv = game.level;
  GridLayer& grid = layer_of(lv, layer);
  // Copied before the factory runs, so the cell rule below works from the original code even if
  // the grid changes meanwhile.
  const uint8_t code = grid.at(x, y);
  const SpawnEntry* e = find_spawn(layer, code);
  if (!e) {
    if (is_unknown_entity_code(layer, code)) {
      grid.set(x, y, 0);
      game.write_errorlog("Unknown object code " + std::to_string(code) + " at " + std::to_string(x) + "," +
                          std::to_string(y) + " cleared");
    }
    return nullptr;
  }
  const auto art = static_cast<size_t>(e->art);
  if (auto& factory = game.spawns.byArt[art]) {
    // The type is the offset in the row's family: trap code 183 gives 183 - 180 = 3, while gates
    // have base 0 and keep the code itself, such as 225.
    factory(game, SpawnRequest{e->art, int32_t(code) - e->typeBase, x, y, code, open, look});
  } else if (!game.spawns.missingLogged[art]) {
    game.spawns.missingLogged[art] = true;
    game.write_errorlog(std::string("No factory for ") + e->name + ", skipped");
  }
  // Runs after the factory, and also when none is registered, so a skipped entity's cell is
  // rewritten all the same.
  switch (e->cell) {
    case C::Keep: break;
    case C::Clear: grid.set(x, y, 0); break;
    // Code 51 is the monster on a rope: its cell becomes 2 so the rope stays unbroken.
    case C::RopeOrClear: grid.set(x, y, code == 51 ? 2 : 0); break;
    case C::Occupy: grid.set(x, y, 254); break;
    case C::ClearOccupyBack:
      grid.set(x, y, 0);
      lv.levelhinten.set(x, y, 254);
      break;
    case C::OccupyMiddle: lv.levelmitte.set(x, y, 254); break;
  }
  return e;
}
