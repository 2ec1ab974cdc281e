#pragma once

struct Game;

namespace autoplay {

// The keys the driver's challenge autopilot holds this step: fire while the start prompt
// waits and when a roller is just ahead; left or right to turn the runner toward the
// safest lane ahead (lanes with treasure preferred, the middle ones when all is clear).
struct ChallengeSteer {
  bool left = false, right = false, fire = false;
};
// `seek`: the other way round, into the traps and stones and never jumping (to lose).
ChallengeSteer steer_challenge(Game& game, bool seek = false);

}  // namespace autoplay
