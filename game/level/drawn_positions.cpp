#include "game/level/drawn_positions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/g2_group.h"
#include "game/level/kr_sprite.h"

namespace {

// Further than this in one step is a jump, not a motion: nothing moves that fast.
constexpr float kJump = 1.5f;

float blend(float before, float now, float f) { return before + (now - before) * f; }

}  // namespace

void remember_step_positions(TG2Group& group) {
  for (int32_t i = 0; i < group.Count(); ++i) {
    auto* s = dynamic_cast<KRSprite*>(group.Items(i));
    if (!s) continue;
    s->xstep = s->x;
    s->ystep = s->y;
    s->zstep = s->z;
    s->hasstep = true;
  }
}

DrawnAt drawn_at(const KRSprite& s, float f) {
  if (!s.hasstep || !(f < 1.0f)) return {s.x, s.y, s.z};
  if (std::fabs(s.x - s.xstep) > kJump || std::fabs(s.y - s.ystep) > kJump || std::fabs(s.z - s.zstep) > kJump)
    return {s.x, s.y, s.z};
  if (!(f > 0.0f)) f = 0.0f;
  return {blend(s.xstep, s.x, f), blend(s.ystep, s.y, f), blend(s.zstep, s.z, f)};
}

struct DrawnPositions::Kept {
  struct One {
    KRSprite* sprite;
    float x, y, z;     // the rules' position
    float dx, dy, dz;  // the drawn one
  };
  std::vector<One> list;
};

DrawnPositions::DrawnPositions(TG2Group* group, float fraction) : m_Group(group) {
  if (!group || !(fraction < 1.0f)) return;
  m_Kept = std::make_unique<Kept>();
  m_Kept->list.reserve(size_t(group->Count()));
  for (int32_t i = 0; i < group->Count(); ++i) {
    auto* s = dynamic_cast<KRSprite*>(group->Items(i));
    if (!s) continue;
    const DrawnAt d = drawn_at(*s, fraction);
    if (d.x == s->x && d.y == s->y && d.z == s->z) continue;
    m_Kept->list.push_back({s, s->x, s->y, s->z, d.x, d.y, d.z});
    s->x = d.x;
    s->y = d.y;
    s->z = d.z;
  }
}

DrawnPositions::~DrawnPositions() {
  if (!m_Kept) return;
  // Drawing may have freed an entity (a reward flown out of sight dies in its Render):
  // only those still listed get their position back.
  std::vector<TG2GroupItem*> live;
  live.reserve(size_t(m_Group->Count()));
  for (int32_t i = 0; i < m_Group->Count(); ++i) live.push_back(m_Group->Items(i));
  std::sort(live.begin(), live.end());
  for (const Kept::One& k : m_Kept->list) {
    KRSprite* s = k.sprite;
    if (!std::binary_search(live.begin(), live.end(), static_cast<TG2GroupItem*>(s))) continue;
    // What drawing moved it by itself stays, on both ends of the blend.
    const float mx = s->x - k.dx, my = s->y - k.dy, mz = s->z - k.dz;
    s->x = mx == 0.0f ? k.x : k.x + mx;
    s->y = my == 0.0f ? k.y : k.y + my;
    s->z = mz == 0.0f ? k.z : k.z + mz;
    s->xstep += mx;
    s->ystep += my;
    s->zstep += mz;
  }
}
