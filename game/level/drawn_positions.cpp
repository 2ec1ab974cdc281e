/*
 * Keeps each sprite's position from before a step and, for one frame, sets draw offsets that show
 * it between that position and the current one. remember_step_positions has to run before the
 * group updates, or both ends of the blend are the same point. DrawnPositions writes the offsets
 * when built and zeroes them when destroyed, so its group has to outlive it.
 */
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
  // The negated test also sends a NaN fraction to the current position.
  if (!s.hasstep || !(f < 1.0f)) return {s.x, s.y, s.z};
  // One axis over the limit is enough. From x 10 to 10.12, f 0.25 draws at 10.03; from 10 to 12 it
  // draws at 12.
  if (std::fabs(s.x - s.xstep) > kJump || std::fabs(s.y - s.ystep) > kJump || std::fabs(s.z - s.zstep) > kJump)
    return {s.x, s.y, s.z};
  if (!(f > 0.0f)) f = 0.0f;
  return {blend(s.xstep, s.x, f), blend(s.ystep, s.y, f), blend(s.zstep, s.z, f)};
}

struct DrawnPositions::Kept {
  std::vector<KRSprite*> list;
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
    m_Kept->list.push_back(s);
    s->drawdx = d.x - s->x;
    s->drawdy = d.y - s->y;
    s->drawdz = d.z - s->z;
  }
}

DrawnPositions::~DrawnPositions() {
  if (!m_Kept) return;
  // Drawing may have freed an entity: only those still listed are reached.
  std::vector<TG2GroupItem*> live;
  live.reserve(size_t(m_Group->Count()));
  for (int32_t i = 0; i < m_Group->Count(); ++i) live.push_back(m_Group->Items(i));
  std::sort(live.begin(), live.end());
  for (KRSprite* s : m_Kept->list) {
    // Only addresses are compared, so a freed sprite is skipped without being read.
    if (!std::binary_search(live.begin(), live.end(), static_cast<TG2GroupItem*>(s))) continue;
    s->drawdx = s->drawdy = s->drawdz = 0;
  }
}
