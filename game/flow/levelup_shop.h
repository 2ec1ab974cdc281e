#pragma once
#include <array>
#include <cstdint>

#include "game/creatures/player_move.h"

struct LevelState;
struct PlayerProgress;

// The level-up shop's rules, without a screen: what each choice is, when it is offered,
// what buying it does, and where the player steps when he leaves the shrine.

struct ShopChoice {
  const char* label;  // language key
  int32_t icon;       // 0 heart, 1 bullet, 2 rocket, 3 the portrait
  float x, y;         // the button, in the 1024 x 768 layout
};
inline constexpr std::array<ShopChoice, 5> kShopChoices{{
    {"Increase hearts by one", 0, 350, 116},
    {"Increase ammo by two", 1, 470, 176},
    {"Increase rockets by one", 2, 590, 396},
    {"Increase Power (running)", 3, 470, 620},
    {"Increase Craft (climbing)", 3, 350, 680},
}};

// The choice's own limit still allows it (hearts below 8, ammunition below 12, rockets
// below 3, running and climbing below 4). False for an index that is no choice.
bool choice_below_limit(const PlayerProgress& p, int32_t choice);
// The choice can be bought now: below its limit and a level-up earned (see rank_table.h).
bool choice_offered(const PlayerProgress& p, int32_t choice);
// Buys the choice when it is offered: applies its effect and takes the rank. A click on a
// choice that is not offered (a dimmed button whose click still arrives, the last rank
// already taken) changes nothing, so no rank is ever spent for nothing. True when bought.
bool buy_choice(PlayerProgress& p, int32_t choice);

// Where the player goes when he leaves the shop, so he does not stand on the shrine
// again: one cell right, facing right, when he faces left and that cell is free;
// otherwise one cell left, facing left, when that one is free; otherwise he stays.
void step_off_shrine(const LevelState& lv, PlayerMoveState& p);
