#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

// A breakable wall: a block that drops when the player comes near (unless something stands
// right next to it), tumbles down at most about one cell and lies there as solid rubble
// (code 253). A rocket blows it away.
class MeshFallStein : public KRSprite {
public:
  MeshFallStein(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t nhitArt) override;

  bool bolfalling = false;
  bool bolfallen = false;  // has come to rest
  float gefallen = 0;      // distance fallen
};

// How a breakable wall falls.
namespace fallstein_clock {
constexpr float kTrigger = 2.0f;    // the player this near (planar distance) sets it off
constexpr float kFallRate = 8.0f;   // cells per second
constexpr float kMaxFall = 1.1f;
}  // namespace fallstein_clock

// A breakable wall of look `typ` (0..3, its tumbling speed) at the cell (nx, ny) in
// `engine`; nothing while locked.
MeshFallStein* add_FallStein(Game& game, float nx, float ny, int32_t typ);
