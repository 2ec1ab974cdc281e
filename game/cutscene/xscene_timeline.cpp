/*
 * Works out what a cutscene shows and plays at a given scene time, from values passed in and
 * without touching the game. A timeline is read as pairs of neighbouring keys: the current key
 * sets the style of movement, the next one the goal. Key times must rise along the list, as the
 * searches take the last key that is not later than the time asked for.
 */
#include "game/cutscene/xscene_timeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <strings.h>

float xease(float from, float to, float u) {
  return from + (1.0f - std::cos(u * std::numbers::pi_v<float>)) * (to - from) * 0.5f;
}

// Mind the order: the goal comes before the start in both pairs. From 0 to 10 between times 2 and
// 6, time 3 gives 2.5 linear and about 1.46 eased.
float xinterpolate(bool linear, float to, float from, float t1, float t0, float t) {
  const float span = t1 - t0;
  if (span == 0) return from;
  if (linear) return from + (t - t0) * (to - from) / span;
  return xease(from, to, (t - t0) / span);
}

int current_key(const TTimelist& list, double t) {
  if (t == 0) return 0;
  int k = 0;
  // Stops at 98 so that the key after the result can still be read.
  for (int i = 0; i <= 98; ++i)
    if (double(list[size_t(i)].ntime) <= t) k = i;
  return k;
}

bool camera_at(const TTimelist& list, double t, TG2Vec3& eye, TG2Vec3& target) {
  const int k = current_key(list, t);
  const TTimerrecord& a = list[size_t(k)];
  const TTimerrecord& b = list[size_t(k + 1)];
  if (a.ntime == b.ntime) return false;
  const float ft = float(t);
  auto in = [&](float to, float from) { return xinterpolate(a.bollinear, to, from, b.ntime, a.ntime, ft); };
  eye = {in(b.PosX, a.PosX), in(b.PosY, a.PosY), in(b.PosZ, a.PosZ)};
  target = {in(b.Xto, a.Xto), in(b.Yto, a.Yto), in(b.Zto, a.Zto)};
  return true;
}

void set_posrot(XMeshPose& pose, const TTimelist& list, double t, double frametime, bool animate) {
  pose.nold = std::clamp(pose.nold, 0, 98);
  for (int i = pose.nold; i <= 98; ++i) {
    const TTimerrecord& key = list[size_t(i)];
    if (animate && double(key.ntime) <= t) {
      const float lo = 10 * key.nanimS, hi = 10 * key.nanimE;
      // On entering a key, an animation frame outside its range jumps to the range's start. With
      // nanimS 3 and nanimE 6 the range is 30 to 60: 75 becomes 30, while 45 runs on.
      if (i == pose.nold + 1 && (pose.nanimpos < lo || pose.nanimpos > hi) && (key.nanimS > 0 || key.nanimE > 0))
        pose.nanimpos = lo;
      pose.nold = i;
    }
  }
  if (t == 0) pose.nold = 0;
  const TTimerrecord& a = list[size_t(pose.nold)];
  const TTimerrecord& b = list[size_t(pose.nold + 1)];
  const float ft = float(t);
  if (a.ntime == b.ntime) {
    // Without a span the difference counts as movement per second: from 2 towards 5, two seconds
    // on, gives 8.
    const float d = ft - a.ntime;
    pose.Pos = {a.PosX + (b.PosX - a.PosX) * d, a.PosY + (b.PosY - a.PosY) * d, a.PosZ + (b.PosZ - a.PosZ) * d};
    pose.Rot = {a.RotX + (b.RotX - a.RotX) * d, a.RotY + (b.RotY - a.RotY) * d, a.RotZ + (b.RotZ - a.RotZ) * d};
  } else {
    auto in = [&](float to, float from) { return xinterpolate(a.bollinear, to, from, b.ntime, a.ntime, ft); };
    auto lin = [&](float to, float from) { return xinterpolate(true, to, from, b.ntime, a.ntime, ft); };
    pose.Pos = {in(b.PosX, a.PosX), in(b.PosY, a.PosY), in(b.PosZ, a.PosZ)};
    pose.Rot = {lin(b.RotX, a.RotX), lin(b.RotY, a.RotY), lin(b.RotZ, a.RotZ)};
  }
  if (animate) {
    pose.nanimpos += float(frametime) * 500.0f * a.nSpeed;
    const float hi = 10 * a.nanimE;
    // Looping restarts exactly at the range's start and drops any overshoot.
    if (pose.nanimpos >= hi) pose.nanimpos = a.bolLoop ? 10 * a.nanimS : hi;
  }
  pose.fire = a.fire;
  pose.explosion = a.expl;
}

bool sound_event_due(TXSfxRec& rec, double t, bool& play) {
  play = false;
  if (rec.done || t < double(rec.time)) return false;
  // For an event at 5, time 5.9 plays it; 6.2 does not, but still returns true, so its label
  // appears.
  play = !rec.name.empty() && t - double(rec.time) < 1.0;
  rec.done = true;
  return true;
}

namespace {
bool has(const std::string& text, const char* part) {
  const size_t n = std::char_traits<char>::length(part);
  for (size_t i = 0; i + n <= text.size(); ++i)
    if (strncasecmp(text.c_str() + i, part, n) == 0) return true;
  return false;
}
}  // namespace

int speaker_of(const std::string& name) {
  if (has(name, "ontrol")) return 1;
  if (has(name, "pilot-1") || has(name, "pilot1")) return 2;
  if (has(name, "pilot-2") || has(name, "pilot2")) return 3;
  return 0;
}

FlyLetter flytext_letter(int i, float T, double t) {
  FlyLetter l;
  l.visible = t > double(T) - 4 && t < double(T) + 8;
  const float d = float(t) - T;
  if (d < 0) l.shift = (i % 2 == 1 ? 1.0f : -1.0f) * d * 512.0f;
  // Reaches 0 about 4.6 seconds after T, well before the letter stops being visible.
  l.alpha = d <= 0 ? 255 : std::max(0, int(255.0f - 55.0f * d));
  return l;
}
