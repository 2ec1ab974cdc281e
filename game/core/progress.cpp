/*
 * Sets the player's progress back, wholly or in part, and counts collected items.
 */
#include "game/core/progress.h"

void PlayerProgress::new_game() {
  splayername = "Player 1";
  nscore.reset();
  nrank = 0;
  nlevel = 0;
  nwelt = 1;
  nmaxhearts = 4;
  nmaxammo = 6;
  nmaxrockets = 1;
  nspeedup = 0;
  nclimbup = 0;
  nextraup = 0;
  clear_level_items();
  // Must follow the maximums above, which it copies into the current stock: 4 hearts, 6 ammo, 1
  // rocket.
  init_playerdata(true);
}

void PlayerProgress::init_playerdata(bool bolNew) {
  bolgewehr = false;
  if (!bolNew) return;
  nhearts = nmaxhearts;
  nammo = nmaxammo;
  nrockets = nmaxrockets;
  ncollected.fill(0);
  ntally.fill(0);
}

void PlayerProgress::clear_level_items() {
  bolgewehr = false;
  bolkey = false;
  bolrune = false;
}

void PlayerProgress::count_collected(int32_t itemType) {
  if (itemType < 0 || itemType >= kItemTypes) return;
  ++ncollected[static_cast<size_t>(itemType)];
}
