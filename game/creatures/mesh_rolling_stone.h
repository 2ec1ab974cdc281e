#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

// A stone of the challenge track: it drops in at the far end, rolls down the track toward
// the runner and is gone past z 100. A stone that has just hit stays harmless for a while
// (`nnohurt`, seconds), so one stone costs one heart per touch, not one per step.
class MeshRollingStone : public KRSprite {
public:
  MeshRollingStone(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t nhitArt) override;
};

namespace rollingstone {
constexpr float kRadius = 0.77f;    // it rolls with its centre this high
constexpr float kDropRate = 8.0f;   // cells per second falling in
constexpr float kRollRate = 3.5f;   // cells per second toward the runner
constexpr float kGoneAt = 100.0f;   // past this depth it dies
constexpr float kHarmless = 1.0f;   // seconds after a hit
constexpr float kScale = 0.12f;
constexpr float kSpinRate = 1.2f;   // radians of roll per second of the round's clock
}  // namespace rollingstone

// A rolling stone of look `typ` in `bonusengine`, in lane nx (nx <= 0: a random lane
// 47..52). Nothing while `bonusengine` is locked or while the run waits for fire; it
// restarts the stone clock (`ntotaltime`), so the next one comes at least 2 s later.
MeshRollingStone* add_bonusrollingstone(Game& game, int32_t typ, float nx);
