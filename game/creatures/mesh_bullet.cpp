#include "game/creatures/mesh_bullet.h"

#include "game/core/game.h"

MeshBullet::MeshBullet(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtBullet); }
void MeshBullet::Update() {}
void MeshBullet::Render(int32_t) {}
void MeshBullet::Hit(int32_t) {}
void MeshBullet::update_bonus() {}
void MeshBullet::update_tomb() {}
void MeshBullet::shed_trail() {}
MeshBullet* add_bullet(Game&, float, float, int32_t, TRicht) { return nullptr; }
MeshBullet* add_bonusbullet(Game&, float, float, float, int32_t, TRicht) { return nullptr; }
float magic_bolt_rate(float, float, float, float) { return 0; }
