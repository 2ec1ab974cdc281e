#pragma once
#include <string>
#include <vector>

#include "tools/autoplay/autoplay_fields.h"

struct Game;

namespace autoplay {

// The level bot's choice for one step: which keys to hold. It plans on the level as the
// player can move through it (walking on ground, ropes, stairs, transport doors, the gate
// once the key or rune is carried) from the hero's cell of this step, so it never depends
// on how long a move takes.
struct BotSteer {
  bool left = false, right = false, up = false, down = false, fire = false;
  bool noPath = false;  // nothing to go to from where the hero stands
};

// Where the hero is (or will be) in cells.
struct BotPos {
  double x, y;
};

class LevelBot {
public:
  // One step's keys, from the game as it stands.
  BotSteer Steer(Game& game);
  // Why the last step had no way on ("" while it has).
  const std::string& Reason() const { return m_Reason; }

private:
  int FirstHit(Game& game, const std::vector<BotPos>& traj) const;

  double m_Speed = 0.04 / 1.4;  // cells per step, as last seen walking
  int m_Hearts = 99;
  long m_Steps = 0;
  int m_Waited = 0;
  int m_BatWait = 0;
  int m_Ducked = 0;                     // steps ducked under a spider
  std::vector<Fields::Monster> m_LastMons;  // the monsters as they were a step ago  // steps waited for a bat to leave a rope
  int m_LastX = -1, m_LastY = -1;
  int m_StillSteps = 0;
  static constexpr int kShootSteps = 240;
  int m_ShootPhase = 0;  // steps left of a stop-and-shoot
  int m_AmmoBefore = 0;
  std::string m_Reason;
};

}  // namespace autoplay
