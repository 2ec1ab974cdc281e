/*
 * Keeps each entity's box apart from the model it shares: pose_mesh stores the box right after
 * posing, and own_box refetches it only when the mesh pointer differs.
 */
#include "game/level/kr_sprite.h"

#include "engine/g2_mesh_inst.h"
#include "game/core/game.h"

KRSprite::KRSprite(Game& g, TG2Group* group) : TG2GroupItem(group), game(g) {}

KRSprite::~KRSprite() = default;

void KRSprite::Hit(int32_t) {}

void KRSprite::pose_mesh(const std::string& anim, float frame) {
  if (!mesh) return;
  mesh->FrameSet(anim, frame);
  box_ = mesh->BBox();
  boxmesh_ = mesh;
}

const TG2AABox& KRSprite::own_box() {
  if (mesh != boxmesh_) {
    box_ = mesh ? mesh->BBox() : TG2AABox{};
    boxmesh_ = mesh;
  }
  return box_;
}
