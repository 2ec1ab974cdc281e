#pragma once
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/core/key_queries.h"
#include "game/core/level_state.h"
#include "game/creatures/mesh_player.h"
#include "game/level/grid_queries.h"
#include "game/level/kr_sprite.h"
#include "game/level/tile_codes.h"

// Small tomb levels drawn as text, top row first, bottom row at y = 0:
//   '#' wall   '|' rope   '=' footbridge   'S' switch   'P' where the player stands
//   stair pieces: 'l' lower and 'L' upper of a stair climbing left, 'n' and 'N' climbing right
//   front layer (the middle stays empty): 'E' exit, 'C' crematory, 'T' transport door,
//   'G' locked gate (the middle cell behind it is occupied)
struct AsciiLevel {
  float px = 0, py = 0;
};

inline AsciiLevel build_level(LevelState& lv, const std::vector<std::string>& rows) {
  AsciiLevel at;
  const int h = int(rows.size());
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < int(rows[size_t(r)].size()); ++x) {
      const int y = h - 1 - r;
      switch (rows[size_t(r)][size_t(x)]) {
        case '#': lv.levelmitte.set(x, y, tile::kWall); break;
        case '|': lv.levelmitte.set(x, y, tile::kRopeTop); break;
        case '=': lv.levelmitte.set(x, y, 210); break;
        case 'S': lv.levelmitte.set(x, y, 193); break;
        case 'l': lv.levelmitte.set(x, y, 214); break;
        case 'L': lv.levelmitte.set(x, y, 215); break;
        case 'n': lv.levelmitte.set(x, y, 216); break;
        case 'N': lv.levelmitte.set(x, y, 217); break;
        case 'E': lv.levelvorne.set(x, y, tile::kExit); break;
        case 'C': lv.levelvorne.set(x, y, tile::kCryptSarcophagus); break;
        case 'T': lv.levelvorne.set(x, y, tile::kTransportDoor); break;
        case 'G':
          lv.levelvorne.set(x, y, tile::kLockedGate);
          lv.levelmitte.set(x, y, tile::kOccupied);
          break;
        case 'P': at.px = float(x), at.py = float(y); break;
        default: break;
      }
    }
  recode_ropes(lv.levelmitte);
  calc_levelsize(lv, 1);
  lv.nlevelmaxx = 98;  // the fixtures have no closed frame; let the hero use the row
  return at;
}

// Held keys by the default bindings, with fire 2 moved off the fire key.
struct ScriptInput : InputReader {
  std::set<int> keys;
  bool KeyDown(int code) const override { return keys.count(code) != 0; }
  int32_t JoyX() const override { return 32767; }
  int32_t JoyY() const override { return 32767; }
  bool JoyButton(int) const override { return false; }
};

enum Key : int { KLeft = 203, KRight = 205, KUp = 200, KDown = 208, KFire = 57, KFire2 = 29 };

// A gate as the player sees it: a KRSprite that can be opened and locked.
class FakeGate : public KRSprite, public PlayerGate {
public:
  using KRSprite::KRSprite;
  void sofortauf(bool) override { ++opened; }
  void sofortzu(bool) override { ++closed; }
  int opened = 0, closed = 0;
};
