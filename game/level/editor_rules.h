#pragma once
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "game/core/level_state.h"

class GameRandom;

// The level editor's rules, without a screen: the tile scenes, where a tile goes, the
// transport-door pairs, the cursor and the undo history.
namespace editor {

constexpr int kScenes = 7;     // 1..7; 8 is the fill menu
constexpr int kFillMenu = 8;

// Scene names ("Edit Walls" ...), 1..8 ("" for 0).
const char* scene_name(int scene);
// The tile codes of a scene, index 0 the eraser (code 0).
std::span<const uint8_t> scene_tiles(int scene);
// The label the tile bar shows under a tile.
std::string tile_label(int scene, int index);
// The code at an index of a scene (0 outside it).
uint8_t scene_code(int scene, int index);

// The layer a code is stored in when placed with `layer` current (0 front, 1 middle,
// 2 back).
int placement_layer(uint8_t code, int layer);
GridLayer& layer_grid(LevelState& lv, int layer);
const GridLayer& layer_grid(const LevelState& lv, int layer);

struct PlaceResult {
  int layer = 0;
  uint8_t stored = 0;
  bool middleTaken = false;  // the middle cell held something (the editor plays sound 1)
};
// Places `code` at (x, y): by code into its layer, a front wall as the facade its front
// neighbours ask for. Cells outside the grid count as empty neighbours.
PlaceResult place_tile(LevelState& lv, GameRandom& rnd, uint8_t code, int layer, int x, int y);
// The facade a front wall becomes between `left` and `right` (0 stays a plain wall 200).
uint8_t facade_for(GameRandom& rnd, uint8_t left, uint8_t right);

// "0": clears the cell of `layer`; a transport door in the front cell loses its record.
void remove_tile(LevelState& lv, int layer, int x, int y);
// T: records the cell as a door (boltransportdoor set) or as the target of the first
// record still without one, then flips the flag.
void transport_key(LevelState& lv, int x, int y);
// The record of the door at (x, y), or -1.
int door_record(const LevelState& lv, int x, int y);

// One cursor step of `dt` seconds on an axis, moving `dir` (-1, 0, +1), kept on 0..99:
// a move starts only on a whole cell, and with no key the cursor runs on to the next whole
// cell where it snaps.
float cursor_step(float pos, int dir, int lastdir, float dt);

// The three stored layers and the door table: what one undo step brings back.
struct Snapshot {
  GridLayer vorne, mitte, hinten;
  std::array<DoorRecord, LevelState::kDoorRecords> doors{};
  bool operator==(const Snapshot&) const = default;
};
Snapshot take_snapshot(const LevelState& lv);
void restore_snapshot(LevelState& lv, const Snapshot& s);

// Whole-level snapshots before each change; at most `limit` steps back.
class UndoStack {
public:
  explicit UndoStack(size_t limit = 200) : m_Limit(limit) {}
  // Call before a change; a change that turns out to change nothing is dropped by commit().
  void before(const LevelState& lv);
  // Drops the step just recorded when the level is as it was.
  void commit(const LevelState& lv);
  bool undo(LevelState& lv);
  bool redo(LevelState& lv);
  void clear();
  size_t undo_size() const { return m_Undo.size(); }
  size_t redo_size() const { return m_Redo.size(); }

private:
  size_t m_Limit;
  std::deque<Snapshot> m_Undo, m_Redo;
  bool m_Pending = false;
};

// The autosave side file: the layers, the doors, the cursor and the world, in one
// fixed-size record ("userlevel/editor-autosave.eda"); anything else is refused.
constexpr const char* kAutosaveFile = "userlevel/editor-autosave.eda";
struct Autosave {
  Snapshot level;
  int32_t nwelt = 1, cursorx = 1, cursory = 1, sizex = 21, sizey = 21;
};
std::vector<uint8_t> encode_autosave(const Autosave& a);
bool decode_autosave(std::span<const uint8_t> bytes, Autosave& out);

}  // namespace editor
