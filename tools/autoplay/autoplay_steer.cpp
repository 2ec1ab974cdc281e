#include "tools/autoplay/autoplay_steer.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_group.h"
#include "game/core/game.h"
#include "game/creatures/mesh_player.h"

namespace autoplay {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLookAhead = 3.0f;      // rows ahead that count for the lane choice
constexpr float kStoneAhead = 7.0f;     // a stone closes in at 7.5 rows a second
constexpr float kJumpAhead = 1.1f;      // a roller this near in the lane: jump
constexpr float kSameLane = 0.8f;

}  // namespace

ChallengeSteer steer_challenge(Game& game, bool seek) {
  ChallengeSteer s;
  if (!game.challenge.schallengestart.empty()) {
    s.fire = true;
    return s;
  }
  MeshPlayer* p = mesh_player(game);
  if (!p || !game.bonusengine) return s;
  const int first = int(game.round.nbonusminx), last = int(game.round.nbonusmaxx);
  float score[16] = {};
  for (int32_t i = 0; i < game.bonusengine->Count(); ++i) {
    auto* e = static_cast<KRSprite*>(game.bonusengine->Items(i));
    if (e == p || e->Dead()) continue;
    const float ahead = p->z - e->z;  // rows in front of the runner
    for (int lane = first; lane <= last && lane - first < 16; ++lane) {
      if (std::fabs(e->x - float(lane)) >= kSameLane) continue;
      float& sc = score[lane - first];
      if (e->nart == ArtFallStein && ahead > -0.5f && ahead < kStoneAhead) sc += 100;
      else if (e->nart == ArtFalle && ahead > -0.6f && ahead < kLookAhead) sc += e->ntyp >= 10 ? 10 : 100;
      else if (e->nart == ArtItem && ahead > 0 && ahead < kLookAhead + 2) sc -= 2;
      if (!seek && e->nart == ArtFalle && e->ntyp >= 10 && ahead > 0 && ahead < kJumpAhead &&
          std::fabs(e->x - p->x) < kSameLane)
        s.fire = true;
    }
  }
  const int here = int(std::lround(p->x));
  int best = here;
  float bestScore = 1e9f;
  for (int lane = first; lane <= last && lane - first < 16; ++lane) {
    const float sc = (seek ? -score[lane - first] : score[lane - first]) + 1.5f * float(std::abs(lane - here)) + 0.3f * std::fabs(float(lane) - 50.0f);
    if (sc < bestScore) bestScore = sc, best = lane;
  }
  // A heading toward the lane's centre (left turns toward +x).
  const float want = -kPi / 2 + std::clamp((float(best) - p->x) * 0.9f, -0.7f, 0.7f);
  if (p->nrotateto < want - 0.06f) s.left = true;
  else if (p->nrotateto > want + 0.06f) s.right = true;
  return s;
}

}  // namespace autoplay
