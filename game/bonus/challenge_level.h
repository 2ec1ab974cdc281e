#pragma once
#include <cstdint>

struct Game;
class MeshItem;
class MeshPlayer;

// The challenge track: seven lanes (x 47..53) between walls at x 46 and 54, run from
// high z toward z 0, held in `levelbonus` (x, z) with its entities in `bonusengine`.
namespace challenge {
constexpr int32_t kWallLeft = 46, kWallRight = 54;
constexpr int32_t kLaneFirst = 47, kLaneCount = 7;
constexpr int32_t kItemGlow = 150;      // an item's cell holds 150 + its type, so it glows
constexpr int32_t kRoller = 10;         // trap type of the rollers
constexpr int32_t kSpike = 0;
constexpr int32_t kBowlRowsBelow = 52;  // fire bowls on the walls only below this row
constexpr float kNoStonesFrom = 8.0f;   // no stone comes once the runner is this near the end

// The last row of the track (its first is 0) and the runner's start row.
constexpr int32_t last_row(int32_t nlevel) { return 2 * nlevel + 38; }
constexpr int32_t start_row(int32_t nlevel) { return 2 * nlevel + 41; }
// The row of the roller barrier, `b` being the draw 0..6.
constexpr int32_t barrier_row(int32_t nlevel, int32_t b) { return 2 * nlevel - b + 27; }
// The wall cell code at row z: a fire bowl on every third row below 52, else a block.
constexpr uint8_t wall_code(int32_t z) {
  return z < kBowlRowsBelow && z % 6 == 0 ? 218 : z < kBowlRowsBelow && z % 6 == 3 ? 219 : 200;
}

// How many rows ahead of the runner are drawn: the right wall is cut shorter at low frame
// rates, the left wall and the floor reach farther at high ones.
struct DrawDistances {
  int32_t rightwall, leftwall, floor;
};
constexpr DrawDistances draw_distances(int32_t fps) {
  const int32_t half = fps / 2;
  return {half < 20 ? half : 20, half > 20 ? half : 20, half > 20 ? half : 20};
}
}  // namespace challenge

// Builds the track: clears `bonusengine` and `levelbonus`, sets the track bounds, the
// roller barrier, items and traps row by row, the walls and their fire bowls. Rows of 100
// and more lie past the grid: their cells read as empty and are never written, but their
// items and traps are made all the same, so the track keeps its length.
// A fault writes "Error init challenge level".
void init_challengelevel(Game& game);

// An item of type `typ` lying at (nx, 0, ny) in `bonusengine`.
MeshItem* add_challengeitem(Game& game, int32_t typ, float ny, float nx);
// The runner in `bonusengine` at the start of the track, facing into the screen. Becomes
// the current player.
MeshPlayer* add_challengeplayer(Game& game);

// The track's models: the floor plate and the rolling stone of the world's folder, the
// arch and the roller of the game data. A fault writes "Error loading challengedata".
void load_challengedata(Game& game);

// A rolling stone now and then, while the runner is still far from the end.
void challenge_spawn(Game& game);

// Frees the items of `bonusengine` (a failure replaces it by an empty group).
void clear_challenge_group(Game& game);
