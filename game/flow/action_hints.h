#pragma once
#include <cstdint>
#include <string>

// The round's texts and camera rules that do not need a screen, so they can be checked
// on their own.

// The level's place in its world, 1..5 (level 12 is place 2).
int32_t level_place(int32_t nlevel);
// The exit hint of a campaign level by its place: places 1-2 "bottom", 3 "right
// direction", 4-5 "top".
const char* exit_hint(int32_t nlevel);
// The world's name for `nwelt` (below 1 counts as 1, above 8 as 8).
const char* world_name(int32_t nwelt);
// The hint for what stands in front of the player, or null: crematory doors (not when
// their gate is locked), the exit, transport doors, a switch in the middle layer.
const char* door_hint(uint8_t front, uint8_t middle, bool gateLocked);
// The blinking marker of the world map for a place (1..5): position and rotation.
struct MapMarker {
  float x, y, rotation;
};
MapMarker map_marker(int32_t place);

// The camera's height moving towards `target`: at 16 x dt for the first 2 s of the round,
// at dt after, landing on it when closer than the step.
float camera_follow_y(float current, float target, float dt, double roundtime);
// The zoom keys: nearer (-3 x dt while above 4) or farther (+3 x dt while below 10).
float camera_zoom(float ncamdist, bool nearer, bool farther, float dt);
