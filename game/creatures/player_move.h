#pragma once
#include <array>
#include <cstdint>

#include "game/core/level_state.h"
#include "game/core/sound_ids.h"
#include "game/level/kr_sprite.h"

// The player's movement as a function: the state he is in, the controls of this step and
// the level he stands in go in; the state he ends in and what the step set off (sounds,
// doors, scene changes) come out. It needs no window, no entity group and no game, so
// the walking, climbing and door rules are tested as tables, and the entity applies the
// results to the game.

// The part of the player the movement reads and writes.
struct PlayerMoveState {
  float x = 0, y = 0, z = 0;
  float nDestX = 0, nDesty = 0;  // the cell he is moving to
  float xlast = 0, ylast = 0;
  int32_t yreihe = 0;            // the row he belongs to
  float nrotatey = 0, nrotateto = 0;
  TRicht richt = unten;
  TRicht richtgeh = keine;       // the direction acted on this step
  TStatus status = Stehen;
  bool bolfeuert = false;
};

// The controls held this step.
struct PlayerCommands {
  bool left = false, right = false, up = false, down = false;
  bool fire = false, fire2 = false;
};

// Whether the gate at a cell is locked; the gates are entities the movement cannot see.
class GateLocks {
public:
  virtual ~GateLocks() = default;
  virtual bool tor_locked(int32_t x, int32_t y) const = 0;
};

// The level and the values the movement reads. The grid is written where the player
// changes it: a pulled switch, a used transport door, a pressed floor button.
struct PlayerMoveEnv {
  LevelState& level;
  const GateLocks& gates;
  float s = 0.04f;          // nlevelstep: the per-step scale every distance uses
  uint8_t nstate = 8;       // the game state (the bonus level is 21)
  double nroundtime = 0;    // seconds since the round started
  int32_t nspeedup = 0, nclimbup = 0;
  int32_t nammo = 0, nrockets = 0;
  bool bolgewehr = false;

  bool bonus() const { return nstate == 21; }
};

// What a step set off, for the entity to apply in order.
enum class PlayerEventKind : uint8_t {
  Sound,          // `sfx` at (x, y, z)
  EmptyClick,     // the empty sound, unless the other empty sound still plays
  Dust,           // dust at cell (x, y), depth z
  FadeOut,        // the screen starts going black
  OpenGateNow,    // the gates at cell (x, y) open at once
  LeaveByCrypt,   // a crematory door outside the tomb's own state: back to the tomb
  TransportTo,    // the transport door's partner is cell (x, y)
  LevelUp,        // the player stepped onto the shrine
  BonusExit,      // the bonus level's exit
};

struct PlayerEvent {
  PlayerEventKind kind;
  Sfx sfx = SfxNone;
  float x = 0, y = 0, z = 0;
};

struct PlayerMoveOut {
  static constexpr int kMaxEvents = 12;
  std::array<PlayerEvent, kMaxEvents> events{};
  int count = 0;
  bool statusChanged = false;  // set_playeranim(true) is due
  bool stepEnded = false;      // a door took over; nothing after the action part runs

  void add(PlayerEventKind kind, float x = 0, float y = 0, float z = 0, Sfx sfx = SfxNone) {
    if (count < kMaxEvents) events[size_t(count++)] = PlayerEvent{kind, sfx, x, y, z};
  }
  void sound(Sfx sfx, float x, float y, float z) { add(PlayerEventKind::Sound, x, y, z, sfx); }
};

// The action part of one update step in the tomb and bonus levels: the shrine, the
// controls (fire, rockets, rope jumps, walking, turning, stairs, up and down with the
// doors and switches they work), then the motion toward the target cell, stopping and
// grabbing a rope on the run. Dying and pain skip the controls and the motion.
void player_move(PlayerMoveState& st, const PlayerCommands& cmd, PlayerMoveEnv& env, PlayerMoveOut& out);

// The camera's lean, once per step after the action part. `dt` is the step's length;
// `camOff` is the "Cam" setting at 0; `dying` (or in pain) skips the first part.
void player_camera_sway(float& ncamyaw, float& ncampitch, const PlayerMoveState& st, float dt, float s, bool tombOrBonus,
                        bool camOff, bool dying);

// Nearest whole number, ties to even, as every cell of the game is found.
float whole(float v);
