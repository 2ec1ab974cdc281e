#include "tools/autoplay/autoplay_bot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "game/core/game.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_player.h"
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

// The cells of the path to `target`, the hero's own first (empty when it cannot be reached).
std::vector<int> PathTo(const Plan& p, int sx, int sy, int tx, int ty) {
  std::vector<int> cells;
  int at = Id(tx, ty);
  if (p.parent[size_t(at)] < 0) return cells;
  const int start = Id(sx, sy);
  while (at != start) {
    cells.push_back(at);
    at = p.parent[size_t(at)];
  }
  cells.push_back(start);
  return {cells.rbegin(), cells.rend()};
}

constexpr double kStep = 0.02;
// How far (path cells) he goes out of his way for bullets or a heart.
constexpr size_t kDetour = 30;
// How near (cells, centre to centre) a spike or saw can reach the hero across.
constexpr double kTrapReach = 0.95;

// Whether a spike or saw trap is harmless `steps` update steps from now, by its own clock
// (the rules of MeshFalle::Update run forward on a copy of its state).
struct TrapClock {
  float anim, ymove, nohurt;
  bool up, moving;
  explicit TrapClock(const MeshFalle& t)
      : anim(t.nanimpos), ymove(t.nYmove), nohurt(t.nnohurt), up(t.bolhoch), moving(t.bolhochrunter) {}
  bool Harmless() const { return nohurt > 0 || ymove <= falle_clock::kHarmless; }
  void Advance() {
    const float dt = float(kStep);
    anim += dt;
    nohurt -= dt;
    if (!moving || anim <= falle_clock::kRetracted) return;
    if (up) {
      ymove += falle_clock::kRiseRate * dt;
      if (ymove > falle_clock::kPartOut) ymove = falle_clock::kPartOut, up = false;
    } else {
      ymove -= falle_clock::kSinkRate * dt;
      if (ymove < falle_clock::kPartIn) ymove = falle_clock::kPartIn, up = true, anim = 0;
    }
  }
};

bool IsSpikeTrap(int typ) {
  return typ == FalleSpikesUp || typ == FalleSpikesDown || typ == FalleSawUp || typ == FalleSawDown;
}

bool Debug() {
  static const bool on = std::getenv("PELMORA_BOT_DEBUG") != nullptr;
  return on;
}

}  // namespace

namespace {

// Where the hero will be step by step if he follows `path` (cells, his own first) from
// where he stands, at the pace he walks and climbs; past a transport door he is out of
// reach and the list ends.
std::vector<BotPos> Trajectory(const Plan& plan, const std::vector<int>& path, double x, double y, double walk,
                            double climbUp, double climbDown, int horizon) {
  std::vector<BotPos> t;
  t.push_back({x, y});
  for (size_t i = 1; i < path.size() && int(t.size()) < horizon; ++i) {
    const int cx = path[i] / kN, cy = path[i] % kN;
    if (plan.move[size_t(path[i])] == Door) return t;
    const double dx = cx - x, dy = cy - y;
    const double n = std::max({std::fabs(dx) / walk, dy > 0 ? dy / climbUp : -dy / climbDown, 1.0});
    for (int k = 1; k <= int(std::ceil(n)) && int(t.size()) < horizon; ++k) {
      const double f = std::min(1.0, k / n);
      t.push_back({x + dx * f, y + dy * f});
    }
    x = cx, y = cy;
  }
  while (int(t.size()) < horizon) t.push_back(t.back());
  return t;
}

// A shot's path: where it is each step until a wall stops it.
struct Shot {
  double x, y;
  int dir;         // -1 left, 1 right, 0 toward the viewer (in place)
  int from, life;  // the step it is there from, and for how many steps
  double vy = 0;   // a magic bolt also drifts up or down, and flies through walls
  bool magic = false;
};

bool ShotStopped(const LevelState& lv, double x, double y) { return !check_free(lv, float(x), float(y - 0.25), false); }

int ShooterDir(int typ) {
  switch (typ) {
    case FalleCobraLeft:
    case FalleIslandLeft:
    case FalleTwinLeft: return -1;
    case FalleCobraRight:
    case FalleIslandRight:
    case FalleTwinRight: return 1;
    default: return 0;
  }
}

}  // namespace

// The first step at which the hero, moving along `traj`, would meet a spike or saw that is
// out or a shot of a trap (those flying and those the traps will fire); -1 when none.
int LevelBot::FirstHit(Game& game, const std::vector<BotPos>& traj) const {
  if (!game.engine) return -1;
  const LevelState& lv = game.level;
  const int horizon = int(traj.size());
  const BotPos& here = traj.front();
  int first = -1;
  auto hit = [&](int k) {
    if (first < 0 || k < first) first = k;
  };
  std::vector<Shot> shots;
  for (TG2GroupItem* item : entities_of(*game.engine, ArtFalle)) {
    const auto* t = static_cast<const MeshFalle*>(item);
    if (t->Dead() || t->status == sterben || std::fabs(t->x - here.x) > 16 || std::fabs(t->y - here.y) > 6) continue;
    if (IsSpikeTrap(t->ntyp)) {
      TrapClock clock(*t);
      for (int k = 0; k < horizon && (first < 0 || k < first); ++k) {
        if (!clock.Harmless() && std::fabs(traj[size_t(k)].x - t->x) < kTrapReach &&
            std::fabs(traj[size_t(k)].y - t->y) < 0.5)
          hit(k);
        clock.Advance();
      }
      continue;
    }
    const bool dragon = t->ntyp == FalleDragon;
    if (!t->bolshoot && !dragon) continue;
    // Its clock runs on to each shot it fires within the horizon.
    const float fires = dragon ? falle_clock::kDragonFires : falle_clock::kShooterFires;
    float anim = t->nanimpos;
    const int dir = ShooterDir(t->ntyp);
    for (int k = 1; k < horizon; ++k) {
      anim += float(kStep);
      if (anim <= fires) continue;
      anim = 0;
      shots.push_back({t->x + 0.6 * dir, t->y + 0.45, dir, k, dragon ? 60 : horizon});
    }
  }
  for (TG2GroupItem* item : entities_of(*game.engine, ArtBullet)) {
    const auto* b = static_cast<const KRSprite*>(item);
    if (b->Dead() || b->ntyp < BulletAcid) continue;
    const int dir = b->richt == links ? -1 : b->richt == rechts ? 1 : 0;
    Shot shot{b->x, b->y, dir, 0, dir == 0 ? int((b->z + 5) / 0.04) + 1 : horizon};
    if (b->ntyp == BulletMagic) {
      shot.magic = true;
      shot.vy = static_cast<const MeshBullet*>(b)->nyplus * 0.04 * 2.0 / 10.0;
    }
    shots.push_back(shot);
  }
  for (const Shot& s : shots) {
    double x = s.x, sy = s.y;
    for (int k = s.from; k < horizon && k < s.from + s.life && (first < 0 || k < first); ++k) {
      if (s.dir != 0) {
        x += s.dir * 0.08;
        sy += s.vy;
        if (!s.magic && ShotStopped(lv, x, sy)) break;
      }
      const BotPos& h = traj[size_t(k)];
      if (std::fabs(h.x - x) < 0.5 && std::fabs(h.y + 0.45 - sy) < 0.55) hit(k);
    }
  }
  return first;
}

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
  // The key or rune as the level holds it: its cell, or the item lying there.
  if (keyX < 0 && game.engine)
    for (TG2GroupItem* item : entities_of(*game.engine, ArtItem)) {
      const auto* it = static_cast<const KRSprite*>(item);
      if (!it->Dead() && (it->ntyp == ItemKey || it->ntyp == ItemRune))
        keyX = int(std::lround(it->x)), keyY = int(std::lround(it->y));
    }
  const Plan plan = Search(lv, m, x, y);
  int tx = exitX, ty = exitY;
  if (gate && !f.key && !f.rune && keyX >= 0) tx = keyX, ty = keyY;
  // Short of bullets or hearts, he fetches the nearest that lies a little off his way.
  {
    const auto& pr = game.progress;
    const bool wantAmmo = pr.nammo < 3 && pr.nammo < pr.nmaxammo, wantHeart = pr.nhearts < pr.nmaxhearts;
    size_t best = kDetour + 1;
    if ((wantAmmo || wantHeart) && game.engine)
      for (TG2GroupItem* item : entities_of(*game.engine, ArtItem)) {
        const auto* it = static_cast<const KRSprite*>(item);
        const bool ammo = it->ntyp == Item3Bullets || it->ntyp == ItemBulletBox;
        if (it->Dead() || !((ammo && wantAmmo) || (it->ntyp == ItemHeart && wantHeart))) continue;
        const int ix = int(std::lround(it->x)), iy = int(std::lround(it->y));
        if (!GridLayer::Inside(ix, iy) || plan.parent[size_t(Id(ix, iy))] < 0) continue;
        // Hearts are worth twice the way: every mouse and spider costs one.
        const size_t len = PathTo(plan, x, y, ix, iy).size() / (ammo ? 1 : 2);
        if (len < best) best = len, tx = ix, ty = iy;
      }
  }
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
  MeshPlayer* hero = mesh_player(game);
  if (!hero) return k;
  if (Debug() && f.hearts < m_Hearts && game.engine) {
    std::fprintf(stderr, "bot: hit at %.2f,%.2f (%s) hearts %d, near:", hero->x, hero->y, f.anim.c_str(), f.hearts);
    for (int32_t i = 0; i < game.engine->Count(); ++i) {
      const auto* e = static_cast<const KRSprite*>(game.engine->Items(i));
      if (e != hero && std::fabs(e->x - hero->x) < 2 && std::fabs(e->y - hero->y) < 2)
        std::fprintf(stderr, " [art %d typ %d at %.2f,%.2f ymove %.2f]", int(e->nart), e->ntyp, e->x, e->y, e->nYmove);
    }
    std::fprintf(stderr, "\n");
  }
  m_Hearts = f.hearts;
  // His pace, as he walks it: the bot plans his crossings on it, not on a figure of its own.
  if (hero->status == Gehen && hero->y == hero->ylast) {
    const double v = std::fabs(hero->x - hero->xlast);
    if (v > 0.005 && v < 0.2) m_Speed = v;
  }
  // A shot under way: he stands until it has gone and he is back on his feet (it leaves
  // only once he has drawn and aimed).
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
  // A monster in his row, ahead on his way or close behind him: he turns to it if he must,
  // stops and shoots, and walks on once it has fallen.
  if (f.ammo > 0 && (f.anim == "Gehen" || f.anim == "Stehen" || f.anim == "losGehen") &&
      hero->y == float(std::lround(hero->y))) {
    const int pathDir = k.right ? 1 : k.left ? -1 : 0;
    const int faceDir = hero->richt == rechts ? 1 : hero->richt == links ? -1 : 0;
    int threat = 0;
    for (const Fields::Monster& mon : f.mons) {
      // A mouse is too low for his shot and a spider on the ceiling too high.
      if (std::fabs(mon.y - f.y) >= 0.6 || mon.typ == 2 || mon.typ == 5) continue;
      const double dx = mon.x - f.x;
      if (pathDir != 0 && dx * pathDir > 0.5 && dx * pathDir < 3.5) threat = pathDir;
      else if (threat == 0 && std::fabs(dx) > 0.4 && std::fabs(dx) < 2.2) threat = dx > 0 ? 1 : -1;
    }
    if (threat != 0 && faceDir != threat) {
      BotSteer turn;
      turn.right = threat > 0;
      turn.left = threat < 0;
      return turn;
    }
    if (threat != 0) {
      m_ShootPhase = kShootSteps;
      m_AmmoBefore = f.ammo;
      return BotSteer{};
    }
  }
  // A bat on the rope he is about to climb: he waits at its foot or top until it has
  // flown off (a while, not for ever).
  if ((k.up || k.down) && hero->status != klettern && m_BatWait < 400) {
    for (const Fields::Monster& mon : f.mons)
      if (mon.typ == 1 && std::fabs(mon.x - f.x) < 0.5 && (mon.y - f.y) * (k.up ? 1 : -1) > -0.5 &&
          std::fabs(mon.y - f.y) < 3.5) {
        ++m_BatWait;
        return BotSteer{};
      }
  }
  if (hero->status == klettern) m_BatWait = 0;
  // A spider cannot touch a ducking hero: one crawling at him along his row he lets
  // pass over him, ducked (a spider that turns back or sits still he walks into).
  {
    std::vector<Fields::Monster> before;
    before.swap(m_LastMons);
    m_LastMons = f.mons;
    const bool still = hero->status == Stehen || hero->status == ducken || hero->status == Gehen;
    if (still && before.size() == f.mons.size() && hero->y == float(std::lround(hero->y)) &&
        !tile::IsRope(lv.levelmitte.at(x, y - 1)) && m_Ducked < 1500) {
      for (size_t i = 0; i < f.mons.size(); ++i) {
        const Fields::Monster& mon = f.mons[i];
        if (mon.typ != 2 || before[i].typ != 2 || std::fabs(mon.y - f.y) >= 0.6) continue;
        const double gap = mon.x - f.x, moved = mon.x - before[i].x;
        if (std::fabs(gap) < 2.0 && gap * moved < 0) {
          ++m_Ducked;
          BotSteer duck;
          duck.down = true;
          return duck;
        }
      }
    }
    if (hero->status != ducken) m_Ducked = 0;
  }
  // A mouse cannot touch a climbing hero: he steps onto the rope he stands by from one.
  {
    const bool onGround = hero->y == float(std::lround(hero->y)) &&
                          (hero->status == Stehen || hero->status == Gehen || hero->status == ducken ||
                           hero->status == losGehen || hero->status == stehenbleiben);
    for (const Fields::Monster& mon : f.mons) {
      if (std::fabs(mon.y - f.y) >= 0.6) continue;
      const double dx = std::fabs(mon.x - f.x);
      if (mon.typ == 5 && dx < 2.5 && tile::IsRope(lv.levelmitte.at(x, y)) && tile::IsRope(lv.levelmitte.at(x, y + 1)) &&
          (onGround || hero->status == klettern)) {
        BotSteer climb;
        climb.up = hero->y < float(y) + 0.5f;
        return climb;
      }
    }
  }
  // Traps and their shots: he goes on only if the way ahead meets none of them before
  // standing still would, and otherwise waits where he stands (or on the cell he is
  // stepping onto). A wait that never ends in a clear way is given up after a while.
  if (hero->status != schmerz && hero->status != sterben && hero->status != rausgehen && hero->status != reinkommen) {
    constexpr int kHorizon = 160;
    const std::vector<int> path = PathTo(plan, x, y, tx, ty);
    const double up = 0.04 / (4.0 - game.progress.nclimbup / 2.0), down = 0.04 / (3.0 - game.progress.nclimbup / 2.0);
    const std::vector<BotPos> go = Trajectory(plan, path, hero->x, hero->y, m_Speed, up, down, kHorizon);
    const int goHit = FirstHit(game, go);
    if (goHit >= 0 && m_Waited < 600) {
      std::vector<BotPos> stay;
      const bool stepping = hero->status == Gehen && hero->x != hero->nDestX && hero->y == hero->nDesty;
      const double restX = stepping ? hero->nDestX : hero->x;
      for (int k = 0; k < kHorizon; ++k) {
        const double dx = restX - hero->x;
        const double moved = std::min(std::fabs(dx), k * m_Speed);
        stay.push_back({hero->x + (dx < 0 ? -moved : moved), hero->y});
      }
      const int stayHit = FirstHit(game, stay);
      if (stayHit < 0) {
        if (Debug() && m_Waited % 100 == 0)
          std::fprintf(stderr, "bot: waits at %.2f,%.2f (the way on is hit in %d steps, here in %d)\n", hero->x, hero->y,
                       goHit, stayHit);
        ++m_Waited;
        ++m_Steps;
        return BotSteer{};
      }
    }
    if (goHit < 0) m_Waited = 0;
  }
  ++m_Steps;
  if (x == m_LastX && y == m_LastY) ++m_StillSteps;
  else m_StillSteps = 0;
  m_LastX = x, m_LastY = y;
  return k;
}

}  // namespace autoplay
