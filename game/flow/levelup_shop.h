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
// The five hang in a bowl under the data boxes, around the hero on his shrine: clear of
// the boxes above, of each other and of the line at the foot of the screen.
inline constexpr std::array<ShopChoice, 5> kShopChoices{{
    {"Increase hearts by one", 0, 116, 350},
    {"Increase ammo by two", 1, 176, 470},
    {"Increase rockets by one", 2, 396, 590},
    {"Increase Power (running)", 3, 620, 470},
    {"Increase Craft (climbing)", 3, 680, 350},
}};
// Where an icon button's face shows inside its 256 x 128 picture ("upgradebutton.png"
// from tools/content/screens_menu.cpp): left, top, width, height.
inline constexpr float kShopFace[4] = {6, 21, 244, 60};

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
