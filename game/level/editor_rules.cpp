/*
 * Carries out the editor's operations on a level: choosing a tile code, storing it, pairing doors,
 * stepping the cursor, undoing and autosaving. A scene and index give a code, placement_layer
 * picks its layer, and place_tile writes it, fitting front walls to their neighbours. The door
 * table lives beside the grids, so remove_tile and transport_key maintain it and snapshots carry
 * both. UndoStack expects before() and commit() around an edit, and the autosave stores the same
 * kind of snapshot with the cursor, sizes and world.
 */
#include "game/level/editor_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/game_random.h"
#include "game/level/tile_codes.h"

namespace editor {

namespace {

constexpr uint8_t kWalls[] = {0, 200, 1, 206, 207, 208, 209, 210, 192};
constexpr uint8_t kMonsters[] = {0, 255, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60};
constexpr uint8_t kItems[] = {0, 150, 151, 152, 153, 154, 155, 156, 157, 158,
                              159, 160, 161, 162, 163, 164, 165, 166};
constexpr uint8_t kTraps[] = {0, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 191, 190};
constexpr uint8_t kLab[] = {0,   230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241,
                            242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253};
// The order here is tied to kStuffLabels in tile_label, which starts one place later because the
// eraser has no label: 193 at index 10 takes label 9. Reordering one list alone would mislabel
// tiles.
constexpr uint8_t kStuff[] = {0, 212, 213, 214, 215, 216, 217, 218, 219, 229, 193};
constexpr uint8_t kDoors[] = {0, 220, 221, 222, 224, 225};

constexpr const char* kSceneNames[] = {"",           "Edit Walls",    "Edit Monster", "Edit Items", "Edit Trapps",
                                       "Edit Labstuff", "Edit Stuff", "Edit Doors",   "Automatic fill mode"};

bool Facade(uint8_t c) { return c > tile::kWall; }

constexpr size_t kSnapBytes = 3 * GridLayer::kCells + LevelState::kDoorRecords * 16;
// The magic, the snapshot and five 32-bit values. Decoding accepts exactly this size, so a new
// field has to be added here, in encode_autosave and in decode_autosave together.
constexpr size_t kAutosaveBytes = 8 + kSnapBytes + 5 * 4;
constexpr char kMagic[8] = {'P', 'L', 'M', 'E', 'D', 'A', 'S', '1'};

// Writes the lowest byte first whatever the machine's own order, so 300 becomes 44, 1, 0, 0 and
// the file reads the same everywhere.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
int32_t GetI32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

const char* scene_name(int scene) { return scene >= 0 && scene <= kFillMenu ? kSceneNames[scene] : ""; }

std::span<const uint8_t> scene_tiles(int scene) {
  switch (scene) {
    case 1: return kWalls;
    case 2: return kMonsters;
    case 3: return kItems;
    case 4: return kTraps;
    case 5: return kLab;
    case 6: return kStuff;
    case 7: return kDoors;
    default: return {};
  }
}

uint8_t scene_code(int scene, int index) {
  auto t = scene_tiles(scene);
  return index >= 0 && size_t(index) < t.size() ? t[size_t(index)] : 0;
}

std::string tile_label(int scene, int index) {
  if (index <= 0) return "";
  const uint8_t code = scene_code(scene, index);
  if (scene == 5) {
    // Codes 230 to 234 become Objvorne01 to Objvorne05. Numbering restarts at 235, so 243 is Obj09
    // and 244 is Obj10.
    if (code <= 234) return "Objvorne0" + std::to_string(code - 229);
    const int n = code - 234;
    return n <= 9 ? "Obj0" + std::to_string(n) : "Obj" + std::to_string(n);
  }
  if (scene == 6) {
    static constexpr const char* kStuffLabels[] = {"Fackel", "", "", "", "", "", "Feuerschale", "Feuerschale",
                                                   "LevelUp", "Switch"};
    return size_t(index - 1) < std::size(kStuffLabels) ? kStuffLabels[index - 1] : "";
  }
  if (scene == 7) {
    static constexpr const char* kDoorLabels[] = {"Gruft Sarko", "Ausgang", "Transportor", "Gruft Falling",
                                                  "Sperrtor"};
    return size_t(index - 1) < std::size(kDoorLabels) ? kDoorLabels[index - 1] : "";
  }
  return std::to_string(code);
}

int placement_layer(uint8_t c, int layer) {
  if (c == 101 || c == 102 || c == 212) return 2;
  if (c == 211 || (c >= 220 && c <= 228)) return 0;
  if (c == 1 || (c >= 50 && c <= 59) || (c >= 150 && c <= 199) || (c >= 213 && c <= 217) || c == 229 || c == 255)
    return 1;
  if (c == 103 || c == 107 || (c >= 230 && c <= 234)) return 0;
  // Codes with no layer of their own, such as the wall 200, stay in the current layer, and a layer
  // outside 0..2 is pulled to the nearest one.
  return std::clamp(layer, 0, 2);
}

GridLayer& layer_grid(LevelState& lv, int layer) {
  return layer == 0 ? lv.levelvorne : layer == 2 ? lv.levelhinten : lv.levelmitte;
}
const GridLayer& layer_grid(const LevelState& lv, int layer) {
  return layer == 0 ? lv.levelvorne : layer == 2 ? lv.levelhinten : lv.levelmitte;
}

uint8_t facade_for(GameRandom& rnd, uint8_t left, uint8_t right) {
  const bool l = Facade(left), r = Facade(right);
  // "Neither" means no wall at all: a plain wall (200) beside the cell leaves it plain.
  if ((l && r) || (left < tile::kWall && right < tile::kWall)) return uint8_t(204 + rnd.Random(3));
  // One facade beside an empty cell gives an end piece: 206 on the left and 0 on the right gives
  // 208, the mirrored case 209. With a plain wall on either side the result is 200.
  if (l && right < tile::kWall) return 208;
  if (r && left < tile::kWall) return 209;
  return tile::kWall;
}

PlaceResult place_tile(LevelState& lv, GameRandom& rnd, uint8_t code, int layer, int x, int y) {
  PlaceResult r;
  // Read before the write below, which may fill this same middle cell.
  r.middleTaken = lv.levelmitte.at(x, y) != 0;
  r.layer = placement_layer(code, layer);
  r.stored = code;
  GridLayer& g = layer_grid(lv, r.layer);
  // Outside the grid at() reads 0: a border cell's missing neighbour is an empty one.
  if (r.layer == 0 && code == tile::kWall) r.stored = facade_for(rnd, g.at(x - 1, y), g.at(x + 1, y));
  g.set(x, y, r.stored);
  return r;
}

// A record at (0, 0) counts as unused, so a lookup of that cell gives -1 even when the table has
// empty records.
int door_record(const LevelState& lv, int x, int y) {
  for (size_t i = 0; i < lv.doortable.size(); ++i)
    if (lv.doortable[i].doorx == x && lv.doortable[i].doory == y && (x != 0 || y != 0)) return int(i);
  return -1;
}

void remove_tile(LevelState& lv, int layer, int x, int y) {
  // Read before the cell is cleared, since clearing layer 0 would erase the code that tells a door
  // is here.
  const uint8_t front = lv.levelvorne.at(x, y);
  if (front == tile::kTransportDoor || front == tile::kTransportArrived) {
    const int i = door_record(lv, x, y);
    if (i >= 0) lv.doortable[size_t(i)] = DoorRecord{};
  }
  layer_grid(lv, layer).set(x, y, 0);
}

// With the flag set, a press at (5, 7) stores the door 5, 7, 0, 0 and clears the flag; the next
// press at (20, 3) fills in that target, if no earlier record is waiting, and sets it again. A
// cell outside the grid leaves both table and flag alone.
void transport_key(LevelState& lv, int x, int y) {
  if (!GridLayer::Inside(x, y)) return;
  if (lv.boltransportdoor) {
    // A cell that already has a record gets no second one, as door_record would only find the
    // first.
    if (door_record(lv, x, y) < 0)
      for (DoorRecord& d : lv.doortable)
        if (d.doorx == 0 && d.doory == 0) {
          d = DoorRecord{x, y, 0, 0};
          break;
        }
    lv.boltransportdoor = false;
  } else {
    for (DoorRecord& d : lv.doortable)
      if ((d.doorx != 0 || d.doory != 0) && d.targetx == 0 && d.targety == 0) {
        d.targetx = x;
        d.targety = y;
        break;
      }
    lv.boltransportdoor = true;
  }
}

// Between cells only lastdir counts, so a new key waits until the cursor is whole again. At dt
// 0.02 a step is 0.12: from 3 the cursor reaches 3.96 after eight steps, and the ninth would give
// 4.08 but stops at 4.
float cursor_step(float pos, int dir, int lastdir, float dt) {
  constexpr float kSpeed = 6.0f, kLo = 0.0f, kHi = float(GridLayer::kSize - 1);
  const bool whole = std::fabs(pos - std::round(pos)) < 1e-4f;
  // Drops the tiny rounding error, so it does not build up from cell to cell.
  if (whole) pos = std::round(pos);
  if (dir != 0 && whole) {
    pos += float(dir) * kSpeed * dt;
  } else if (!whole && lastdir != 0) {
    // Taken before the move, so that passing the cell can be noticed and cut back to it.
    const float next = lastdir > 0 ? std::floor(pos) + 1 : std::ceil(pos) - 1;
    pos += float(lastdir) * kSpeed * dt;
    if ((lastdir > 0 && pos >= next) || (lastdir < 0 && pos <= next)) pos = next;
  }
  return std::clamp(pos, kLo, kHi);
}

Snapshot take_snapshot(const LevelState& lv) { return Snapshot{lv.levelvorne, lv.levelmitte, lv.levelhinten, lv.doortable}; }

void restore_snapshot(LevelState& lv, const Snapshot& s) {
  lv.levelvorne = s.vorne;
  lv.levelmitte = s.mitte;
  lv.levelhinten = s.hinten;
  lv.doortable = s.doors;
}

void UndoStack::before(const LevelState& lv) {
  m_Undo.push_back(take_snapshot(lv));
  // At the limit the oldest step is given up to make room for the new one.
  if (m_Undo.size() > m_Limit) m_Undo.pop_front();
  m_Pending = true;
}

void UndoStack::commit(const LevelState& lv) {
  if (!m_Pending || m_Undo.empty()) return;
  m_Pending = false;
  // An edit that changed nothing leaves the redo steps usable. A real change clears them, because
  // they lead on from a level that no longer exists.
  if (m_Undo.back() == take_snapshot(lv)) m_Undo.pop_back();
  else m_Redo.clear();
}

bool UndoStack::undo(LevelState& lv) {
  if (m_Undo.empty()) return false;
  // The present level is saved for redo first, because restoring overwrites it.
  m_Redo.push_back(take_snapshot(lv));
  restore_snapshot(lv, m_Undo.back());
  m_Undo.pop_back();
  return true;
}

bool UndoStack::redo(LevelState& lv) {
  if (m_Redo.empty()) return false;
  m_Undo.push_back(take_snapshot(lv));
  restore_snapshot(lv, m_Redo.back());
  m_Redo.pop_back();
  return true;
}

void UndoStack::clear() {
  m_Undo.clear();
  m_Redo.clear();
  m_Pending = false;
}

std::vector<uint8_t> encode_autosave(const Autosave& a) {
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  out.reserve(kAutosaveBytes);
  // This order of layers, doors and trailing values is the file format; decode_autosave walks it
  // with fixed offsets.
  for (const GridLayer* g : {&a.level.vorne, &a.level.mitte, &a.level.hinten})
    out.insert(out.end(), g->bytes().begin(), g->bytes().end());
  for (const DoorRecord& d : a.level.doors) {
    PutI32(out, d.doorx);
    PutI32(out, d.doory);
    PutI32(out, d.targetx);
    PutI32(out, d.targety);
  }
  for (int32_t v : {a.nwelt, a.cursorx, a.cursory, a.sizex, a.sizey}) PutI32(out, v);
  return out;
}

bool decode_autosave(std::span<const uint8_t> bytes, Autosave& out) {
  // The size is checked first, so the magic comparison and the reads below stay inside the data.
  if (bytes.size() != kAutosaveBytes || std::memcmp(bytes.data(), kMagic, 8) != 0) return false;
  // Filled apart from the caller's value, so a refused record leaves out untouched.
  Autosave a;
  const uint8_t* p = bytes.data() + 8;
  for (GridLayer* g : {&a.level.vorne, &a.level.mitte, &a.level.hinten}) {
    std::memcpy(g->bytes().data(), p, GridLayer::kCells);
    p += GridLayer::kCells;
  }
  for (DoorRecord& d : a.level.doors) {
    d = DoorRecord{GetI32(p), GetI32(p + 4), GetI32(p + 8), GetI32(p + 12)};
    p += 16;
  }
  a.nwelt = GetI32(p);
  a.cursorx = GetI32(p + 4);
  a.cursory = GetI32(p + 8);
  a.sizex = GetI32(p + 12);
  a.sizey = GetI32(p + 16);
  // Values from a file: held to what the editor can show.
  if (a.nwelt < 1 || a.nwelt > 8) a.nwelt = 1;
  a.cursorx = std::clamp(a.cursorx, 0, GridLayer::kSize - 1);
  a.cursory = std::clamp(a.cursory, 0, GridLayer::kSize - 1);
  a.sizex = std::clamp(a.sizex, 1, GridLayer::kSize - 1);
  a.sizey = std::clamp(a.sizey, 1, GridLayer::kSize - 1);
  out = a;
  return true;
}

}  // namespace editor
