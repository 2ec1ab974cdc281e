#pragma once
#include <cstdint>
#include <span>

#include "game/level/kr_sprite.h"

struct Game;

// Which layer a spawn code is read from.
enum class SpawnLayer : uint8_t { Front, Middle, Back };

// What becomes of the cell once its entity exists.
enum class SpawnCell : uint8_t {
  Keep,              // the code stays (items: the minimap and the statistics read it)
  Clear,             // 0
  RopeOrClear,       // 2 (a rope middle piece) for a monster hanging on a rope, else 0
  Occupy,            // 254: the entity blocks its cell
  ClearOccupyBack,   // middle 0, back 254: hangs or lies behind the play layer
  OccupyMiddle,      // the cell keeps its code and the middle cell becomes 254
};

// One row of the spawn table: every tile code that stands for an entity, the kind and
// type it becomes, and the cell rules that construction and the editor share.
struct SpawnEntry {
  uint8_t first, last;   // code range, inclusive
  SpawnLayer layer;
  EntityArt art;
  int32_t typeBase;      // type = code - typeBase
  bool needsFloor;       // must stand on a wall (editor placement and scattering)
  SpawnCell cell;
  const char* name;      // for the log and the editor's palette
};

// The table, ordered by layer and code.
std::span<const SpawnEntry> spawn_table();

// The row a code of a layer falls in, or null.
const SpawnEntry* find_spawn(SpawnLayer layer, uint8_t code);

// Codes a layer may hold for entities but no row accepts (monster codes past the last
// monster type, item codes without a model): construction clears and logs them.
bool is_unknown_entity_code(SpawnLayer layer, uint8_t code);

// Makes the entity a code stands for through the factory its kind registered, and
// rewrites the cell by the row's rule. An unknown entity code is cleared and logged
// ("Unknown object code <code> at <x>,<y> cleared"); a kind without a factory is skipped
// with one log line per kind. Returns the row used, or null. `open` and `look` are passed
// on to the factory (gates and falling stones).
const SpawnEntry* spawn_from_cell(Game& game, SpawnLayer layer, int32_t x, int32_t y, bool open = false,
                                  int32_t look = 0);
