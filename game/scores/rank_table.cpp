/*
 * Looks up ranks with the index held to the table, which is why levelup_earned has to test the
 * range itself before comparing scores.
 */
#include "game/scores/rank_table.h"

#include <algorithm>

#include "game/core/game_text.h"
#include "game/core/progress.h"

const RLevelUpStufe& rank_entry(int32_t nrank) {
  return kRankTable[size_t(std::clamp<int32_t>(nrank, 0, int32_t(kRankTable.size()) - 1))];
}

std::string rank_name(Game& game, int32_t nrank) { return get_text(game, rank_entry(nrank).sName); }

bool levelup_earned(const PlayerProgress& p) {
  return p.nrank >= 0 && p.nrank < PlayerProgress::kRankLimit && p.nscore.shown() > rank_threshold(p.nrank);
}
