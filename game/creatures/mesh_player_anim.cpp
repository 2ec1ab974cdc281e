// The hero's animation: frame ranges, what the end of an animation sets off, and drawing.
#include <cmath>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_app.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_player.h"
#include "game/creatures/player_anim.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"

namespace {

constexpr float kPi = 3.14159265f;

bool is_wall_block(uint8_t c) { return c >= 200 && c <= 202; }

}  // namespace

// Animation positions count ten to a frame: a range starting at frame 30 starts at position 300. A
// status marked keep leaves the previous range in place.
void MeshPlayer::set_playeranim(bool boolneu) {
  const PlayerAnimRange r = player_anim_range(status);
  if (!r.keep) {
    nanimstart = r.start;
    nanimend = r.end;
  }
  nanimpos = boolneu ? float(nanimstart) * 10.0f : float(nanimstart) * 10.0f + nanimpos;
}

// Called from Render, so it runs on frame time. The end of the range is handled before posing, so
// the pose already belongs to the animation that follows.
void MeshPlayer::animate(float dt) {
  if (nhittime > 0) nhittime -= dt;
  const uint8_t state = game.flow.nstate;
  // Dying: he falls back out of the play layer and sinks.
  if (status == sterben && (state == StateAction || state == StateGameOver) && game.flow.nprevstate != StateChallenge) {
    nrotateto = 0;
    const uint8_t front = game.level.levelvorne.at(cell_of(x), cell_of(y));
    // In front of tiles 230 to 234 he goes a full unit deeper before falling. At 4 units per
    // second from z 0 that takes about 0.78 seconds, against 0.53 elsewhere; only then does y
    // begin to drop.
    if (front >= 230 && front <= 234 && z > -3.1f) {
      z -= 4 * dt;
    } else if (z > -2.1f) {
      z -= 4 * dt;
    } else {
      y -= 3 * dt;
    }
    nrotatex += 10 * dt;
    nrotatey += 3 * dt;
  }
  turn_toward(nrotatey, nrotateto, dt);
  nanimpos += dt * player_anim_speed(status, nanimpos, state == StateAction, game.progress.nspeedup,
                                     float(yreihe) != y);
  if (nanimpos >= float(nanimend) * 10.0f) check_playeranim();
  // The contact checks see the body as it stands now.
  pose_mesh(sanim, nanimpos);
}

// Moves the status on to what follows the finished animation. Each case must either start a new
// range or set the position itself; one left past its end brings this call back on the next frame.
void MeshPlayer::check_playeranim() {
  guard(game.errorlog, "Error playeranim", [&] {
    // Kept because the switch changes the status, and the step sounds below depend on which
    // animation has just ended.
    const TStatus was = status;
    auto to = [&](TStatus next) {
      status = next;
      set_playeranim(true);
    };
    const bool challenge = game.flow.nstate == StateChallenge;
    switch (status) {
      case losGehen: to(Gehen); break;
      // Holds the last frame, so he stays ducked until something else changes the status.
      case ducken: nanimpos = float(nanimend) * 10.0f; break;
      case ziehen: to(anlegen); break;
      case gewehrziehen:
        to(gewehrfeuern);
        // Handles the aiming state at once, so a fire key already released shoots without waiting
        // for another round of the animation. It goes one level deep, as the gewehrfeuern case
        // does not call back.
        check_playeranim();
        break;
      case schalter1:
        to(schalter2);
        game.fx().play_sfx(SfxSwitch, x, y, z);
        break;
      case schalter2:
        pull_switch();
        to(Stehen);
        break;
      case anlegen:
      case gewehrfeuern:
        // The shot goes off when the fire key is up. While it is held, or with no ammo left, the
        // aiming range starts over.
        if (!commands().fire && game.progress.nammo > 0) fire_shot();
        else nanimpos = float(nanimstart) * 10.0f;
        break;
      // fire_rocket sets the next status itself, whether or not a rocket leaves.
      case feuern2: fire_rocket(); break;
      case feuern: to(wegstecken); break;
      case wegstecken: to(wegstehen); break;
      case gewehrnochmal: to(gewehrweg); break;
      case stehenbleiben:
      case springen:
      case abspringen:
      case schmerz: to(challenge ? Gehen : Stehen); break;
      case entducken:
      case wegstehen:
      case rakete:
      case gewehrweg: to(Stehen); break;
      case sterben:
        // The position is not reset, so this case returns each frame while he stays dying. The
        // state test stops the hook once the game over or menu state is in.
        if (game.flow.nstate != StateGameOver && game.flow.nstate != StateMainMenu) call_hook(game, game.hooks.end_action);
        break;
      default: nanimpos = float(nanimstart) * 10.0f; break;
    }
    // A walk starts with losGehen: the step at its end is the walk's first.
    if ((was == Gehen || was == losGehen) && status == Gehen) step_sounds();
    // A climb has one sound per round of its animation, chosen by the direction he faces.
    if (was == klettern) step_sounds();
  });
}

void MeshPlayer::step_sounds() {
  GameEffects& fx = game.fx();
  if (status == Gehen) {
    if (game.flow.nstate == StatePause || game.flow.nstate == StatePauseQuit) return;
    Sfx step = SfxFootstepWood;
    if (game.flow.nstate == StateAction)
      step = game.level.levelmitte.at(cell_of(x), cell_of(y - 1)) == 210 ? SfxFootstepWood : SfxFootstep;
    fx.play_sfx(step, x, y, z);
  } else if (status == klettern) {
    if (richt == oben) fx.play_sfx(SfxRopeUp, x, y, z);
    else if (richt == unten) fx.play_sfx(SfxRopeDown, x, y, z);
  }
}

void MeshPlayer::fire_shot() {
  // Read before the status is overwritten on the next lines, since the height and the second
  // bullet depend on it.
  const bool rifle = status == gewehrfeuern;
  const float h = rifle ? 0.35f : 0.54f;
  status = rifle ? gewehrnochmal : feuern;
  set_playeranim(true);
  auto& pr = game.progress;
  bool fired = false;
  if (game.flow.nstate == StateBonusLevel) {
    TRicht dir = links;
    float dz = 0.1f;
    // In the bonus level the direction comes from the turn angle. A right turn must be exactly 0,
    // the two depth directions allow 0.1 either way, and what is left counts as left.
    if (nrotatey == 0) dir = rechts, dz = 0.2f;
    else if (std::fabs(nrotatey - kPi / 2) < 0.1f) dir = unten, dz = 0;
    else if (std::fabs(nrotatey + kPi / 2) < 0.1f) dir = oben, dz = 0;
    add_bonusbullet(game, x, y + 0.4f, z + dz, BulletPistol, dir);
    // A shot that cannot leave, when he faces neither left nor right outside the bonus level,
    // costs no ammo and makes no sound, though the animation goes on.
    fired = true;
  } else if (sideways_facing()) {
    const float side = richt == links ? -1.0f : 1.0f;
    add_bullet(game, x + side * 0.5f, y + h, BulletPistol, richt);
    // The rifle sends a second bullet slightly ahead and higher, yet both cost a single unit of
    // ammo.
    if (rifle) add_bullet(game, x + side * 0.55f, y + h + 0.05f, BulletPistol, richt);
    fired = true;
  }
  if (fired) {
    game.fx().play_sfx(SfxShot, x, y, z);
    --pr.nammo;
  }
}

void MeshPlayer::fire_rocket() {
  auto& pr = game.progress;
  // Without a rocket, facing front or back, or in the bonus level, nothing is launched, but the
  // status still moves on below so that he does not hang in feuern2.
  if (pr.nrockets >= 1 && sideways_facing() && game.flow.nstate != StateBonusLevel) {
    const float side = richt == links ? -1.0f : 1.0f;
    add_bullet(game, x + side * 0.5f, y, BulletRocket, richt);
    GameEffects& fx = game.fx();
    for (int i = 0; i < 4; ++i) {
      ParticleSpawn p;
      p.kind = ParticleKind::SpinPuff;
      p.sprite = ParticleSprite::Smoke;
      p.small = true;
      // Smoke and flash appear behind him: facing left at x 10, the rocket starts at 9.5 and the
      // smoke at 10.5.
      p.x = x - side * 0.5f;
      p.y = y + 0.4f + float(game.Random(10)) / 20.0f;
      p.z = z;
      fx.spawn_particle(p);
    }
    ParticleSpawn flash;
    flash.kind = ParticleKind::SphereBurst;
    flash.sprite = ParticleSprite::Fire;
    flash.small = true;
    flash.x = x - side * 0.5f;
    flash.y = y + 0.5f;
    flash.z = z;
    fx.spawn_particle(flash);
    fx.play_sfx(SfxRocketLaunch, x, y, z);
    --pr.nrockets;
  }
  status = rakete;
  set_playeranim(true);
}

void MeshPlayer::pull_switch() {
  LevelState& lv = game.level;
  const int cx = cell_of(x), cy = cell_of(y);
  // The right side is tried first and one pull opens one side only. The traps are reached only
  // with no wall block on either side.
  if (is_wall_block(lv.levelmitte.at(cx + 1, cy))) {
    destroy_wall(lv, game.fx(), cx + 1, cy);
  } else if (is_wall_block(lv.levelmitte.at(cx - 1, cy))) {
    destroy_wall(lv, game.fx(), cx - 1, cy);
  } else if (game.engine) {
    // No wall to open: the switch sets off every trap of the level instead.
    for (TG2GroupItem* item : entities_of(*game.engine, ArtFalle)) {
      auto* trap = static_cast<KRSprite*>(item);
      trap->Hit(1);
      game.fx().play_sfx(SfxWallBreaks, trap->x, trap->y, trap->z);
      game.fx().emit_dust(cell_of(trap->x), cell_of(trap->y), 51);
      game.fx().emit_debris(cell_of(trap->x), cell_of(trap->y), 30);
    }
  }
}

bool MeshPlayer::sideways_facing() const { return richt == links || richt == rechts; }

// --- drawing ------------------------------------------------------------------------

void MeshPlayer::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering player", [&] {
    // Leaving here also skips animate, so the animation and the hurt timer stand still during the
    // flight.
    if (game.round.boltransport) return;
    tint = TintNone;
    // The hurt tint goes before the potions, and the skull before the shield. It is chosen before
    // animate, so the frame in which nhittime runs out is still tinted.
    if (nhittime > 0) tint = TintHurt;
    else if (ntimeskull > 0) tint = TintSkull;
    else if (ntimeshield > 0) tint = TintShield;
    animate(float(game.clock.nframetime));
    // Without an app or renderer he is still animated and his effects still run; only the drawing
    // is left out.
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    if (game.res.meshrenderer && gfx) draw(*game.res.meshrenderer, *gfx);
    effects();
    // On the shop screen over the challenge run the hero stands in a shrine of his own.
    if (game.flow.nstate == StateLevelUp && game.flow.nnextstate == StateChallenge)
      call_hook(game, game.hooks.render_levelup, x, y, z);
  });
}

TG2Mat MeshPlayer::world_matrix() const {
  // The model's own zero is facing -pi/2: there the turn is 0, and at angle 0 it is -pi/2.
  float turn = -nrotatey - kPi / 2;
  if (game.flow.nstate == StateLevelUp) turn = float(game.clock.nroundtime) / 2;
  else if (status == schalter1 || status == schalter2) turn = kPi;
  float tx = x, ty = y;
  switch (status) {
    case klettern:
      tx = nrotatey == 0 ? x - 0.045f : x + 0.045f;
      ty = y + 0.18f;
      break;
    // The jump height is added to the drawn place only; y itself stays on the ground, so code that
    // reads y does not see the jump.
    case springen: ty = y + jump_height(nanimpos, nanimstart); break;
    case ziehen:
    case anlegen:
    case feuern:
    case wegstecken:
    case wegstehen:
    case abspringen: break;
    default:
      // He sinks with the floor breaking under him.
      if (game.flow.nstate == StateBonusLevel && game.round.bolcrumble)
        ty = -game.level.levelcrack.at(cell_of(x), cell_of(z));
      break;
  }
  // The product applies from left to right: scale, tilt, turn, then place. With the translation
  // earlier, the rotations would swing him around the world's origin.
  TG2Mat m = G2MatScaling(nscx, nscy, nscz);
  m = m * G2MatRotationX(nrotatex);
  m = m * G2MatRotationY(turn);
  return m * G2MatTranslation(tx, ty, z);
}

void MeshPlayer::effects() {
  GameEffects& fx = game.fx();
  const float s = game.clock.nlevelstep;
  if (status == Gehen && game.flow.nstate != StateChallenge && whole(float(game.Random(120)) * s) == 0) {
    ParticleSpawn p;
    p.kind = ParticleKind::PuffTimed;
    p.sprite = ParticleSprite::Dirt;
    p.small = true;
    p.lifetime = 512;
    p.x = x, p.y = y + float(game.Random(8)) / 40.0f, p.z = z;
    fx.spawn_particle(p);
  }
  auto spark = [&](ParticleSprite sprite) {
    if (whole(float(game.Random(80)) * s) != 0) return;
    ParticleSpawn p;
    p.kind = ParticleKind::SparkSmall;
    p.sprite = sprite;
    p.moving = true;
    p.x = x - 0.1f, p.y = y + 0.1f + float(game.Random(5)) / 10.0f, p.z = z - 0.1f;
    fx.spawn_particle(p);
  };
  // Each potion makes its own draw, so with both active both kinds of spark can appear in one
  // frame.
  if (ntimeskull > 0) spark(ParticleSprite::Skull);
  if (ntimeshield > 0) spark(ParticleSprite::Shield);
}

TG2Color player_lamp_colour(const Game& game) { return light_diffuse(game.settings, game.scenelights.nworldcolor); }

void MeshPlayer::draw(TG2MeshRenderer& renderer, TG2Graphics& g) {
  if (!has_mesh()) return;
  TG2Graphics* gfx = &g;
  // The tint works through the shared ambient colour, so the old value is kept and put back at the
  // end; otherwise whatever is drawn next would be tinted too.
  const TG2Color ambient = gfx->RenderStates.Ambient();
  switch (tint) {
    case TintHurt: gfx->RenderStates.SetAmbient(TG2Color(255, 136, 136, 255)); break;
    case TintSkull: gfx->RenderStates.SetAmbient(TG2Color(136, 136, 255, 255)); break;
    case TintShield: gfx->RenderStates.SetAmbient(TG2Color(136, 255, 136, 255)); break;
    case TintNone: break;
  }
  const uint8_t state = game.flow.nstate;
  // The hook has to come before the lamp below, which writes light 0 and must have the last word
  // on it.
  if (state != StateBonusLevel && state != StateChallenge && state != StateMap) call_hook(game, game.hooks.set_lights, x, y);
  TG2Transforms& xf = gfx->Transforms;
  xf.SetW(0, world_matrix() * G2MatTranslation(drawdx, drawdy, drawdz));
  xf.ApplyW(0);
  TG2Light& lamp = gfx->Lights.Lights(0);
  // The lamp follows the drawn position, one unit nearer on z, so it moves with the draw offsets
  // applied to the matrix above.
  lamp.SetPoint(player_lamp_colour(game), 2.0f, {drawn_x(), drawn_y(), drawn_z() - 1});
  lamp.SetEnabled(true);
  lamp.Apply();
  const uint32_t parts = player_parts(status);
  auto put = [&](TG2MeshInst* inst) {
    if (!inst || !inst->Mesh()) return;
    // The entity's own mesh is posed through pose_mesh, the others directly, all at the same
    // position, so backpack and weapons stay fitted to the body. Transforms must be computed after
    // posing and before drawing.
    if (inst == mesh) pose_mesh(sanim, nanimpos);
    else inst->FrameSet(sanim, nanimpos);
    inst->ComputeTransforms();
    renderer.Draw(*inst, inst->Mesh()->Gpu());
  };
  // The parts are bit flags, so a status can combine a body with a weapon. A model that was not
  // loaded is skipped in put.
  if (parts & PartBody) put(meshes.body), put(meshes.backpack);
  if (parts & PartRakBody) put(meshes.rakbody), put(meshes.rakbackpack);
  if (parts & PartPistol) put(meshes.pistol);
  if (parts & PartLauncher) put(meshes.launcher);
  if (parts & PartRifle) put(meshes.rifle);
  gfx->RenderStates.SetAmbient(ambient);
}
