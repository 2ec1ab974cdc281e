#pragma once

// What the grid queries set off outside the grid: a broken wall's sound, dust and camera
// shake, and a shot reaching a trap or a falling stone. The game's root object connects
// these to the sound system, the particles, the camera and the entity group; this base
// does nothing, which is what tests and tools without those systems want.
class LevelEffects {
public:
  virtual ~LevelEffects() = default;

  virtual void play_sfx(int /*id*/, float /*x*/, float /*y*/, float /*z*/) {}
  virtual void emit_dust(int /*x*/, int /*y*/, int /*count*/) {}
  virtual void emit_debris(int /*x*/, int /*y*/, int /*count*/) {}
  virtual void shake_camera(float /*seconds*/) {}

  // The first entity of the tomb's group, in list order, whose rounded position is the
  // cell (x, y) and which is a trap (nart 7) or a falling stone (nart 8) receives
  // Hit(hitKind); true when there was one.
  virtual bool hit_trap_or_stone(int /*x*/, int /*y*/, int /*hitKind*/) { return false; }
};
