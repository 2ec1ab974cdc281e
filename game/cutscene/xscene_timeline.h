#pragma once
#include <string>

#include "engine/g2_math.h"
#include "game/cutscene/xscene_files.h"

// The rules a cutscene plays by, on plain values: where the camera and each mesh stand at
// a scene time, how an animation runs through its key's range, when a sound event and a
// flying text are due.

// Cosine easing from `from` to `to` at u in [0, 1]: slow at both ends, halfway at 0.5.
float xease(float from, float to, float u);
// Linear or eased from key time t0 to t1, at time t.
float xinterpolate(bool linear, float to, float from, float t1, float t0, float t);

// The last of keys 0..98 whose time is at most t (0 at t = 0).
int current_key(const TTimelist& list, double t);

// Eye and target of the camera at t. False, leaving them alone, when the current key and
// the next one share their time: the camera holds still there.
bool camera_at(const TTimelist& list, double t, TG2Vec3& eye, TG2Vec3& target);

// What a mesh's timeline leaves it with from one frame to the next.
struct XMeshPose {
  int nold = 0;          // current key
  float nanimpos = 0;    // animation frame
  TG2Vec3 Pos, Rot;
  float fire = 0, explosion = 0;
};
// Moves the pose to scene time t; with `animate` the animation runs on by `frametime`
// seconds within the current key's range, looping or holding at its end.
void set_posrot(XMeshPose& pose, const TTimelist& list, double t, double frametime, bool animate);

// A sound event at time t: `play` when it has a name and is less than a second late.
// Returns false when the event is not due (or done already); then nothing changes.
bool sound_event_due(TXSfxRec& rec, double t, bool& play);

// The speaker an event's sound belongs to: 1 mission control, 2 and 3 the two pilots, 0 none.
int speaker_of(const std::string& soundname);

// One letter of a flying text at time t: visible while T - 4 < t < T + 8, shifted by
// (t - T) * 512 pixels before T (odd letters to the left, even ones to the right), full
// alpha until T and fading by 55 a second after it.
struct FlyLetter {
  bool visible = false;
  float shift = 0;
  int alpha = 255;
};
FlyLetter flytext_letter(int i, float T, double t);
