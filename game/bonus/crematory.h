#pragma once
#include <cstdint>

struct Game;
class MeshPlayer;

// The crematory (state 21), behind a tomb's crematory door: a walled chamber of
// levelbonus seen from above and behind the hero. Behind door 220 a hall of sarcophagi
// whose floor buttons open them; behind door 224 (`bolcrumble`) a floor that breaks
// under the hero while he collects diamonds and the key. The gate locks behind him until
// the key is found; the corridor behind it leads back into the tomb.

// Chamber bounds and the entrance.
inline constexpr int32_t kChamberMin = 40, kChamberMax = 51;
inline constexpr int32_t kEntranceX = 42;
inline constexpr uint8_t kCorridorExit = 101;
inline constexpr uint8_t kButtonUp = 1, kButtonDown = 2;
inline constexpr uint8_t kSargCorner = 250, kSargCell = 251;

// The crematory's models from the world's folder; "Error loading bonusdata" on failure.
void load_bonusdata(Game& game);
// Forgets them (before the world's managers are emptied, and on the way out).
void release_bonusdata(Game& game);

// Builds the chamber for the current level and world, its entities and the hero at the
// entrance. "Error init bonus level" on failure.
void init_bonuslevel(Game& game);

// The hero of the crematory in `bonusengine`, facing into the chamber.
MeshPlayer* add_bonusplayer(Game& game);

// The chance of a further wanderer on level `nlevel`: 1 in max(30 - nlevel, 1).
int32_t extra_monster_odds(int32_t nlevel);

// The camera over the hero: `nbonustilt` looks ahead while he walks toward the camera and
// back while he walks away; it comes one unit closer during the first 2 s.
void bonus_camera(Game& game, float px, float py, float pz);

// Draws the chamber around (x, z): walls, arches, the floor's cells, gate, doors, torches.
void render_bonuslevel(Game& game, float x, float z);

// The texts over the chamber: the hint of the first 5 s and the low frame-rate warning.
void draw_bonushints(Game& game);
