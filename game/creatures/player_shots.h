#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

struct Game;

// What the hero sets off in other entities: his shots, and the contact checks that end
// each of his steps (items, monsters, traps, enemy shots).
void player_add_bullet(Game& game, float x, float y, int32_t typ, TRicht richt);
void player_add_bonusbullet(Game& game, float x, float y, float z, int32_t typ, TRicht richt);
void player_contacts(Game& game);
void player_contacts_bonus(Game& game);
