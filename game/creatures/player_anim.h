#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

// The hero's look by action state: the frame range of each state on the two body models,
// how fast it plays, which models are drawn, how he turns and where the body sits.

// Frame range in key units (the model's frame is ten times that). `keep`: the state has
// no range of its own and leaves the current one as it is. `rak`: the range lies on the
// rocket-and-rifle body.
struct PlayerAnimRange {
  int32_t start = 0, end = 0;
  bool rak = false;
  bool keep = false;
};
PlayerAnimRange player_anim_range(TStatus status);

// The models drawn in a state, as bits.
enum PlayerPart : uint32_t {
  PartBody = 1,       // "viruzav.x" with "backpack.x"
  PartRakBody = 2,    // "viruzavrak.x" with "rucksackrak.x"
  PartPistol = 4,     // "pistole.x"
  PartLauncher = 8,   // "raketenwerferrak.x"
  PartRifle = 16,     // "gewehrrak.x"
};
uint32_t player_parts(TStatus status);

// Frames per second of the animation in `status` at frame `nanimpos`. `tomb`: the tomb
// level (the jump hangs longer at its top there); `onRopeMoving`: the hero climbs, so
// the climbing loop plays.
float player_anim_speed(TStatus status, float nanimpos, bool tomb, int32_t nspeedup, bool onRopeMoving);

// Turns `a` toward `t` by 16 rad/s, never the long way across the back: from facing left
// to facing the camera it goes on past 3/2 pi and wraps, and the other way round it wraps
// at -pi.
void turn_toward(float& a, float& t, float dt);

// How far above his row the body is drawn during a jump at frame position `nanimpos`.
float jump_height(float nanimpos, int32_t nanimstart);
