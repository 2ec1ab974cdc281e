/*
 * Answers, for a given status, which frames play, how fast, and with which models. The functions
 * keep no state; turn_toward alone writes, and only to the caller's angles. Ranges and speeds
 * belong together: the frame positions tested in player_anim_speed and jump_height lie inside the
 * ranges given here, so a changed range means checking those numbers too.
 */
#include "game/creatures/player_anim.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
}

PlayerAnimRange player_anim_range(TStatus status) {
  switch (status) {
    case Gehen: case rennen: case reinkommen: case rausgehen: return {60, 120};
    case losGehen: return {40, 60};
    case Stehen: return {20, 40};
    case stehenbleiben: return {120, 140};
    case sterben: case schmerz: return {380, 400};
    case ducken: return {140, 160};
    case entducken: return {160, 180};
    case ziehen: return {180, 210};
    // An empty range: its end is reached at once, so the release of the fire button is looked for
    // in every frame.
    case anlegen: return {210, 210};
    case feuern: return {210, 240};
    case wegstecken: return {240, 245};
    case wegstehen: return {245, 255};
    case springen: return {255, 295};
    case abspringen: return {270, 280};
    case anspringen: return {260, 280};
    case klettern: return {330, 360};
    case feuern2: return {0, 15, true};
    case rakete: return {15, 30, true};
    case gewehrziehen: return {30, 50, true};
    case gewehrfeuern: return {50, 60, true};
    case gewehrnochmal: return {60, 70, true};
    case gewehrweg: return {70, 90, true};
    case schalter1: return {90, 100, true};
    case schalter2: return {100, 120, true};
    case stehen2: case keiner: break;
  }
  return {0, 0, false, true};
}

uint32_t player_parts(TStatus status) {
  switch (status) {
    case ziehen: case anlegen: case feuern: case wegstecken: return PartBody | PartPistol;
    case feuern2: case rakete: return PartRakBody | PartLauncher;
    case gewehrziehen: case gewehrfeuern: case gewehrnochmal: case gewehrweg: return PartRakBody | PartRifle;
    case schalter1: case schalter2: return PartRakBody;
    default: return PartBody;
  }
}

float player_anim_speed(TStatus status, float nanimpos, bool tomb, int32_t nspeedup, bool onRopeMoving) {
  switch (status) {
    case feuern: return 400;
    case Stehen: return 64;
    // 4000 is the end of the range 380 to 400, where he then lies still.
    case sterben: return nanimpos < 4000 ? 128 : 0;
    case ducken: return 1400;
    case entducken: case ziehen: case anlegen: return 900;
    case Gehen: case losGehen: case stehenbleiben: case reinkommen: case rausgehen: case schmerz: return 630;
    case rennen: return 720.0f + 40.0f * float(nspeedup);
    case springen:
      // These 50 frames last nearly a second in the tomb and about a third of that elsewhere.
      if (nanimpos > 2750 && nanimpos < 2800) return tomb ? 52 : 140;
      return 700;
    case abspringen: return 160;
    case anspringen: return 210;
    case wegstecken: case wegstehen: return 200;
    case klettern: return onRopeMoving ? 280 : 0;
    case gewehrziehen: case gewehrfeuern: case gewehrnochmal: case gewehrweg: return 280;
    default: return 256;
  }
}

void turn_toward(float& a, float& t, float dt) {
  const float step = 16.0f * dt;
  if (std::fabs(t - a) < step) {
    // Lands exactly on the target, which lets other code compare the angle with == 0.
    a = t;
  } else if (a > kPi - 0.1f && t < -kPi / 2 + 0.1f) {
    a += step;
    // 3/2 pi and -pi/2 are the same heading, so the jump in the number is not seen.
    if (a >= 3 * kPi / 2) a = -kPi / 2;
  } else if (a < -kPi / 2 + 0.1f && a > -kPi && t > kPi - 0.1f) {
    a -= step;
    // The target is set as well, so that the next call finds nothing left to turn.
    if (a <= -kPi) a = t = kPi;
  } else {
    a += t > a ? step : -step;
  }
}

float jump_height(float nanimpos, int32_t nanimstart) {
  const float f = nanimpos / 10.0f;
  const float up = (f - float(nanimstart)) / 160.0f;
  // With a start of 255 he rises until frame 271; from there 0.25 minus the same slope brings him
  // to exactly 0 at 295, since 40 / 160 is 0.25.
  return f < 271 ? up : 0.25f - up;
}
