/*
 * Advances the hero by one step on the level grid. The held keys are first turned into a status
 * and a destination (nDestX, nDesty); then motion carries the position toward that destination,
 * and stopAndGrab looks at where he has arrived. Sounds, doors and fades are not carried out here
 * but handed to the caller as events, while changed level cells are written at once. In the bonus
 * level he walks in x and z, and nDesty is then the target for z. The camera sway at the end only
 * reads the state.
 */
#include "game/creatures/player_move.h"

#include <algorithm>
#include <cmath>

#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"

namespace {

constexpr float kPi = 3.14159265f;

bool in(TStatus s, std::initializer_list<TStatus> set) { return std::find(set.begin(), set.end(), s) != set.end(); }

// One step's work over the state, with the level at hand.
class Mover {
public:
  Mover(PlayerMoveState& st, const PlayerCommands& cmd, PlayerMoveEnv& env, PlayerMoveOut& out)
      : p(st), c(cmd), e(env), o(out), lv(env.level), s(env.s) {}

  void run();

private:
  PlayerMoveState& p;
  const PlayerCommands& c;
  PlayerMoveEnv& e;
  PlayerMoveOut& o;
  LevelState& lv;
  // The length of this step. Speeds are fractions of it, and tests for "nearly there" compare with
  // it.
  const float s;

  // The flag is raised only by a real change and not lowered again here, so setting the same
  // status twice does not restart an animation.
  void set(TStatus st) {
    if (p.status != st) o.statusChanged = true;
    p.status = st;
  }
  uint8_t mitte(float x, float y) const { return lv.levelmitte.at(cell_of(x), cell_of(y)); }
  uint8_t vorne(float x, float y) const { return lv.levelvorne.at(cell_of(x), cell_of(y)); }
  bool rope(float x, float y) const { return tile::IsRope(mitte(x, y)); }
  bool facingRight() const { return std::fabs(p.nrotatey) < 0.1f; }
  bool wholeRow() const { return std::fabs(p.y - whole(p.y)) < 0.1f; }
  float maxX() const { return float(lv.nlevelmaxx); }

  void fire();
  void ropeJumpOff();
  void steer(bool toLeft);
  void turnOnTheSpot();
  void stairs();
  void vertical();
  void down();
  bool downAtDoor();
  void climbDown();
  void duck();
  void up();
  void motion();
  void stopAndGrab();
};

void Mover::run() {
  const bool bonus = e.bonus();
  // The level-up shrine.
  if (!bonus && mitte(p.x, p.y - 1) == tile::kLevelUp && p.status != sterben) {
    set(ducken);
    // Position and destination are set together, so no old target pulls him off the cell.
    p.x = p.nDestX = whole(p.x);
    p.y = p.nDesty = whole(p.y);
    o.add(PlayerEventKind::LevelUp, p.x, p.y);
  }
  // Holding both directions against each other stops at the current cell.
  if (p.status == Gehen && ((p.richt == links && c.right) || (p.richt == rechts && c.left))) p.nDestX = whole(p.x);

  // Dying or in pain he takes no keys and does not move; richtgeh keeps its value from the step
  // before.
  if (p.status == sterben || p.status == schmerz) return;
  // Cleared in each step and set again by the steering below, so keine later means that no
  // direction took effect.
  p.richtgeh = keine;
  fire();
  ropeJumpOff();
  if (c.left && p.status != schmerz) steer(true);
  if (c.right && p.status == klettern) p.nrotateto = kPi;
  if (c.right) steer(false);
  turnOnTheSpot();
  if (!bonus) stairs();
  vertical();
  // Leaving by a door or the bonus exit ends the step here, before he is moved any further.
  if (o.stepEnded) return;
  motion();
  stopAndGrab();
}

void Mover::fire() {
  const bool sideways = p.richt == links || p.richt == rechts;
  if (c.fire && (sideways || e.bonus())) {
    if (p.status == Stehen) {
      if (e.nammo < 1) o.add(PlayerEventKind::EmptyClick);
      else set(e.bolgewehr ? gewehrziehen : ziehen);
    } else if (in(p.status, {feuern, wegstecken, wegstehen, gewehrfeuern, gewehrnochmal, gewehrweg})) {
      // Firing again while the last shot is being finished goes straight back to aiming, without
      // drawing the weapon anew.
      if (e.nammo < 1) o.add(PlayerEventKind::EmptyClick);
      else set(e.bolgewehr ? gewehrfeuern : anlegen);
    }
  }
  // Comes after the pistol and needs Stehen: if both buttons are pressed and a shot has begun, the
  // status has already changed and no rocket follows. The bonus level makes no exception for the
  // facing here.
  if (c.fire2 && p.status == Stehen && sideways) {
    if (e.nrockets > 0) set(feuern2);
    else o.add(PlayerEventKind::EmptyClick);
  }
}

void Mover::ropeJumpOff() {
  if (c.left && p.status == klettern) p.nrotateto = 0;
  if (p.status != klettern || e.bonus() || !wholeRow() || std::fabs(p.y - p.nDesty) >= 0.1f) return;
  // He jumps off backwards: left needs him facing right. Otherwise the key first turns him, and
  // the jump follows once the angle is there. The cell beside the rope must pass both checks.
  if (c.left && p.nrotatey == 0 && check_free(lv, p.x - 1, p.y, false) && check_solid(lv, true, p.x - 1, p.y)) {
    p.nDestX = std::max(0.0f, whole(p.x - 1));
    set(abspringen);
    // A row counts as whole within 0.1, so the rest is removed before the jump.
    p.y = whole(p.y);
  } else if (c.right && std::fabs(p.nrotatey - kPi) < 0.1f && check_free(lv, p.x + 1, p.y, false) &&
             check_solid(lv, true, p.x + 1, p.y)) {
    p.nDestX = std::min(maxX(), whole(p.x + 1));
    set(abspringen);
    p.y = whole(p.y);
  }
}

void Mover::steer(bool toLeft) {
  const float dir = toLeft ? -1.0f : 1.0f;
  const bool bonus = e.bonus();
  // Between rows, or busy with the pistol or a jump, only a stair lets him go on.
  if (p.y != whole(p.y) || in(p.status, {wegstecken, wegstehen, feuern, springen})) {
    auto stair = [&](float y) {
      uint8_t t = mitte(p.x, y);
      return t == 216 || t == 214;
    };
    // Looks at his row and the one below, because on the way down a stair belongs to the lower
    // row.
    if (!stair(float(p.yreihe)) && !stair(float(p.yreihe - 1))) return;
  }
  // How far he still is from the middle of the cell in the direction he walks. Going left at 4.3
  // it is 0.3, so he may go on to 4; at 3.8 it is -0.2, and the next cell has to be checked.
  const float between = toLeft ? p.x - whole(p.x) : whole(p.x) - p.x;
  bool may = between > s;
  if (!may) {
    if (!bonus) may = check_stand(lv, p.x + dir, p.y, false);
    else may = check_bonusfree(lv, p.x + dir, p.z) && p.x == p.nDestX && p.z == p.nDesty;
  }
  if (!may) {
    // Blocked on a rope, he still turns, which is what readies him for a jump to the other side.
    if (p.status == klettern) p.nrotateto = toLeft ? 0 : kPi;
    return;
  }
  // A new cell is aimed at only when the last one is reached and he has finished turning, so from
  // standing he turns first and then goes.
  if (p.x == p.nDestX) {
    if (toLeft && std::fabs(p.nrotatey - kPi) < 0.01f) p.nDestX = std::max(0.0f, whole(p.x - 1));
    if (!toLeft && std::fabs(p.nrotatey) < 0.01f) p.nDestX = std::min(maxX(), whole(p.x + 1));
  }
  if (p.status != Gehen && p.status != losGehen) {
    if (!in(p.status, {springen, anspringen, klettern})) {
      if (bonus || !check_free(lv, p.x, p.y + 1, false)) set(losGehen);
    } else if (p.status == klettern && !bonus) {
      if (toLeft) {
        if (p.nrotatey == 0) {
          set(abspringen);
          p.nDestX = std::max(0.0f, whole(p.x - 1));
        } else {
          p.nrotateto = 0;
          // Takes back the target set further up: at x 5, already facing left, that was 4, but on
          // the rope he has to turn before he may leave it.
          p.nDestX = whole(p.x);
        }
      } else {
        if (std::fabs(p.nrotatey - kPi) < 0.1f && check_free(lv, p.x + 1, p.y, false)) {
          set(abspringen);
          p.nDestX = std::min(maxX(), whole(p.x + 1));
        } else {
          p.nrotateto = kPi;
          p.nDestX = whole(p.x);
        }
      }
    }
  }
  if (p.status != klettern) p.nrotateto = toLeft ? kPi : 0;
  // Still Stehen here means that losGehen was not started above.
  if (p.status == Stehen) set(Gehen);
  p.richt = p.richtgeh = toLeft ? links : rechts;
}

// For a hero whom steer has turned away because the cell beside him is blocked: he looks that way,
// but his destination stays.
void Mover::turnOnTheSpot() {
  if (c.right && p.status == Stehen && p.richt != rechts) {
    p.richt = p.richtgeh = rechts;
    p.nrotateto = 0;
  }
  if (c.left && p.status == Stehen && p.richt != links) {
    p.richt = p.richtgeh = links;
    p.nrotateto = kPi;
  }
}

// On a stair the height follows from x, not from climbing. yreihe is the row he belongs to and
// changes when he reaches the middle of a cell or steps onto a stair going down.
void Mover::stairs() {
  const float row = float(p.yreihe);
  const uint8_t under = mitte(p.x, row);
  const float rx = whole(p.x);
  if (under == 214 || under == 216) {
    // Code 216 rises to the right: in row 3 at x 5.25 the height is 3.25. Code 214 rises to the
    // left, so x 4.75 gives the same.
    if (mitte(p.x - 0.5f, row) == 216 || mitte(p.x + 0.5f, row) == 216) p.y = row + std::max(0.0f, p.x - rx);
    else p.y = row + std::max(0.0f, rx - p.x);
  }
  if (under == 215 || under == 217 || (p.richt == links && mitte(p.x - 0.5f, row) == 217) ||
      (p.richt == rechts && mitte(p.x + 0.5f, row) == 215)) {
    // The extra 0.01 lets the row change below: in row 3 at the middle of the cell y becomes 4.01,
    // more than one above the row, so yreihe goes up to 4. With exactly 1 it would stay.
    if (under == 217) p.y = p.x + row - rx + 1.01f;
    else p.y = rx + row - p.x + 1.01f;
  }
  if (p.x == rx) {
    if (float(p.yreihe) - p.y > 1) {
      --p.yreihe;
      p.nDesty = float(p.yreihe);
    } else if (float(p.yreihe) - p.y < -1) {
      ++p.yreihe;
      p.nDesty = float(p.yreihe);
    }
  }
  // Going down, the row changes before the height does, as soon as the stair lies ahead in the row
  // below.
  if (p.status != Stehen && p.y == float(p.yreihe)) {
    const float below = float(p.yreihe - 1);
    const bool downLeft = p.richt == links && (mitte(p.x, below) == 216 || mitte(p.x - 0.5f, below) == 216);
    const bool downRight = p.richt == rechts && (mitte(p.x, below) == 214 || mitte(p.x + 0.5f, below) == 214);
    if (downLeft || downRight) {
      --p.yreihe;
      p.nDesty = float(p.yreihe);
    }
  }
  // Read again, because yreihe may have changed. In the new row 2 at x 4.75, walking right on 214,
  // y is 5 + 2 - 4.75 = 2.25 and falls to 2 at x 5.
  const uint8_t now = mitte(p.x, float(p.yreihe));
  if (now == 214 && p.richt == rechts && p.x < whole(p.x))
    p.y = std::max(0.1f, whole(p.x) + float(p.yreihe) - p.x);
  if (now == 216 && p.richt == links && p.x > whole(p.x))
    p.y = std::max(0.1f, float(p.yreihe) + p.x - whole(p.x));
}

// Up wins if both keys are held. Each way needs him in the middle of a cell; letting go of down
// while ducking makes him stand up.
void Mover::vertical() {
  if (c.up && p.z == whole(p.z)) {
    up();
  } else if (c.down && p.x == whole(p.x)) {
    down();
  } else if (p.status == ducken) {
    set(entducken);
  }
}

void Mover::down() {
  if (e.bonus()) {
    // Toward the camera, along -z.
    const bool may = (p.z - whole(p.z) > s) || (check_bonusfree(lv, p.x, p.z - 1) && p.z == p.nDesty && p.x == p.nDestX);
    if (may) {
      if (p.z == p.nDesty) p.nDesty = std::max(0.0f, whole(p.z - 1));
      p.nrotateto = -kPi / 2;
      if (p.status == Stehen) set(Gehen);
      p.richt = p.richtgeh = unten;
    }
    // The exit counts in his own cell and in the one ahead of him, so he need not be able to step
    // onto it.
    if (lv.levelbonus.at(cell_of(p.x), cell_of(p.z)) == 101 || lv.levelbonus.at(cell_of(p.x), cell_of(p.z - 1)) == 101) {
      o.add(PlayerEventKind::BonusExit);
      o.stepEnded = true;
    }
    return;
  }
  if (e.nstate != 8) return;
  if (mitte(p.x, p.y) == 193) {
    set(schalter1);
    // The changed code keeps the switch from being thrown twice. The steps below leave schalter1
    // alone, since ducking starts only from other states.
    lv.levelmitte.set(cell_of(p.x), cell_of(p.y), 194);
  }
  if (downAtDoor()) return;
  climbDown();
  duck();
}

bool Mover::downAtDoor() {
  // Already on his way through a door: a key still held must not use it a second time.
  if (p.status == rausgehen || p.status == reinkommen) return false;
  const int cx = cell_of(p.x), cy = cell_of(p.y);
  const uint8_t door = vorne(p.x, p.y);
  auto goOut = [&] {
    set(rausgehen);
    o.add(PlayerEventKind::FadeOut);
    o.add(PlayerEventKind::OpenGateNow, float(cx), float(cy));
    o.sound(SfxDoorOpens, p.x, p.y, p.z);
    p.nrotateto = kPi / 2;
    o.stepEnded = true;
  };
  if (door == tile::kExit) {
    goOut();
    return true;
  }
  if ((door == tile::kCryptSarcophagus || door == tile::kCryptFalling) && e.nroundtime > 1 && !e.gates.tor_locked(cx, cy)) {
    if (e.nstate == 8) {
      goOut();
    } else {
      o.add(PlayerEventKind::LeaveByCrypt, float(cx), float(cy));
      o.stepEnded = true;
    }
    return true;
  }
  if ((door == tile::kTransportDoor || door == tile::kTransportArrived) && e.nroundtime > 1) {
    int32_t tx = cx, ty = cy;
    // The target starts as his own cell, so an unchanged pair means that the door has no partner.
    transport_target(lv, cx, cy, tx, ty);
    // A door whose record did not survive loading leads nowhere: it is a wall.
    if (tx == cx && ty == cy) return false;
    set(rausgehen);
    o.add(PlayerEventKind::TransportTo, float(tx), float(ty));
    // The first use alone brings dust and sound. Afterwards the door carries the arrived code,
    // which still lets him through.
    if (door == tile::kTransportDoor) {
      o.add(PlayerEventKind::Dust, p.x, p.y, -1);
      o.sound(SfxTransportDoor, p.x, p.y, -1);
      lv.levelvorne.set(cx, cy, tile::kTransportArrived);
    }
    p.nrotateto = kPi / 2;
    o.add(PlayerEventKind::OpenGateNow, float(cx), float(cy));
    o.add(PlayerEventKind::OpenGateNow, float(tx), float(ty));
    // Handled, but without ending the step, so motion still runs.
    return true;
  }
  return false;
}

void Mover::climbDown() {
  // Standing on a row with no free cell below, he cannot go down, and duck gets its turn.
  if (std::fabs(p.y - whole(p.y)) < s && !check_free(lv, p.x, p.y - 1, false)) return;
  const bool ropeBelow = rope(p.x, p.y - 1);
  if (p.y == p.nDesty && ropeBelow) p.nDesty = std::ceil(p.y - 1);
  if (p.status != Gehen && p.status != losGehen && ropeBelow) {
    set(klettern);
    p.nrotateto = facingRight() ? 0 : kPi;
  }
  if (p.status != klettern) p.nrotateto = -kPi / 2;
  p.richt = p.richtgeh = unten;
  // While the key is held the target stays ahead of him: at 5.7 it is 5, at 5.4 already 4. So he
  // climbs on without stopping at each row.
  if (ropeBelow) p.nDesty = whole(p.y) - 1;
}

void Mover::duck() {
  const uint8_t front = vorne(p.x, p.y);
  const bool plain = !tile::IsRope(front) && front != tile::kTransportDoor && front != tile::kTransportArrived;
  const bool onGround = p.status == klettern && p.y == whole(p.y) && check_solid(lv, true, p.x, p.y);
  if (((p.status == Stehen || p.status == Gehen) && plain) || onGround) {
    set(ducken);
    // After a climb richt may still be unten. Firing outside the bonus level needs left or right,
    // so he gets the side he is turned to.
    if (p.richt == unten) p.richt = std::fabs(p.nrotateto - kPi) < 0.1f ? links : rechts;
  }
}

void Mover::up() {
  if (e.bonus()) {
    const bool may = (whole(p.z) - p.z > s) || (check_bonusfree(lv, p.x, p.z + 1) && p.z == p.nDesty && p.x == p.nDestX);
    if (may) {
      if (p.z == p.nDesty) p.nDesty = whole(p.z + 1);
      p.nrotateto = kPi / 2;
      if (p.status == Stehen) set(Gehen);
      p.richt = p.richtgeh = oben;
    }
    return;
  }
  if (rope(p.x, p.y)) {
    if (std::fabs(p.y - whole(p.y)) < s && !check_free(lv, p.x, p.y + 1, false)) return;
    // He does not start to climb in the middle of a shot.
    if (p.status == feuern) return;
    // Climbing begins only with rope above and x at its target, so he never hangs beside it. From
    // 3.4 as well as from 3 the target is 4.
    if (rope(p.x, p.y + 1) && p.x == p.nDestX) {
      p.nDesty = std::floor(p.y + 1);
      set(klettern);
      p.nrotateto = facingRight() ? 0 : kPi;
    }
    if (p.status != klettern) p.nrotateto = 1.0f;
    p.richt = p.richtgeh = oben;
  } else if (p.status == Stehen) {
    set(springen);
    // The jump changes only the status here; y stays on the row, and the height is added when he
    // is drawn.
    o.sound(SfxJump, p.x, p.y, p.z);
  }
}

// Moves `v` by `by` (either sign) toward `target`, never past it. The speeds do not
// divide a cell exactly in floating point, so the last step of a crossing would stop a
// rounding error short and take one more step; within a ten-thousandth it lands.
float approach(float v, float by, float target) {
  const float next = v + by;
  if (std::fabs(target - next) < 1e-4f) return target;
  return by > 0 ? std::min(target, next) : std::max(target, next);
}

void Mover::motion() {
  p.xlast = p.x;
  if (!e.bonus()) {
    // A larger nspeedup makes the divisor smaller: 0 gives about 0.71 s, 3 about 0.94 s.
    const float v = s / (1.4f - float(e.nspeedup) / 9.0f);
    // Just short of the target the step is negative on purpose: with s 0.06, x 4.98 and target 5,
    // the result is the larger of 4.94 and 5, so he lands exactly.
    p.x = approach(p.x, p.x <= p.nDestX - s / 1.5f ? v : -v, p.nDestX);
  } else {
    p.x = approach(p.x, p.x <= p.nDestX - s ? s : -s, p.nDestX);
  }
  p.ylast = p.y;
  if (!e.bonus()) {
    // Down is faster than up, s / 3 against s / 4, and a distance smaller than that is closed at
    // once.
    if (p.y + s / 4 < p.nDesty) p.y = approach(p.y, s / (4.0f - float(e.nclimbup) / 2.0f), p.nDesty);
    else if (p.y - s / 3 > p.nDesty) p.y = approach(p.y, -s / (3.0f - float(e.nclimbup) / 2.0f), p.nDesty);
    else p.y = p.nDesty;
  } else {
    // Here nDesty is the target for z; y is not moved.
    if (p.z < p.nDesty) p.z = std::min(p.nDesty, p.z + s);
    else p.z = std::max(p.nDesty, p.z - s);
    const bool idle = !c.left && !c.right && !c.up && !c.down;
    if (idle && p.status == Gehen && p.x == whole(p.x) && p.z == whole(p.z) && p.x == p.nDestX && p.z == p.nDesty)
      set(Stehen);
    // A floor button gives way under him.
    const int bx = cell_of(p.x), bz = cell_of(p.z);
    if (lv.levelbonus.at(bx, bz) == 1) {
      // The new code makes the button sound once and not in every step he stands on it.
      lv.levelbonus.set(bx, bz, 2);
      o.sound(SfxFloorButton, p.x, p.y, p.z);
    }
  }
}

void Mover::stopAndGrab() {
  p.bolfeuert = false;
  // The row follows only on arrival. Until then it differs from y, which is how the drawing knows
  // that he is climbing.
  if (p.y == p.nDesty) p.yreihe = int32_t(whole(p.y));
  if (e.bonus()) return;
  if (p.richtgeh == keine && p.x == p.nDestX && p.y == p.nDesty && p.nDesty == float(p.yreihe) && p.status == Gehen &&
      !c.left && !c.right)
    set(Stehen);
  const bool busy = in(p.status, {springen, klettern, anspringen});
  // Walking toward a rope across a gap: the cell below, half a step ahead, is free and the next
  // cell holds the rope, so he leaps for it.
  if (!busy && p.richt == rechts && p.x < p.nDestX && check_free(lv, p.x + 0.5f, p.y - 1, true) && rope(p.x + 1, p.y))
    set(anspringen);
  else if (!busy && p.richt == links && p.x > p.nDestX && check_free(lv, p.x - 0.5f, p.y - 1, true) &&
           rope(p.x - 1, p.y))
    set(anspringen);
  // He takes hold only when x has arrived, and keeps the side he came with.
  if (p.status == anspringen && p.x == p.nDestX && check_free(lv, p.x, p.y - 1, false) && rope(p.x, p.y)) {
    p.nrotateto = p.richt == rechts ? 0 : kPi;
    set(klettern);
  }
}

// Moves `v` toward 0 by `d` from either side, the way the camera settles.
void settle(float& v, float d) {
  if (v > d) v -= d;
  if (v < d) v += d;
}

void sway(float& yaw, float& pitch, const PlayerMoveState& st, float walk, float back) {
  // The yaw follows the direction taken in this step, the pitch the way he faces, which remains
  // after the key is released.
  if (st.richtgeh == links) yaw += walk;
  else if (st.richtgeh == rechts) yaw -= walk;
  else settle(yaw, back);
  if (st.richt == oben) pitch += walk;
  else if (st.richt == unten) pitch -= walk;
  else settle(pitch, back);
}

}  // namespace

// Halves go to the even number in the usual rounding mode: 2.5 becomes 2 and 3.5 becomes 4. Whole
// numbers come back unchanged, so comparing with == works.
float whole(float v) { return std::nearbyint(v); }

void player_move(PlayerMoveState& st, const PlayerCommands& cmd, PlayerMoveEnv& env, PlayerMoveOut& out) {
  Mover(st, cmd, env, out).run();
}

void player_camera_sway(float& ncamyaw, float& ncampitch, const PlayerMoveState& st, float dt, float s, bool tombOrBonus,
                        bool camOff, bool dying) {
  if (tombOrBonus && !dying && st.status == Gehen) {
    sway(ncamyaw, ncampitch, st, dt / 16, dt / 16);
    ncamyaw = std::clamp(ncamyaw, -0.1309f, 0.1309f);
    ncampitch = std::clamp(ncampitch, -0.0982f, 0.0982f);
  }
  if (camOff && st.status == Gehen) sway(ncamyaw, ncampitch, st, s / 64, s / 32);
  // Applies in every call, so even where 0.1309 was allowed above, the yaw ends at 0.1122.
  ncamyaw = std::clamp(ncamyaw, -0.1122f, 0.1122f);
  ncampitch = std::clamp(ncampitch, -0.1122f, 0.1122f);
}
