#pragma once
#include "game/core/level_state.h"

class GameRandom;
struct ObjFlags;

// The grid generators the editor's fill menu runs, and the repair of misplaced decoration.
// They walk x from 0 to nlevelmaxx and y from 1 to nlevelmaxy, draw every random number from
// the game's one generator (so a seed gives the same level), and touch cells only through
// the layers' bounds-checked accessors.
struct GenContext {
  LevelState& lv;
  GameRandom& rnd;
  int nwelt = 1;
  const ObjFlags* objflags = nullptr;  // objects 1..20, [0] unused; null: the defaults
};

// A new grid of nlevelmaxx x nlevelmaxy (a treasure chamber: 51 x 31, bare).
void init_emptylevel(GenContext& g, bool bolnurzusatz, bool boltreasureroom);
void init_levelblocks(GenContext& g, bool bolDeleteEdit);
void init_levelmonster(GenContext& g, bool bolDel);
void init_levelitems(GenContext& g, bool bolDel);
void init_leveltraps(GenContext& g, bool bolDel);
void init_leveltorches(GenContext& g, bool bolDel);
void init_levelobj(GenContext& g, bool bolDel);
void init_levelobjvorne(GenContext& g, bool bolDel);
void repair_pos(GenContext& g, int x, int y);
void repair_level(GenContext& g);
