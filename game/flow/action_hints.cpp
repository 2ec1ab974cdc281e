/*
 * Turns plain values into the round's texts, the map marker and the camera's next height and zoom.
 * Nothing is stored between calls, so the caller keeps the camera values and passes them back in
 * for the next frame. The texts are string literals: the pointers stay valid and need no freeing.
 */
#include "game/flow/action_hints.h"

#include <algorithm>
#include <cmath>

int32_t level_place(int32_t nlevel) {
  // The second remainder lifts negative levels into 0..4 (-1 gives -1, then 4); a remainder of 0
  // is the fifth place, so level 10 gives 5.
  const int32_t p = ((nlevel % 5) + 5) % 5;
  return p == 0 ? 5 : p;
}

const char* exit_hint(int32_t nlevel) {
  switch (level_place(nlevel)) {
    case 1: case 2: return "Find the exit. It is at the bottom.";
    case 3: return "Find the exit. It is in the right direction.";
    default: return "Find the exit. It is at the top.";
  }
}

const char* world_name(int32_t nwelt) {
  static constexpr const char* kNames[] = {"Maya Ruins of Acanmul",  "Egyptian Royal Tombs of Giza",
                                           "Ancient Dripstone Caves", "Romanian Tombs",
                                           "Ancient Alasca Caves",   "Gothic Tombs",
                                           "Vulcan Halls",           "Chinese Temple Tombs"};
  if (nwelt < 1) nwelt = 1;
  if (nwelt > 8) nwelt = 8;
  return kNames[nwelt - 1];
}

const char* door_hint(uint8_t front, uint8_t middle, bool gateLocked) {
  // A locked gate falls through, so a switch in the cell's middle layer can still give its hint.
  if ((front == 220 || front == 224) && !gateLocked) return "Press down to enter the crematory";
  if (front == 221) return "Press down to enter the next tomb";
  if (front == 222 || front == 223) return "Press down to use the transportdoor";
  if (middle == 193) return "Press down to activate the switch";
  return nullptr;
}

MapMarker map_marker(int32_t place) {
  constexpr float kHalfPi = 1.5707964f;
  switch (place) {
    case 1: return {110, 52, kHalfPi};
    case 2: return {112, 136, kHalfPi};
    case 3: return {208, 154, 0};
    case 4: return {290, 132, -kHalfPi};
    default: return {292, 54, -kHalfPi};
  }
}

float camera_follow_y(float current, float target, float dt, double roundtime) {
  const float speed = roundtime < 2.0 ? 16.0f * dt : dt;
  // Landing exactly keeps the height from swinging around the target.
  if (std::fabs(target - current) <= speed) return target;
  return current < target ? current + speed : current - speed;
}

float camera_zoom(float ncamdist, bool nearer, bool farther, float dt) {
  // Held at the limit rather than one step past it.
  if (nearer && ncamdist > 4.0f) ncamdist = std::max(4.0f, ncamdist - 3.0f * dt);
  if (farther && ncamdist < 10.0f) ncamdist = std::min(10.0f, ncamdist + 3.0f * dt);
  return ncamdist;
}
