/*
 * Fills the three layers of a level with random walls, monsters, items, traps, torches and
 * decoration, and removes decoration that its flags forbid. Every init_ pass except
 * init_emptylevel first has the level measured, clears its old codes on request, then walks the
 * grid and writes where its tests hold. The passes hand results on only through the grid, so walls
 * come first: later passes look for floors and ceilings. repair_level belongs after init_levelobj,
 * which scatters decoration without asking the flags.
 */
#include "game/level/level_generators.h"

#include "game/core/game_random.h"
#include "game/core/settings.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"

namespace {

// Corner pieces 206 to 209 fall outside, so a rounded end never counts as floor, ceiling or the
// side of a gap.
bool WallBlock(uint8_t c) { return c >= 200 && c <= 205; }
bool Even(int x, int y) { return x % 2 == 0 && y % 2 == 0; }
// True once in n draws. A number is used up even on failure, so moving this within an && chain
// changes the rest of a seeded level.
bool Chance(GameRandom& r, int n) { return r.Random(n) == 0; }

// Must run before Walk, which takes its bounds from the sizes set here.
void Size(GenContext& g) {
  calc_levelsize(g.lv, g.nwelt);
  g.lv.nmapmaxx = g.lv.nlevelmaxx;
  g.lv.nmapmaxy = g.lv.nlevelmaxy;
}

// Finishes a column before the next one, and fn sees what it wrote into earlier cells. Flags
// carried between cells and the random sequence depend on this order.
template <class Fn>
void Walk(const GenContext& g, Fn&& fn) {
  for (int x = 0; x <= g.lv.nlevelmaxx; ++x)
    for (int y = 1; y <= g.lv.nlevelmaxy; ++y) fn(x, y);
}

void ClearRange(GenContext& g, GridLayer& layer, int lo, int hi) {
  Walk(g, [&](int x, int y) {
    const uint8_t c = layer.at(x, y);
    if (c >= lo && c <= hi) layer.set(x, y, 0);
  });
}

// Steps 4 and 5 of the empty level: close one-cell gaps, then round the ends of the
// front and back walls off against the middle layer.
void GapsAndCorners(GenContext& g) {
  LevelState& lv = g.lv;
  // Gaps close before corners are set: a single empty cell between two walls could otherwise take
  // a right corner and no longer be 0.
  Walk(g, [&](int x, int y) {
    for (GridLayer* l : {&lv.levelvorne, &lv.levelhinten})
      if (l->at(x, y) == 0 && WallBlock(l->at(x - 1, y)) && WallBlock(l->at(x + 1, y))) l->set(x, y, tile::kWall);
  });
  Walk(g, [&](int x, int y) {
    struct Pair {
      GridLayer* l;
      uint8_t left, right;
    };
    // With front walls at x 3 and 6, cells 4 and 5 empty and middle walls behind them, x = 3 puts
    // 207 into cell 4 and x = 5 puts 206 into cell 5.
    for (Pair p : {Pair{&lv.levelvorne, 206, 207}, Pair{&lv.levelhinten, 208, 209}}) {
      if (p.l->at(x, y) == 0 && WallBlock(lv.levelmitte.at(x, y)) && WallBlock(p.l->at(x + 1, y)))
        p.l->set(x, y, p.left);
      if (WallBlock(p.l->at(x, y)) && WallBlock(lv.levelmitte.at(x + 1, y)) && p.l->at(x + 1, y) == 0)
        p.l->set(x + 1, y, p.right);
    }
  });
}

ObjFlags Flags(const GenContext& g, int number) {
  if (!g.objflags || number < 1 || number > Settings::kObjects) return ObjFlags{};
  return g.objflags[number];
}

}  // namespace

// With bolnurzusatz the existing cells stay and only front and back walls are added, in odd and
// even rows alike. A treasure chamber gets just its border, since rowOk is false throughout.
void init_emptylevel(GenContext& g, bool bolnurzusatz, bool boltreasureroom) {
  LevelState& lv = g.lv;
  GameRandom& r = g.rnd;
  if (boltreasureroom) {
    lv.nlevelmaxx = 51;
    lv.nlevelmaxy = 31;
  }
  if (lv.nlevelmaxx <= 1) lv.nlevelmaxx = 21;
  if (lv.nlevelmaxy <= 1) lv.nlevelmaxy = 21;
  lv.nlevelname = "New";
  if (!bolnurzusatz)
    for (int x = 0; x < GridLayer::kSize; ++x)
      for (int y = 1; y < GridLayer::kSize; ++y) {
        lv.levelvorne.set(x, y, 0);
        lv.levelmitte.set(x, y, 0);
        lv.levelhinten.set(x, y, 0);
      }
  const int w = lv.nlevelmaxx, h = lv.nlevelmaxy;
  bool f1 = false, f2 = false;
  for (int x = 0; x <= w; ++x) {
    for (int y = 1; y <= h; ++y) {
      // The first column draws fresh flags for each cell; from then on they carry over from the
      // previous cell, also from the top of one column to the start of the next.
      if (x == 0) {
        f1 = Chance(r, 4);
        f2 = Chance(r, 4);
      }
      if (!bolnurzusatz) {
        if (y % 2 == 0 && !boltreasureroom) lv.levelmitte.set(x, y, tile::kWall);
        if (y == 1 || y == h || x == 0 || x == w) lv.levelmitte.set(x, y, tile::kWall);
      }
      // All four are drawn before any test, so the numbers a cell uses do not depend on what it
      // holds.
      const int a = r.Random(6), b = r.Random(16), c = r.Random(6), d = r.Random(16);
      const bool rowOk = (y % 2 == 1 || bolnurzusatz) && !boltreasureroom;
      // A run of wall starts with chance 1 in 16 and breaks off with 1 in 6; b == 0 wins over a ==
      // 0.
      f1 = b == 0 || (f1 && a != 0);
      if (f1 && rowOk) lv.levelhinten.set(x, y, tile::kWall);
      f2 = d == 0 || (f2 && c != 0);
      if (WallBlock(lv.levelmitte.at(x, y)) && f2 && rowOk) lv.levelvorne.set(x, y, tile::kWall);
    }
  }
  GapsAndCorners(g);
}

// Unlike init_emptylevel, puts back walls only where the middle layer has a wall too. Both layers
// are overwritten whatever the cell held, so decoration placed earlier can be lost.
void init_levelblocks(GenContext& g, bool bolDeleteEdit) {
  Size(g);
  LevelState& lv = g.lv;
  GameRandom& r = g.rnd;
  if (bolDeleteEdit)
    for (int x = 0; x < GridLayer::kSize; ++x)
      for (int y = 0; y < GridLayer::kSize; ++y)
        for (GridLayer* l : {&lv.levelvorne, &lv.levelhinten})
          if (l->at(x, y) >= 200 && l->at(x, y) <= 209) l->set(x, y, 0);
  bool f1 = false, f2 = false;
  Walk(g, [&](int x, int y) {
    // The flag can be dropped and raised again in the same cell, as the second draw follows the
    // first.
    if (Chance(r, 6)) f1 = false;
    if (Chance(r, 16) && !f1) f1 = true;
    const int a = r.Random(6), b = r.Random(16);
    const bool wall = WallBlock(lv.levelmitte.at(x, y));
    if (wall && f1) lv.levelhinten.set(x, y, tile::kWall);
    f2 = b == 0 || (f2 && a != 0);
    if (wall && f2) lv.levelvorne.set(x, y, tile::kWall);
  });
  GapsAndCorners(g);
}

void init_levelmonster(GenContext& g, bool bolDel) {
  Size(g);
  GridLayer& m = g.lv.levelmitte;
  GameRandom& r = g.rnd;
  if (bolDel) ClearRange(g, m, 50, 98);
  Walk(g, [&](int x, int y) {
    if (!Even(x, y)) return;
    // Needs the right neighbour empty too. Monsters go only on even x, so this pass never fills
    // that neighbour itself.
    const bool room = m.at(x, y) == 0 && m.at(x + 1, y) == 0;
    const bool below = WallBlock(m.at(x, y - 1)), above = WallBlock(m.at(x, y + 1));
    const uint8_t here = m.at(x, y);
    // The first hit wins and each miss falls through to the next draw: in open space 53 comes up 1
    // time in 40, and 54 in 1 of 20 of the remaining 39.
    if (room && below && Chance(r, 12)) m.set(x, y, 50);
    else if ((here == 1 || here == 2) && Chance(r, 4)) m.set(x, y, 51);
    else if (room && above && Chance(r, 15)) m.set(x, y, 52);
    else if (room && Chance(r, 40)) m.set(x, y, 53);
    else if (room && Chance(r, 20)) m.set(x, y, 54);
    else if (room && below && Chance(r, 20)) m.set(x, y, 55);
    else if (room && below && Chance(r, 20)) m.set(x, y, 56);
  });
}

void init_levelitems(GenContext& g, bool bolDel) {
  Size(g);
  GridLayer& m = g.lv.levelmitte;
  if (bolDel) ClearRange(g, m, 150, 164);
  Walk(g, [&](int x, int y) {
    // The item number is drawn only once the cell is accepted, giving codes 150 to 160.
    if (Even(x, y) && m.at(x, y) == 0 && WallBlock(m.at(x, y - 1)) && Chance(g.rnd, 5))
      m.set(x, y, uint8_t(150 + g.rnd.Random(11)));
  });
}

void init_leveltraps(GenContext& g, bool bolDel) {
  Size(g);
  GridLayer& m = g.lv.levelmitte;
  GameRandom& r = g.rnd;
  if (bolDel) ClearRange(g, m, 180, 192);
  uint8_t t[4];
  // The call settles on four codes from 180 to 188. Duplicates are possible and give that code
  // another try in each cell.
  for (uint8_t& v : t) v = uint8_t(180 + r.Random(9));
  Walk(g, [&](int x, int y) {
    if (!Even(x, y) || m.at(x, y) != 0 || !WallBlock(m.at(x, y - 1))) return;
    // Four tries at 1 in 24 fill about 16% of the suitable cells. The return ends this cell only,
    // not the walk.
    for (uint8_t code : t)
      if (Chance(r, 24)) {
        m.set(x, y, code);
        return;
      }
  });
}

void init_leveltorches(GenContext& g, bool bolDel) {
  Size(g);
  LevelState& lv = g.lv;
  GameRandom& r = g.rnd;
  if (bolDel)
    for (GridLayer* l : {&lv.levelvorne, &lv.levelmitte, &lv.levelhinten})
      Walk(g, [&](int x, int y) {
        const uint8_t c = l->at(x, y);
        if (c == 212 || c == 218 || c == 219) l->set(x, y, 0);
      });
  Walk(g, [&](int x, int y) {
    GridLayer& b = lv.levelhinten;
    if (Even(x, y) && b.at(x, y) == 0 && Chance(r, 4)) b.set(x, y, tile::kTorch);
    for (GridLayer* l : {&lv.levelhinten, &lv.levelvorne}) {
      // Each layer is tested against its own walls, on odd cells too; a torch just set makes the
      // back cell occupied.
      if (l->at(x, y) != 0 || !WallBlock(l->at(x, y - 1))) continue;
      if (Chance(r, 18)) l->set(x, y, 218);
      else if (Chance(r, 18)) l->set(x, y, 219);
    }
  });
}

void init_levelobj(GenContext& g, bool bolDel) {
  Size(g);
  LevelState& lv = g.lv;
  for (GridLayer* l : {&lv.levelvorne, &lv.levelmitte, &lv.levelhinten}) {
    if (bolDel)
      Walk(g, [&](int x, int y) {
        const uint8_t c = l->at(x, y);
        // Codes 2 to 4 are emptied along with the decoration; rope code 1 stays.
        if ((c >= 235 && c <= 252) || (c >= 2 && c <= 4)) l->set(x, y, 0);
      });
    Walk(g, [&](int x, int y) {
      if (l->at(x, y) == 0 && Chance(g.rnd, 16)) l->set(x, y, uint8_t(235 + g.rnd.Random(18)));
    });
  }
}

void init_levelobjvorne(GenContext& g, bool bolDel) {
  Size(g);
  GridLayer& f = g.lv.levelvorne;
  if (bolDel) ClearRange(g, f, 230, 234);
  Walk(g, [&](int x, int y) {
    // Turns plain walls into codes 230 to 234, which WallBlock and repair_pos no longer accept as
    // wall.
    if (f.at(x, y) == tile::kWall && Chance(g.rnd, 6)) f.set(x, y, uint8_t(230 + g.rnd.Random(5)));
  });
}

// Checks the cell in each layer separately, by that layer's own permission and its own neighbours.
// Only code 200 counts as support, not the other wall blocks.
void repair_pos(GenContext& g, int x, int y) {
  LevelState& lv = g.lv;
  struct Layer {
    GridLayer* l;
    bool ObjFlags::*allowed;
  };
  for (Layer L : {Layer{&lv.levelvorne, &ObjFlags::LayerFront}, Layer{&lv.levelmitte, &ObjFlags::LayerMid},
                  Layer{&lv.levelhinten, &ObjFlags::LayerBack}}) {
    const uint8_t c = L.l->at(x, y);
    if (c < 235 || c > 253) continue;
    // Code 235 is object 1, so 240 is object 6.
    const ObjFlags f = Flags(g, c - 234);
    if (!(f.*L.allowed)) {
      L.l->set(x, y, 0);
      continue;
    }
    // Outside the grid nothing holds a wall, and at() reads 0 there.
    if ((f.aboveTile && L.l->at(x, y - 1) != tile::kWall) || (f.underTile && L.l->at(x, y + 1) != tile::kWall))
      L.l->set(x, y, 0);
  }
}

void repair_level(GenContext& g) {
  // One pass is enough in any order: clearing decoration never removes a wall that another object
  // relies on.
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y) repair_pos(g, x, y);
}
