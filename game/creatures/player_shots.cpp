/*
 * The four calls return at once and leave the game as it was.
 */
#include "game/creatures/player_shots.h"

#include "game/core/game.h"

void player_add_bullet(Game&, float, float, int32_t, TRicht) {}
void player_add_bonusbullet(Game&, float, float, float, int32_t, TRicht) {}
void player_contacts(Game&) {}
void player_contacts_bonus(Game&) {}
