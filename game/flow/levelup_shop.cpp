/*
 * Applies the shop's rules directly to the progress and move state handed in. buy_choice depends
 * on choice_offered, which joins the choice's own limit with levelup_earned, so both are checked
 * again at the moment of buying.
 */
#include "game/flow/levelup_shop.h"

#include <cmath>
#include <numbers>

#include "game/core/level_state.h"
#include "game/core/progress.h"
#include "game/level/grid_queries.h"
#include "game/scores/rank_table.h"

bool choice_below_limit(const PlayerProgress& p, int32_t choice) {
  switch (choice) {
    case 0: return p.nmaxhearts < PlayerProgress::kMaxHeartsLimit;
    case 1: return p.nmaxammo < PlayerProgress::kMaxAmmoLimit;
    case 2: return p.nmaxrockets < PlayerProgress::kMaxRocketsLimit;
    case 3: return p.nspeedup < PlayerProgress::kUpgradeLimit;
    case 4: return p.nclimbup < PlayerProgress::kUpgradeLimit;
    default: return false;
  }
}

bool choice_offered(const PlayerProgress& p, int32_t choice) {
  return choice_below_limit(p, choice) && levelup_earned(p);
}

bool buy_choice(PlayerProgress& p, int32_t choice) {
  if (!choice_offered(p, choice)) return false;
  switch (choice) {
    // The maximum and the current stock rise together, so the gain is usable at once: 2 of 5
    // hearts become 3 of 6.
    case 0: p.nmaxhearts += 1; p.nhearts += 1; break;
    case 1: p.nmaxammo += 2; p.nammo += 2; break;
    case 2: p.nmaxrockets += 1; p.nrockets += 1; break;
    case 3: p.nspeedup += 1; break;
    case 4: p.nclimbup += 1; break;
  }
  p.nrank += 1;
  return true;
}

void step_off_shrine(const LevelState& lv, PlayerMoveState& p) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float cx = float(cell_of(p.x));
  if (check_free(lv, p.x + 1, p.y, false) && p.richt == links) {
    p.x = cx + 1;
    p.richt = rechts;
    p.nrotatey = p.nrotateto = 0;
  } else if (check_free(lv, p.x - 1, p.y, false)) {
    p.x = cx - 1;
    p.richt = links;
    p.nrotatey = p.nrotateto = kPi;
  } else {
    return;
  }
  // Destination and last position must follow the jump, and the walking direction is cleared, so
  // no earlier move is carried on from the new cell.
  p.nDestX = p.x;
  p.xlast = p.x;
  p.richtgeh = keine;
}
