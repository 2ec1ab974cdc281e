// Drawing a monster and playing its animation; the end of a cast releases the spell.
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/creatures/mesh_player.h"

using namespace monster_detail;

namespace {

// The red flash of a monster just hit.
const TG2Color kHitTint(255, 136, 136, 255);

float anim_rate(TStatus st) {
  switch (st) {
    case Gehen: return 170;
    case rennen: return 340;
    case Stehen:
    case stehen2: return 64;
    default: return 180;
  }
}

}  // namespace

void MeshMonster::turn(float dt) {
  const float rate = ntyp == MonsterBat ? 3.0f : 12.0f;
  const float d = nrotateto - nrotatey;
  if (std::fabs(d) <= rate * dt)
    nrotatey = nrotateto;
  else
    nrotatey += d > 0 ? rate * dt : -rate * dt;
}

TG2Mat MeshMonster::world() const {
  return G2MatScaling(nscx, nscy, nscz) * G2MatRotationX(nrotatex) * G2MatRotationY(nrotatey) *
         G2MatTranslation(x, y, z);
}

void MeshMonster::advance_anim(float dt) {
  if (bolgeist) {
    nanimpos += nAnimSpeed * 250 * dt;
  } else {
    const float speed = ntyp == MonsterSpike && game.progress.nwelt == 5 ? 0.9f * nAnimSpeed : nAnimSpeed;
    nanimpos += speed * anim_rate(status) * dt;
  }
  if (nanimpos > nanimend * 10.0f) {
    switch (status) {
      case stehen2:
        status = Stehen;
        set_monsteranim(true);
        break;
      case sterben:
        // In a tomb the last pose holds while Update lets it sink away; elsewhere it goes.
        if (game.flow.nstate != StateAction) Die();
        nanimpos = nanimend * 10.0f;
        break;
      case feuern:
      case springen:
        release_spell();
        status = Stehen;
        set_monsteranim(true);
        break;
      default:
        nanimpos = nanimstart * 10.0f;
        break;
    }
  }
  // The models keep ten frames per frame of the segments, so the position is the frame.
  pose_mesh(sanim, nanimpos);
}

void MeshMonster::release_spell() {
  if (status == feuern) {
    if (nrotateto < 0)
      add_bullet(game, x + 0.6f, y + 0.6f, BulletMagic, rechts);
    else
      add_bullet(game, x - 0.6f, y + 0.6f, BulletMagic, links);
    return;
  }
  game.fx().shake_camera(1.0f);
  KRSprite* player = mesh_player(game);
  if (player && player->status != springen && player->status != klettern) player->Hit(HitContact);
}

void MeshMonster::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering monster", [&] {
    const float dt = float(game.clock.nframetime);
    turn(dt);
    advance_anim(dt);
    if (Dead()) return;
    // The dice are thrown whether or not the moan still sounds: a sound plays out in real
    // time, and letting it decide whether a number is drawn made recorded runs drift.
    if (bolgeist && game.clock.nupdatedice == 0 && game.Random(8) == 0 && !game.fx().sfx_playing(SfxGhost))
      play(game, SfxGhost, *this);
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    if (gfx && game.res.meshrenderer) draw(*game.res.meshrenderer, *gfx);
    if (nhittime > 0) nhittime -= dt;
  });
}

void MeshMonster::draw(TG2MeshRenderer& renderer, TG2Graphics& gfx) {
  if (!mesh || !mesh->Mesh()) return;
  gfx.Transforms.SetW(0, world() * G2MatTranslation(drawdx, drawdy, drawdz));
  gfx.Transforms.ApplyW(0);
  if (game.flow.nstate != StateMap) call_hook(game, game.hooks.set_lights, x, y);
  const TG2Color ambient = gfx.RenderStates.Ambient();
  const bool tinted = nhittime > 0;
  if (tinted) gfx.RenderStates.SetAmbient(kHitTint);
  // A ghost shows through the walls it drifts in.
  if (bolgeist) gfx.RenderStates.SetZEnable(false);
  auto restore = [&] {
    if (bolgeist) gfx.RenderStates.SetZEnable(true);
    if (tinted) gfx.RenderStates.SetAmbient(ambient);
  };
  try {
    mesh->Render(renderer, gfx.Transforms, gfx.Lights);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
