/*
 * Runs the level editor's rules on bare LevelState objects: placing and removing tiles, pairing
 * doors, moving the cursor, naming scene tiles, undo and autosave. Rules that draw at random take
 * a GameRandom, seeded wherever the outcome depends on the draw, so failures can be repeated. Each
 * undoable edit is wrapped in before and commit on the UndoStack, in that order, and the tests
 * compare whole snapshots to see that nothing in the level is lost.
 */
#include "game/level/editor_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/game_random.h"
#include "game/level/tile_codes.h"

// The editor's rules without a window: where a tile goes, the facade a front wall
// becomes, the transport-door pairs, the cursor's bounds and the undo history.
namespace {

using editor::place_tile;

struct PlaceCase {
  const char* what;
  uint8_t code;
  int layer;
  int x;
  uint8_t left, right;  // front neighbours of the cell (x - 1, x + 1)
  // Layers are numbered 0 front, 1 middle, 2 back.
  int wantLayer;
  uint8_t lo, hi;  // stored code range
};

TEST(EditorPlace, ByCodeAndFacade) {
  // A front wall (200) looks at its two front neighbours. With facades on both sides, or nothing
  // on either, it becomes a random 204 to 206; with a facade on the left only it becomes 208, on
  // the right only 209. A plain wall beside it keeps it at 200.
  const PlaceCase cases[] = {
      {"wall between facades", 200, 0, 10, 205, 205, 0, 204, 206},
      {"wall alone", 200, 0, 10, 0, 0, 0, 204, 206},
      {"wall on the left only", 200, 0, 10, 204, 0, 0, 208, 208},
      {"wall on the right only", 200, 0, 10, 0, 204, 0, 209, 209},
      {"plain wall beside stays plain", 200, 0, 10, 200, 0, 0, 200, 200},
      {"left border: outside counts empty", 200, 0, 0, 0, 205, 0, 209, 209},
      {"right border: outside counts empty", 200, 0, 99, 205, 0, 0, 208, 208},
      {"wall in the middle layer stays", 200, 1, 10, 205, 0, 1, 200, 200},
      {"monster in the back layer lands in the middle", 50, 2, 10, 0, 0, 1, 50, 50},
      {"start in the front layer lands in the middle", 255, 0, 10, 0, 0, 1, 255, 255},
      {"zauberer follows the layer", 60, 2, 10, 0, 0, 2, 60, 60},
      {"101 always back", 101, 0, 10, 0, 0, 2, 101, 101},
      {"102 always back", 102, 1, 10, 0, 0, 2, 102, 102},
      {"torch always back", 212, 0, 10, 0, 0, 2, 212, 212},
      {"exit always front", 221, 2, 10, 0, 0, 0, 221, 221},
      {"front object always front", 232, 1, 10, 0, 0, 0, 232, 232},
      {"rope in the middle", 1, 0, 10, 0, 0, 1, 1, 1},
  };
  for (const PlaceCase& c : cases) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      LevelState lv;
      GameRandom rnd(seed);
      // At x = 0 and x = 99 one of these two writes falls outside the grid and must have no
      // effect.
      lv.levelvorne.set(c.x - 1, 5, c.left);
      lv.levelvorne.set(c.x + 1, 5, c.right);
      const editor::PlaceResult r = place_tile(lv, rnd, c.code, c.layer, c.x, 5);
      EXPECT_EQ(r.layer, c.wantLayer) << c.what;
      const uint8_t stored = editor::layer_grid(lv, c.wantLayer).at(c.x, 5);
      EXPECT_EQ(stored, r.stored) << c.what;
      EXPECT_GE(stored, c.lo) << c.what;
      EXPECT_LE(stored, c.hi) << c.what;
    }
  }
}

// "204 + Random(3)" reaches the corner piece 206 as well; kept as the game has it.
TEST(EditorPlace, FacadeDrawReaches206) {
  // 200 draws are plenty to meet all three codes, and comparing the whole set also rules out any
  // other code.
  std::set<int> seen;
  GameRandom rnd(3);
  for (int i = 0; i < 200; ++i) seen.insert(editor::facade_for(rnd, 0, 0));
  EXPECT_EQ(seen, (std::set<int>{204, 205, 206}));
}

TEST(EditorPlace, MiddleTakenIsReported) {
  LevelState lv;
  GameRandom rnd;
  EXPECT_FALSE(place_tile(lv, rnd, 200, 1, 4, 4).middleTaken);
  // The wall placed just before still fills this middle cell, so the second placement has to
  // report it.
  EXPECT_TRUE(place_tile(lv, rnd, 150, 1, 4, 4).middleTaken);
}

TEST(EditorDoors, TTwiceLinksAndZeroFrees) {
  LevelState lv;
  lv.boltransportdoor = true;
  lv.levelvorne.set(5, 7, tile::kTransportDoor);
  // The first press remembers the door and clears the flag, which means a pair is half made. The
  // second press, at any cell, fills in the target and sets the flag again: 5,7 leads to 20,9.
  editor::transport_key(lv, 5, 7);
  EXPECT_FALSE(lv.boltransportdoor);
  editor::transport_key(lv, 20, 9);
  EXPECT_TRUE(lv.boltransportdoor);
  EXPECT_EQ(lv.doortable[0], (DoorRecord{5, 7, 20, 9}));
  // The same door again keeps its one record.
  editor::transport_key(lv, 5, 7);
  EXPECT_EQ(lv.doortable[1], DoorRecord{});
  // Set by hand so that the next press starts a new pair instead of finishing one.
  lv.boltransportdoor = true;

  // A second pair takes the next free record.
  lv.levelvorne.set(30, 3, tile::kTransportDoor);
  editor::transport_key(lv, 30, 3);
  editor::transport_key(lv, 2, 2);
  EXPECT_EQ(lv.doortable[1], (DoorRecord{30, 3, 2, 2}));

  // Removing the door empties its record in place; the second pair stays at index 1 and doesn't
  // move up.
  editor::remove_tile(lv, 0, 5, 7);
  EXPECT_EQ(lv.levelvorne.at(5, 7), 0);
  EXPECT_EQ(lv.doortable[0], DoorRecord{});
  EXPECT_EQ(lv.doortable[1], (DoorRecord{30, 3, 2, 2}));
  // A cell without a door frees nothing.
  editor::remove_tile(lv, 1, 2, 2);
  EXPECT_EQ(lv.doortable[1], (DoorRecord{30, 3, 2, 2}));
}

TEST(EditorCursor, NeverLeavesTheGrid) {
  for (int dir : {-1, 1}) {
    float pos = dir > 0 ? 97.0f : 2.0f;
    int last = dir;
    for (int i = 0; i < 500; ++i) {
      // The key is held for 400 steps of 0.02 s, far longer than the two cells to the border need,
      // then released for 100. Neither phase may overshoot.
      pos = editor::cursor_step(pos, i < 400 ? dir : 0, last, 0.02f);
      ASSERT_GE(pos, 0.0f);
      ASSERT_LE(pos, 99.0f);
    }
    EXPECT_FLOAT_EQ(pos, dir > 0 ? 99.0f : 0.0f);
  }
  // Let go between cells: it runs on to the next whole cell and stops there.
  float pos = editor::cursor_step(10.0f, 1, 1, 0.02f);
  EXPECT_GT(pos, 10.0f);
  for (int i = 0; i < 50; ++i) pos = editor::cursor_step(pos, 0, 1, 0.02f);
  EXPECT_FLOAT_EQ(pos, 11.0f);
}

TEST(EditorScenes, TableAndLabels) {
  EXPECT_EQ(editor::scene_tiles(1).size(), 9u);
  EXPECT_EQ(editor::scene_tiles(2).size(), 13u);
  EXPECT_EQ(editor::scene_tiles(3).size(), 18u);
  EXPECT_EQ(editor::scene_tiles(4).size(), 13u);
  EXPECT_EQ(editor::scene_tiles(5).size(), 25u);
  EXPECT_EQ(editor::scene_tiles(6).size(), 11u);
  EXPECT_EQ(editor::scene_tiles(7).size(), 6u);
  EXPECT_EQ(editor::scene_code(4, 11), 191);
  EXPECT_EQ(editor::scene_code(4, 12), 190);
  EXPECT_EQ(editor::tile_label(5, 1), "Objvorne01");
  // The Obj labels start counting again after the front objects: index 6 is Obj01 and index 15 is
  // Obj10.
  EXPECT_EQ(editor::tile_label(5, 6), "Obj01");
  EXPECT_EQ(editor::tile_label(5, 15), "Obj10");
  EXPECT_EQ(editor::tile_label(5, 16), "Obj11");
  EXPECT_EQ(editor::tile_label(6, 9), "LevelUp");
  EXPECT_EQ(editor::tile_label(7, 3), "Transportor");
}

TEST(EditorUndo, RestoresAndReplaysByteForByte) {
  LevelState lv;
  // Two generators keep the choice of edits apart from the rules' own draws, so a rule that draws
  // more often doesn't change which edits follow.
  GameRandom rnd(11), pick(5);
  editor::UndoStack h(200);
  std::vector<editor::Snapshot> states{editor::take_snapshot(lv)};
  for (int i = 0; i < 300; ++i) {
    h.before(lv);
    const int x = pick.Random(100), y = pick.Random(100);
    switch (pick.Random(4)) {
      case 0: place_tile(lv, rnd, uint8_t(200 - pick.Random(2) * 50), pick.Random(3), x, y); break;
      case 1: editor::remove_tile(lv, pick.Random(3), x, y); break;
      case 2:
        lv.levelvorne.set(x, y, tile::kTransportDoor);
        editor::transport_key(lv, x, y);
        break;
      default: lv.levelhinten.clear(); break;
    }
    h.commit(lv);
    if (!(editor::take_snapshot(lv) == states.back())) states.push_back(editor::take_snapshot(lv));
  }
  ASSERT_GE(states.size(), 101u);
  // Edits that change nothing, such as clearing an empty layer, must not add an undo step. The
  // equality also needs the number of real changes to stay within the stack's limit of 200.
  ASSERT_EQ(h.undo_size(), states.size() - 1);
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(editor::take_snapshot(lv) == states[i]) << i;
    ASSERT_TRUE(h.undo(lv));
  }
  EXPECT_TRUE(editor::take_snapshot(lv) == states[0]);
  EXPECT_FALSE(h.undo(lv));
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(h.redo(lv));
    ASSERT_TRUE(editor::take_snapshot(lv) == states[i]) << i;
  }
  EXPECT_FALSE(h.redo(lv));
  // A new change after an undo drops what could have been redone.
  h.undo(lv);
  h.before(lv);
  lv.levelmitte.set(1, 1, 77);
  h.commit(lv);
  EXPECT_EQ(h.redo_size(), 0u);
}

TEST(EditorUndo, KeepsAtMostItsLimit) {
  LevelState lv;
  editor::UndoStack h(100);
  for (int i = 0; i < 130; ++i) {
    h.before(lv);
    // Each step writes a nonzero value (1 to 130) to a cell of its own, so all 130 commits are
    // real changes and the limit of 100 has to act.
    lv.levelmitte.set(i % 100, i / 100 + 1, uint8_t(i + 1));
    h.commit(lv);
  }
  EXPECT_EQ(h.undo_size(), 100u);
}

TEST(EditorAutosave, RoundTripAndRefusals) {
  editor::Autosave a;
  a.level.mitte.set(3, 4, 200);
  a.level.vorne.set(99, 99, 221);
  a.level.doors[2] = DoorRecord{1, 2, 3, 4};
  a.nwelt = 3;
  a.cursorx = 12;
  a.cursory = 30;
  std::vector<uint8_t> bytes = editor::encode_autosave(a);
  editor::Autosave b;
  ASSERT_TRUE(editor::decode_autosave(bytes, b));
  EXPECT_TRUE(b.level == a.level);
  EXPECT_EQ(b.nwelt, 3);
  EXPECT_EQ(b.cursorx, 12);
  EXPECT_EQ(b.cursory, 30);

  std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(editor::decode_autosave(shortened, b));
  std::vector<uint8_t> badmagic = bytes;
  badmagic[0] = 'X';
  EXPECT_FALSE(editor::decode_autosave(badmagic, b));
  EXPECT_FALSE(editor::decode_autosave({}, b));
}

}  // namespace
