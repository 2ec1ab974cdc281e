#include "game/level/level_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>

#include "game/core/error_log.h"
#include "game/level/grid_queries.h"
#include "game/level/level_files.h"
#include "game/level/tile_codes.h"
#include "platform/file_system.h"

namespace levelcheck {

namespace {

constexpr int kKey = 162;
constexpr int kRune = 165;
constexpr int kLastMonster = 60;  // zauberer; 61..98 are accepted by construction but make nothing
constexpr int kLastItem = 166;    // rifle

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Codes only construction or play write; a designed level never holds them.
bool Forbidden(int c) {
  return (c >= 4 && c <= 49) || (c >= 100 && c <= 149) || (c >= 194 && c <= 199) || c == 223 ||
         (c >= 226 && c <= 228) || c == 254;
}

struct Pos {
  int x, y;
};

// The middle layer as construction leaves it, which is what the player moves through:
// monsters and items leave their cells (a bat stays a rope), traps that stand in the way
// become the occupied marker, and a locked gate blocks its middle cell until opened.
GridLayer Constructed(const LevelState& lv) {
  GridLayer m = lv.levelmitte;
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y) {
      const int c = m.at(x, y);
      if (c == tile::kBreakableWall) m.set(x, y, 0);
      else if (c >= tile::kMonsterFirst && c <= tile::kMonsterLast) m.set(x, y, c == 51 ? tile::kRopeMiddle : 0);
      else if (c >= 180 && c <= 191) {
        const bool clears = c == 180 || c == 181 || c == 184 || c == 185 || c == 190 || c == 191;
        m.set(x, y, clears ? 0 : tile::kOccupied);
      }
      if (lv.levelvorne.at(x, y) == tile::kLockedGate) m.set(x, y, tile::kOccupied);
    }
  return m;
}

// Where the player can be: a cell he may enter with something to stand on or hold. Stricter
// than the game's stand check, which also accepts any code below (an item in the air would
// do): here only ground, ropes and stairs hold him, so a level that passes never lets him
// float.
bool Walkable(const GridLayer& m, int x, int y) {
  if (!GridLayer::Inside(x, y)) return false;
  const uint8_t c = m.at(x, y);
  if (tile::IsBlocked(c)) return false;
  if (tile::IsRope(c) || tile::IsStair(c)) return true;
  const uint8_t below = m.at(x, y - 1);
  return y >= 1 && (tile::IsSolidGround(below) || tile::IsRope(below) || tile::IsStair(below));
}

bool UpperStair(uint8_t c) { return c == 215 || c == 217; }
constexpr uint8_t kLowerClimbingLeft = 214;
constexpr uint8_t kLowerClimbingRight = 216;

class Search {
public:
  Search(const LevelState& lv, const GridLayer& m) : m_Lv(lv), m_M(m), m_Seen(GridLayer::kCells, 0) {}

  void Start(Pos p) { Visit(p); }

  // Runs until no new cell is reached.
  void Run() {
    while (!m_Queue.empty()) {
      Pos p = m_Queue.front();
      m_Queue.pop_front();
      const int x = p.x, y = p.y;
      const uint8_t c = m_M.at(x, y);
      // Standing on a shrine opens the shop, and leaving it sets the hero back the way he
      // came: a shrine ends a walk, nobody crosses it.
      if (m_M.at(x, y - 1) == tile::kLevelUp) continue;
      for (int dx : {-1, 1}) {
        // Walking downhill across a staircase's top takes him down it: the game gives him
        // no way to cross that row as floor, so nor does the search.
        const uint8_t lower = dx < 0 ? kLowerClimbingRight : kLowerClimbingLeft;
        if (m_M.at(x, y - 1) == lower) Visit({x, y - 1});
        else if (m_M.at(x + dx, y - 1) == lower) Visit({x + dx, y - 1});
        else if (Walkable(m_M, x + dx, y)) Visit({x + dx, y});
      }
      if (tile::IsRope(c) && tile::IsRope(m_M.at(x, y + 1))) Visit({x, y + 1});
      if (tile::IsRope(m_M.at(x, y - 1))) Visit({x, y - 1});
      if (UpperStair(c) && Walkable(m_M, x, y + 1)) Visit({x, y + 1});
      if (UpperStair(m_M.at(x, y - 1))) Visit({x, y - 1});
      if (m_Lv.levelvorne.at(x, y) == tile::kTransportDoor) {
        int tx = x, ty = y;
        transport_target(m_Lv, x, y, tx, ty);
        if ((tx != x || ty != y) && Walkable(m_M, tx, ty)) Visit({tx, ty});
      }
    }
  }

  bool Seen(int x, int y) const { return GridLayer::Inside(x, y) && m_Seen[size_t(x * GridLayer::kSize + y)]; }
  int Count() const { return m_Count; }
  const std::vector<Pos>& Reached() const { return m_Reached; }
  GridLayer& Middle() { return m_M; }
  // Re-queues every reached cell, after the grid changed (a gate opened).
  void Requeue() {
    for (Pos p : m_Reached) m_Queue.push_back(p);
  }

private:
  void Visit(Pos p) {
    if (!Walkable(m_M, p.x, p.y)) return;
    uint8_t& s = m_Seen[size_t(p.x * GridLayer::kSize + p.y)];
    if (s) return;
    s = 1;
    ++m_Count;
    m_Reached.push_back(p);
    m_Queue.push_back(p);
  }

  const LevelState& m_Lv;
  GridLayer m_M;
  std::vector<uint8_t> m_Seen;
  std::deque<Pos> m_Queue;
  std::vector<Pos> m_Reached;
  int m_Count = 0;
};

}  // namespace

std::string Report::Text() const {
  std::ostringstream out;
  for (const Problem& p : problems) out << Cell(p.x, p.y) << " " << p.rule << ": " << p.message << "\n";
  return out.str();
}

int PlaceOfName(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  size_t at = lower.rfind("tomb");
  if (at == std::string::npos) return 0;
  std::string_view rest = std::string_view(lower).substr(at + 4);
  size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 >= rest.size()) return 0;
  for (size_t i = 0; i < dash; ++i)
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return 0;
  const char p = rest[dash + 1];
  if (p < '1' || p > '5') return 0;
  return (dash + 2 == rest.size() || rest.substr(dash + 2) == ".lev") ? p - '0' : 0;
}

Report CheckLevel(const LevelState& level, int place, int world) {
  Report r;
  auto problem = [&](const char* rule, int x, int y, std::string msg) { r.problems.push_back({rule, x, y, std::move(msg)}); };
  LevelState lv = level;
  calc_levelsize(lv, world);

  // Codes: nothing construction-only, nothing the game has no meaning for, and each kind of
  // cell in the layer where the game acts on it.
  const GridLayer* layers[3] = {&lv.levelvorne, &lv.levelmitte, &lv.levelhinten};
  const char* layerName[3] = {"front", "middle", "back"};
  std::vector<Pos> starts, exits, gates, keys;
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y) {
      for (int l = 0; l < 3; ++l) {
        const int c = layers[l]->at(x, y);
        if (l == 0 && x == 99 && y == 99) {
          if (c == tile::kEditedMarker) problem("edited", x, y, "the front layer carries the editor's edited marker");
          continue;
        }
        if (Forbidden(c))
          problem("code", x, y, "code " + std::to_string(c) + " in the " + layerName[l] + " layer is set only by the game");
        if (tile::IsSizeWall(uint8_t(c)) && (x > 91 || y > 91))
          problem("frame", x, y, "wall outside the area the game measures the level in (x, y up to 91)");
        if (l != 1 && (c == tile::kPlayerStart || (c >= 50 && c <= 192)))
          problem("layer", x, y, "code " + std::to_string(c) + " acts only in the middle layer");
        if (l != 0 && (c == tile::kExit || c == tile::kTransportDoor || c == tile::kLockedGate || c == 220 || c == 224))
          problem("layer", x, y, "door code " + std::to_string(c) + " acts only in the front layer");
      }
      const int mid = lv.levelmitte.at(x, y);
      if (mid > kLastMonster && mid <= tile::kMonsterLast) problem("code", x, y, "no monster has code " + std::to_string(mid));
      if (mid > kLastItem && mid < 180) problem("code", x, y, "no item has code " + std::to_string(mid));
      if (mid == tile::kPlayerStart) starts.push_back({x, y});
      if (mid == kKey || mid == kRune) keys.push_back({x, y});
      if (lv.levelvorne.at(x, y) == tile::kExit) exits.push_back({x, y});
      if (lv.levelvorne.at(x, y) == tile::kLockedGate) gates.push_back({x, y});
    }

  GridLayer m = Constructed(lv);

  if (starts.size() != 1) {
    problem("start", starts.empty() ? -1 : starts[1].x, starts.empty() ? -1 : starts[1].y,
            std::to_string(starts.size()) + " player starts (255); a level needs exactly one");
    return r;
  }
  const Pos start = starts[0];
  if (!tile::IsSolidGround(m.at(start.x, start.y - 1)))
    problem("start", start.x, start.y, "no floor below the player start");
  if (lv.levelvorne.at(start.x, start.y) != 0)
    problem("start", start.x, start.y, "the front cell at the start must stay free for the entrance door");

  if (exits.size() != 1) {
    problem("exit", exits.empty() ? -1 : exits[1].x, exits.empty() ? -1 : exits[1].y,
            std::to_string(exits.size()) + " exits (221); a level needs exactly one");
    return r;
  }
  const Pos exit = exits[0];
  if (tile::IsBlocked(m.at(exit.x, exit.y)) || !tile::IsSolidGround(m.at(exit.x, exit.y - 1)))
    problem("exit", exit.x, exit.y, "the exit needs a free middle cell with a floor below");
  if ((place == 1 || place == 2) && exit.y >= start.y)
    problem("exit", exit.x, exit.y, "the hint of this place says the exit is below the start " + Cell(start.x, start.y));
  if (place == 3 && exit.x <= start.x)
    problem("exit", exit.x, exit.y, "the hint of this place says the exit is right of the start " + Cell(start.x, start.y));
  if ((place == 4 || place == 5) && exit.y <= start.y)
    problem("exit", exit.x, exit.y, "the hint of this place says the exit is above the start " + Cell(start.x, start.y));

  // Transport doors: each one has a record, and its target is another door that has one.
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y) {
      if (lv.levelvorne.at(x, y) != tile::kTransportDoor) continue;
      int tx = x, ty = y;
      transport_target(lv, x, y, tx, ty);
      if (tx == x && ty == y) {
        problem("door", x, y, "transport door without a record in the door table");
        continue;
      }
      if (lv.levelvorne.at(tx, ty) != tile::kTransportDoor)
        problem("door", x, y, "transport door leads to " + Cell(tx, ty) + ", which is no transport door");
      else if (int bx = tx, by = ty; transport_target(lv, tx, ty, bx, by), bx == tx && by == ty)
        problem("door", tx, ty, "transport door without a record in the door table");
      if (!Walkable(m, x, y)) problem("door", x, y, "nobody can stand at this transport door");
    }
  for (const DoorRecord& d : lv.doortable) {
    if (d.doorx == 0 && d.doory == 0) continue;
    if (lv.levelvorne.at(d.doorx, d.doory) != tile::kTransportDoor)
      problem("door", d.doorx, d.doory, "door table record for a cell that holds no transport door");
  }

  // Gates: the sign names the rune on place 3 and the key elsewhere; the gate opens only
  // for a player standing just left of it.
  if (!gates.empty() && place != 0) {
    const int want = place == 3 ? kRune : kKey;
    bool found = std::any_of(keys.begin(), keys.end(), [&](Pos k) { return lv.levelmitte.at(k.x, k.y) == want; });
    if (!found)
      problem("gate", gates[0].x, gates[0].y,
              std::string("the gate's sign asks for the ") + (want == kRune ? "rune" : "key") + ", and the level has none");
  }

  // The search: walk, climb, take stairs and doors; a key or rune picked up opens every
  // gate once the player stands left of one of them.
  Search s(lv, m);
  s.Start(start);
  bool open = gates.empty();
  for (;;) {
    s.Run();
    if (open) break;
    const bool haveKey = std::any_of(keys.begin(), keys.end(), [&](Pos k) { return s.Seen(k.x, k.y); });
    const bool atGate = std::any_of(gates.begin(), gates.end(), [&](Pos g) { return s.Seen(g.x - 1, g.y); });
    if (!haveKey || !atGate) break;
    for (Pos g : gates) s.Middle().set(g.x, g.y, 0);
    open = true;
    s.Requeue();
  }
  r.reachedCells = s.Count();
  for (const Pos& p : s.Reached()) r.reached.push_back({p.x, p.y});
  for (const Pos& p : s.Reached())
    if (p.x < 1 || p.x > lv.nlevelmaxx || p.y < 1 || p.y > lv.nlevelmaxy) {
      problem("frame", p.x, p.y, "the player reaches a cell outside the level's closed frame");
      break;
    }
  if (!open)
    for (Pos g : gates) {
      if (!s.Seen(g.x - 1, g.y))
        problem("gate", g.x, g.y, "the cell left of the gate, " + Cell(g.x - 1, g.y) + ", is never reached");
      else
        problem("gate", g.x, g.y, "the gate is reached before any key or rune, so it stays locked");
    }
  // Shrines: the shop opens for a hero standing on one, so each lies in a floor with a
  // cell above it he can stand on and reach; one in a walkway (a wall below, a ceiling
  // above) is never stood on.
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y) {
      if (lv.levelmitte.at(x, y) != tile::kLevelUp) continue;
      if (!Walkable(m, x, y + 1))
        problem("shrine", x, y, "nobody can stand on the shrine: the cell above, " + Cell(x, y + 1) + ", holds no one");
      else if (!s.Seen(x, y + 1))
        problem("shrine", x, y, "the cell above the shrine, " + Cell(x, y + 1) + ", is never reached");
    }
  if (!s.Seen(exit.x, exit.y)) {
    Pos near = start;
    int best = 1 << 30;
    for (Pos p : s.Reached()) {
      int d = std::abs(p.x - exit.x) + std::abs(p.y - exit.y);
      if (d < best) best = d, near = p;
    }
    problem("reach", exit.x, exit.y,
            "the exit cannot be reached from the start " + Cell(start.x, start.y) + "; the nearest cell reached is " +
                Cell(near.x, near.y));
  }
  return r;
}

Report CheckLevelFiles(const std::string& gameDir, std::string_view baseName, int place, int world) {
  platform::FileSystem files(gameDir);
  // The reader logs its failures; they go to a scratch log, never into the game's folder.
  std::error_code ec;
  std::filesystem::path logDir = std::filesystem::temp_directory_path(ec) / "pelmora-levelcheck";
  std::filesystem::create_directories(logDir, ec);
  platform::FileSystem logFiles(logDir.string());
  ErrorLog log(logFiles);
  int nwelt = world, editstate = 1;
  LevelIo io{files, log, nwelt, editstate, false, false};
  LevelState lv;
  LevelResult res = load_level(lv, io, baseName);
  if (!res.loaded) {
    Report r;
    r.problems.push_back({"files", -1, -1,
                          "the level's files could not be read as the game reads them (missing, short, "
                          "badly named, or carrying the edited marker)"});
    return r;
  }
  return CheckLevel(lv, place, nwelt);
}

}  // namespace levelcheck
