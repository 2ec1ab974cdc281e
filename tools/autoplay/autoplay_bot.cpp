#include "tools/autoplay/autoplay_bot.h"

#include <cmath>
#include <deque>
#include <vector>

#include "game/core/game.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"
#include "tools/autoplay/autoplay_fields.h"

namespace autoplay {

namespace {

constexpr int kKey = 162;
constexpr int kRune = 165;
constexpr int kN = GridLayer::kSize;

bool Walkable(const GridLayer& m, int x, int y) {
  if (!GridLayer::Inside(x, y) || y < 1) return false;
  const uint8_t c = m.at(x, y);
  if (tile::IsBlocked(c)) return false;
  if (tile::IsRope(c) || tile::IsStair(c)) return true;
  const uint8_t below = m.at(x, y - 1);
  return tile::IsSolidGround(below) || tile::IsRope(below) || tile::IsStair(below);
}

bool UpperStair(uint8_t c) { return c == 215 || c == 217; }

// How the hero gets from one cell to the next on the path.
enum Move : uint8_t { None, Left, Right, Up, Down, Door };

struct Plan {
  std::vector<int> parent = std::vector<int>(size_t(kN * kN), -1);
  std::vector<uint8_t> move = std::vector<uint8_t>(size_t(kN * kN), None);
};

int Id(int x, int y) { return x * kN + y; }

// Breadth-first over the moves the player has, from (sx, sy); the same moves the level
// checker proves a level with.
Plan Search(const LevelState& lv, const GridLayer& m, int sx, int sy) {
  Plan p;
  std::deque<int> q;
  p.parent[size_t(Id(sx, sy))] = Id(sx, sy);
  q.push_back(Id(sx, sy));
  auto visit = [&](int from, int x, int y, Move mv) {
    if (!Walkable(m, x, y)) return;
    const size_t i = size_t(Id(x, y));
    if (p.parent[i] >= 0) return;
    p.parent[i] = from;
    p.move[i] = mv;
    q.push_back(int(i));
  };
  while (!q.empty()) {
    const int id = q.front();
    q.pop_front();
    const int x = id / kN, y = id % kN;
    const uint8_t c = m.at(x, y);
    // A shrine opens the shop and leaving it sets him back: never a way through.
    if (m.at(x, y - 1) == tile::kLevelUp && id != Id(sx, sy)) continue;
    for (int dx : {-1, 1}) {
      const uint8_t lower = dx < 0 ? 216 : 214;
      const Move mv = dx < 0 ? Left : Right;
      if (m.at(x, y - 1) == lower) visit(id, x, y - 1, mv);
      else if (m.at(x + dx, y - 1) == lower) visit(id, x + dx, y - 1, mv);
      else visit(id, x + dx, y, mv);
    }
    if (tile::IsRope(c) && tile::IsRope(m.at(x, y + 1))) visit(id, x, y + 1, Up);
    if (tile::IsRope(m.at(x, y - 1))) visit(id, x, y - 1, Down);
    if (UpperStair(c) && Walkable(m, x, y + 1)) visit(id, x, y + 1, c == 217 ? Right : Left);
    if (UpperStair(m.at(x, y - 1))) visit(id, x, y - 1, m.at(x, y - 1) == 217 ? Left : Right);
    const uint8_t front = lv.levelvorne.at(x, y);
    if (front == tile::kTransportDoor || front == tile::kTransportArrived) {
      int tx = x, ty = y;
      transport_target(lv, x, y, tx, ty);
      if (tx != x || ty != y) visit(id, tx, ty, Door);
    }
  }
  return p;
}

// The first move on the path to `target`, or None when it cannot be reached.
Move FirstMove(const Plan& p, int sx, int sy, int tx, int ty) {
  int at = Id(tx, ty);
  if (p.parent[size_t(at)] < 0) return None;
  const int start = Id(sx, sy);
  Move mv = None;
  while (at != start) {
    mv = Move(p.move[size_t(at)]);
    at = p.parent[size_t(at)];
  }
  return mv;
}

}  // namespace

BotSteer LevelBot::Steer(Game& game) {
  BotSteer k;
  const LevelState& lv = game.level;
  const Fields f = read_fields(game, 0);
  const int x = f.cellx, y = f.celly;
  // The grid as the hero meets it: the gate stays shut until he carries what opens it.
  GridLayer m = lv.levelmitte;
  int exitX = -1, exitY = -1, keyX = -1, keyY = -1;
  bool gate = false;
  for (int cx = 0; cx < kN; ++cx)
    for (int cy = 0; cy < kN; ++cy) {
      const uint8_t front = lv.levelvorne.at(cx, cy);
      if (front == tile::kExit) exitX = cx, exitY = cy;
      if (front == tile::kLockedGate) {
        gate = true;
        m.set(cx, cy, (f.key || f.rune) ? 0 : tile::kOccupied);
      }
      const uint8_t mid = lv.levelmitte.at(cx, cy);
      if (mid == kKey || mid == kRune) keyX = cx, keyY = cy;
    }
  const Plan plan = Search(lv, m, x, y);
  int tx = exitX, ty = exitY;
  if (gate && !f.key && !f.rune && keyX >= 0) tx = keyX, ty = keyY;
  if (x == exitX && y == exitY) {
    k.down = true;
    m_Reason.clear();
    return k;
  }
  Move mv = tx >= 0 ? FirstMove(plan, x, y, tx, ty) : None;
  if (mv == None) {
    k.noPath = true;
    m_Reason = tx < 0 ? "the level has no exit" : "no way from (" + std::to_string(x) + ", " + std::to_string(y) +
                                                    ") to (" + std::to_string(tx) + ", " + std::to_string(ty) + ")";
    return k;
  }
  m_Reason.clear();
  k.left = mv == Left;
  k.right = mv == Right;
  k.up = mv == Up;
  k.down = mv == Down || mv == Door;
  // A monster ahead in his row: he stops, shoots (facing the way he walked) and waits for
  // it to fall before walking on.
  // The shot leaves only once he has drawn and aimed; he stands until it has gone and he
  // is back on his feet.
  if (m_ShootPhase > 0) {
    --m_ShootPhase;
    const bool shot = f.ammo < m_AmmoBefore;
    if (!(shot && f.anim == "Stehen")) {
      BotSteer hold;
      hold.fire = m_ShootPhase == kShootSteps - 4;
      return hold;
    }
    m_ShootPhase = 0;
  }
  if ((k.left || k.right) && f.ammo > 0 && (f.anim == "Gehen" || f.anim == "Stehen" || f.anim == "losGehen")) {
    const double dir = k.right ? 1 : -1;
    for (const Fields::Monster& mon : f.mons) {
      const double dx = (mon.x - f.x) * dir;
      if (std::fabs(mon.y - f.y) < 0.6 && dx > 0.5 && dx < 3.5) {
        m_ShootPhase = kShootSteps;
        m_AmmoBefore = f.ammo;
        BotSteer hold;
        return hold;
      }
    }
  }
  if (x == m_LastX && y == m_LastY) ++m_StillSteps;
  else m_StillSteps = 0;
  m_LastX = x, m_LastY = y;
  return k;
}

}  // namespace autoplay
