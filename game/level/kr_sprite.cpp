#include "game/level/kr_sprite.h"

#include "game/core/game.h"

KRSprite::KRSprite(Game& g, TG2Group* group) : TG2GroupItem(group), game(g) {}

KRSprite::~KRSprite() = default;

void KRSprite::Hit(int32_t) {}
