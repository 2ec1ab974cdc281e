/*
 * Builds a playable level out of its grid. init_level resets the round, loads the layers, then
 * visits each cell once to spawn entities and pick random wall variants, and adds the player last.
 * The steps share game.level, where the cell pass stores the start position that place_player
 * reads. reinit_level instead strips the entity codes from the middle layer.
 */
#include "game/level/construction.h"

#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/entity_factory.h"
#include "game/level/grid_queries.h"
#include "game/level/level_files.h"
#include "game/level/level_loading.h"
#include "game/level/spawn_table.h"
#include "game/level/tile_codes.h"

namespace {

constexpr int kSize = GridLayer::kSize;

// Both ends are included.
bool InRange(uint8_t c, int lo, int hi) { return c >= lo && c <= hi; }

void reset_round(Game& game) {
  ActionState& a = game.action;
  a.nviewx = a.nviewy = 0;
  a.bolfirstframe = false;
  a.bollevelstart = true;
  a.nshaketime = 0;
  a.nmonstertimer = a.ntraptimer = 0;
  a.nbonusdoor1 = a.nbonusdoor2 = 0;
  a.boltransport = false;
  a.ncamdist = 6.0f;
  a.ncamx = a.ncamy = 1.0f;
  game.progress.bolkey = false;
  game.progress.bolrune = false;
  game.monsters.nmummies = game.monsters.nmummylimit = 0;
  game.progress.init_playerdata(game.flow.nprevstate != StateChallenge);
  game.level.ncursorx = game.level.ncursory = 1.0f;
  // Cell (1, 2) is the start unless the grid holds a player-start code, which build_cell then
  // stores over it.
  game.level.nstartx = 1;
  game.level.nstarty = 2;
}

void load_current_level(Game& game) {
  LevelState& lv = game.level;
  int32_t edit = 0;
  if (lv.bolUserLevel) {
    load_level(game, user_level_name(lv.nlevelfile) + ".lev", edit);
    return;
  }
  if (game.settings.Particles) game.fx().clear_particles();
  if (game.engine && game.engine->Count() > 0) {
    try {
      game.engine->FreeItems();
    } catch (...) {
      // A group whose items cannot be freed is replaced by an empty one, so the new level does not
      // inherit its entities.
      game.engine = std::make_unique<TG2Group>();
      game.write_errorlog("Error engine.FreeItems");
    }
  }
  // Must precede the name below, which is built from the level number.
  if (game.progress.nlevel < 1) game.progress.nlevel = 1;
  load_level(game, campaign_level_name(game.progress.nwelt, game.progress.nlevel), edit);
}

// The rope piece a cell gets from its neighbours, as the whole-layer recoding gives it.
void recode_rope_cell(GridLayer& mitte, int x, int y) {
  if (!tile::IsRope(mitte.at(x, y))) return;
  if (tile::IsRope(mitte.at(x, y + 1))) mitte.set(x, y, tile::kRopeMiddle);
  // Comes second so that it wins: in a rope at y 1 to 3, cell 1 is first made a middle and then
  // the bottom, cell 2 stays a middle and cell 3 keeps its code. A single cell becomes a bottom.
  if (!tile::IsRope(mitte.at(x, y - 1))) mitte.set(x, y, tile::kRopeBottom);
}

// Besides the entrance door this accepts 220, 221 and 224 to 229.
bool is_gate_code(uint8_t c) { return c == tile::kEntranceDoor || (InRange(c, 220, 229) && c != 222 && c != 223); }

bool player_exists(Game& game) { return game.engine && !entities_of(*game.engine, ArtPlayer).empty(); }

void build_cell(Game& game, int x, int y, bool gatesMayOpen) {
  LevelState& lv = game.level;
  // Back-wall panel: the plain panels, or where nothing stands in front of the back wall
  // now and then one of the carved ones.
  if (lv.levelhinten.at(x, y) == 0 && game.Random(2) == 0)
    lv.levelwand.set(x, y, uint8_t(game.Random(8) + 8));
  else
    lv.levelwand.set(x, y, uint8_t(game.Random(8)));

  if (lv.levelmitte.at(x, y) == tile::kBreakableWall)
    spawn_from_cell(game, SpawnLayer::Middle, x, y, false, game.Random(4));

  // Entities live in the play layer only.
  for (GridLayer* layer : {&lv.levelvorne, &lv.levelhinten}) {
    const uint8_t c = layer->at(x, y);
    if (InRange(c, tile::kMonsterFirst, tile::kMonsterLast) || InRange(c, tile::kItemFirst, tile::kBreakableWall))
      layer->set(x, y, 0);
  }

  const uint8_t mid = lv.levelmitte.at(x, y);
  if (InRange(mid, tile::kMonsterFirst, tile::kMonsterLast) || InRange(mid, tile::kItemFirst, tile::kBreakableWall))
    spawn_from_cell(game, SpawnLayer::Middle, x, y);

  // Has to run before the gate check at the end, which spawns the door written here. With several
  // start codes each gets a door, but the player starts at the last one visited.
  if (lv.levelmitte.at(x, y) == tile::kPlayerStart) {
    lv.nstartx = x;
    lv.nstarty = y;
    lv.levelvorne.set(x, y, tile::kEntranceDoor);
  }

  recode_rope_cell(lv.levelmitte, x, y);

  // Plain walls get a random look: 203 to 205 in front, 200 to 202 in the middle layer.
  if (lv.levelvorne.at(x, y) == tile::kWall) lv.levelvorne.set(x, y, uint8_t(203 + game.Random(3)));
  if (lv.levelmitte.at(x, y) == tile::kWall) lv.levelmitte.set(x, y, uint8_t(200 + game.Random(3)));

  if (is_gate_code(lv.levelvorne.at(x, y))) {
    // The start position is already updated for this cell, so the flag is set for the door just
    // placed there, provided gates may open.
    const bool atStart = x == lv.nstartx && y == lv.nstarty;
    spawn_from_cell(game, SpawnLayer::Front, x, y, atStart && gatesMayOpen);
  }
}

void place_player(Game& game) {
  LevelState& lv = game.level;
  auto& factory = game.spawns.byArt[ArtPlayer];
  if (!factory) {
    // The missing factory is logged once, not on each level start.
    if (!game.spawns.missingLogged[ArtPlayer]) {
      game.spawns.missingLogged[ArtPlayer] = true;
      game.write_errorlog("No factory for player, skipped");
    }
    return;
  }
  factory(game, SpawnRequest{ArtPlayer, 0, lv.nstartx, lv.nstarty, tile::kPlayerStart, false, 0});
  // update_entity_group refuses to update while the timer is off, so the round would stand still
  // without this.
  if (!timer_enabled(game)) set_timer_enabled(game, true);
}

}  // namespace

void init_level(Game& game) {
  guard(game.errorlog, "Exception Init_level 1", [&] { reset_round(game); });
  guard(game.errorlog, "Error init level", [&] { load_current_level(game); });
  LevelState& lv = game.level;
  // After a failed load no cell is built and no player is placed.
  if (lv.bolLoadFailed) return;

  guard(game.errorlog, "error init_level", [&] {
    // False only when the level is for the main menu and no player entity exists; decided once,
    // before the cells spawn anything.
    const bool gatesMayOpen = player_exists(game) || game.flow.nnextstate != StateMainMenu;
    for (int x = 0; x < kSize; ++x)
      for (int y = 0; y < kSize; ++y) build_cell(game, x, y, gatesMayOpen);
  });
  // Stands outside the guard, so the ropes are recoded even when the cell pass broke off.
  recode_ropes(lv.levelmitte);

  // The main menu and the editor show the level without a player.
  if (game.flow.nnextstate != StateMainMenu && game.flow.nnextstate != StateEditor)
    guard(game.errorlog, "Error adding player", [&] { place_player(game); });
}

// Only the middle layer is changed: monster, item and start codes and 100 to 149 become 0, other
// cells keep their codes. The stored start position is left as it is.
void reinit_level(Game& game) {
  GridLayer& mitte = game.level.levelmitte;
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) {
      const uint8_t c = mitte.at(x, y);
      if (InRange(c, tile::kMonsterFirst, tile::kMonsterLast) || InRange(c, 100, 149) ||
          InRange(c, tile::kItemFirst, tile::kBreakableWall) || c == tile::kPlayerStart)
        mitte.set(x, y, 0);
    }
  game.action.boltransport = false;
}

