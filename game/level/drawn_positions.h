#pragma once
#include <memory>

class TG2Group;
class KRSprite;

// Smooth motion at any frame rate. The rules move entities once per 0.02 s update step;
// a frame that falls between two steps draws each entity between where it stood before
// the last step and where it stands now, by the frame's share of the step. Drawing places
// models, lights and glows at drawn_x/y/z (the rules' x, y, z stay as they are, so what a
// drawn animation sets off, such as a shot, starts where the rules have the entity):
//
//   remember_step_positions(group);   // every update step, before the group updates
//   ...
//   {
//     DrawnPositions drawn(group, step_fraction(game));  // the frame's offsets
//     ... camera, level, group->Render(pass) ...
//   }                                                    // offsets back to 0
//
// An entity that has not been through a step yet, or that jumped further than any walk,
// run, fall or shot goes in one step (a level start, a transport door), draws where it is.

// Every entity of the group remembers its position as the one before the coming step.
void remember_step_positions(TG2Group& group);

// The position an entity draws at for `fraction` (0: before the last step, 1: now).
struct DrawnAt {
  float x, y, z;
};
DrawnAt drawn_at(const KRSprite& sprite, float fraction);

class DrawnPositions {
public:
  // A null group or a fraction of 1 (or more) changes nothing.
  DrawnPositions(TG2Group* group, float fraction);
  ~DrawnPositions();

  DrawnPositions(const DrawnPositions&) = delete;
  DrawnPositions& operator=(const DrawnPositions&) = delete;

private:
  struct Kept;
  TG2Group* m_Group;
  std::unique_ptr<Kept> m_Kept;
};
