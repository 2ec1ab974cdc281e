/*
 * Creates, moves, draws and ends projectiles in both the tomb and the bonus level. The two add
 * functions set up a MeshBullet for its type; Update then advances it by nlevelstep under the
 * rules of the current game state, and a shot the level blocks calls Die. Contact with creatures
 * is found outside the class by the collision checks, which report it to the shot through Hit.
 * Models are shared through game.bulletmeshes, which load_bullet_meshes fills, so that has to run
 * before shots are made if they are to have a model.
 */
#include "game/creatures/mesh_bullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_math.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_transforms.h"
#include "game/core/asset_loaders.h"
#include "game/core/billboards.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/entity_factory.h"
#include "game/level/grid_queries.h"
#include "game/creatures/mesh_player.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// One row of kShots. Speed times nlevelstep is the distance flown in one update, except toward the
// viewer: at speed 3.5 and a step of 0.04 a shot moves 0.14.
struct ShotKind {
  const char* mesh;
  const char* texture;  // null: the model brings no texture of its own
  float scale;
  float speed;  // cells per nlevelstep
};
// Rows stand in BulletTyp order because the type is the index. The fire rock and the magic bolt
// share one model and differ only by texture.
constexpr ShotKind kShots[kBulletTypes] = {
    {"bullet.x", "bullet.png", 0.3f, 3.5f},
    // The flying rocket wears the pickup's skin: its model is made to that atlas.
    {"geschossrakete.x", "rakete.png", 0.1f, 2.0f},
    {"bacidball.x", "bacidball.png", 0.1f, 2.0f},
    {"blavarock.x", "blavarock.png", 0.14f, 2.0f},
    {"blavarock.x", "magicsphere.png", 0.14f, 2.0f},
};

// A type outside the table gets the pistol row, so an ntyp of -1 or 5 never reads past kShots.
const ShotKind& kind_of(int32_t typ) { return kShots[typ >= 0 && typ < kBulletTypes ? typ : 0]; }

// A fired-toward-the-viewer shot is gone once it is this far in front of the play layer.
constexpr float kNearestDepth = -5.0f;

void puff(Game& game, ParticleKind kind, ParticleSprite sprite, float x, float y, float z, float mode = 0,
          bool moving = false) {
  ParticleSpawn p;
  p.kind = kind;
  p.sprite = sprite;
  p.x = x;
  p.y = y;
  p.z = z;
  p.small = true;
  p.mode = mode;
  p.moving = moving;
  game.fx().spawn_particle(p);
}

// Particles that sink (the spawners' mode above 0).
constexpr float kSinking = 1.0f;

void muzzle_smoke(Game& game, float x, float y, float spread) {
  for (float z : {0.0f, spread, -spread}) puff(game, ParticleKind::SpinPuff, ParticleSprite::Smoke, x, y, z);
}

// The returned colour counts only when glows comes back true. Pistol bullets and unknown types
// take the default case and get no billboard in draw.
TG2Color glow_of(int32_t typ, bool& glows) {
  glows = true;
  switch (typ) {
    case BulletRocket:
    case BulletFireRock:
      return TG2Color(255, 136, 136, 69);
    case BulletAcid:
      return TG2Color(136, 255, 255, 69);
    case BulletMagic:
      return TG2Color(255, 136, 255, 69);
    default:
      glows = false;
      return TG2Color();
  }
}

}  // namespace

MeshBullet::MeshBullet(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtBullet); }

// From (0, 0) toward a player at (4, 2) the rate is 2 * 10 / 4 = 5. With the bolt's speed of 2,
// update_tomb moves it 2 sideways and 5 * 2 / 10 = 1 up per unit of nlevelstep, so after two units
// it is at (4, 2). A player below gives a negative rate.
float magic_bolt_rate(float bx, float by, float px, float py) {
  const float dy = py - by;
  if (std::fabs(dy) < 1) return 0;
  // The bolt covers 0.08 sideways and rate x 0.008 upward per step: it reaches the
  // player's height as it reaches the player's column (not closer than one cell, so a
  // player right above the wizard is not met by a near-vertical bolt).
  const float dx = std::max(std::fabs(px - bx), 1.0f);
  return dy * 10.0f / dx;
}

MeshBullet* add_bullet(Game& game, float nx, float ny, int32_t typ, TRicht xricht) {
  return spawn_entity<MeshBullet>(game, EntityGroup::Engine, "Error creating bullet", [&](MeshBullet& b) {
    b.ntyp = typ;
    b.mesh = game.bulletmeshes.of(typ);
    check_entity_mesh(game, b.mesh, "bullet");
    const float s = kind_of(typ).scale;
    b.nscx = b.nscy = b.nscz = s;
    b.status = Gehen;
    b.richt = xricht;
    b.x = nx;
    b.y = ny;
    b.z = 0;
    if (typ == BulletMagic) {
      // The player's position is read once, at firing, so the bolt does not home in. Without a
      // player it flies level.
      const MeshPlayer* p = mesh_player(game);
      b.nyplus = p ? magic_bolt_rate(nx, ny, p->x, p->y) : 0;
    }
    // links faces 0, while rechts and keine both face half a turn. A rocket gets a quarter turn on
    // top of either.
    b.nrotatey = xricht == links ? 0 : kPi;
    if (typ == BulletRocket) b.nrotatey += kPi / 2;
    b.nrotateto = b.nrotatey;
    b.nanimpos = 0;
    muzzle_smoke(game, nx, ny, 0.25f);
  });
}

// Unlike add_bullet, this uses one scale and one facing for every type and direction; typ still
// picks the model and, in update_bonus, the speed.
MeshBullet* add_bonusbullet(Game& game, float nx, float ny, float nz, int32_t typ, TRicht xricht) {
  return spawn_entity<MeshBullet>(game, EntityGroup::Bonus, "Error creating bullet", [&](MeshBullet& b) {
    b.ntyp = typ;
    b.mesh = game.bulletmeshes.of(typ);
    check_entity_mesh(game, b.mesh, "bonusbullet");
    b.nscx = b.nscy = b.nscz = 0.3f;
    b.status = Gehen;
    b.richt = xricht;
    b.x = nx;
    b.y = ny;
    b.z = nz;
    b.nrotatey = b.nrotateto = kPi;
    muzzle_smoke(game, nx, ny, 0.5f);
  });
}

void MeshBullet::Update() {
  guard(game.errorlog, "Error updating bullet", [&] {
    if (game.flow.nstate == StateBonusLevel)
      update_bonus();
    else
      update_tomb();
  });
}

// Here oben and unten run along z, with oben toward smaller z, and y never changes.
void MeshBullet::update_bonus() {
  const float d = kind_of(ntyp).speed * game.clock.nlevelstep;
  float nx = x, nz = z;
  switch (richt) {
    case links: nx -= d; break;
    case rechts: nx += d; break;
    case oben: nz -= d; break;
    case unten: nz += d; break;
    default: break;
  }
  // The target spot is tested before the move, so a blocked shot dies at its last free position
  // and not inside the wall.
  if (!check_bonusfree(game.level, nx, nz)) {
    Die();
    return;
  }
  x = nx;
  z = nz;
}

void MeshBullet::update_tomb() {
  const float step = game.clock.nlevelstep;
  const float b = kind_of(ntyp).speed;
  const float d = b * step;
  // A shot toward the viewer moves at the plain step whatever its type's speed. Starting at z 0,
  // it passes kNearestDepth after a little more than 5 units of nlevelstep.
  if (richt == keine) {
    z -= step;
    if (z < kNearestDepth) Die();
  }
  if (ntyp == BulletRocket) nrotatey += float(std::sin(4 * game.clock.nroundtime) / 80);
  if (richt == links || richt == rechts) {
    const float nx = richt == links ? x - d : x + d;
    // Only the player's shots are tried against the level this way, and at the place they are
    // about to enter, not where they are.
    if ((ntyp == BulletPistol || ntyp == BulletRocket) &&
        check_bulletlevel(game.level, game.fx(), game.errorlog, game.engine.get(), ntyp, nx, y))
      Die();
    // Rockets and magic bolts move on without asking check_free: for a rocket the check above
    // alone decides, and a bolt ignores walls. The other types must find the spot a quarter cell
    // below their height free, or they die where they are.
    if (ntyp == BulletRocket || ntyp == BulletMagic) {
      x = nx;
    } else if (check_free(game.level, nx, y - 0.25f, false)) {
      x = nx;
    } else {
      Die();
    }
  }
  if (ntyp == BulletMagic) {
    y += nyplus * step * b / 10;
    // A bolt that missed flies through walls; once it has left the level it can meet
    // nothing more, so it goes instead of flying on until the level ends.
    const float maxx = float(game.level.nlevelmaxx) + 1, maxy = float(game.level.nlevelmaxy) + 1;
    if (x < -1 || x > maxx || y < -1 || y > maxy) Die();
  }
  shed_trail();
}

void MeshBullet::shed_trail() {
  // Leaves out pistol bullets; it relies on the rocket, acid, fire rock and magic types being
  // numbered in a row.
  if (ntyp < BulletRocket || ntyp > BulletMagic) return;
  // Sheds only when the draw times nlevelstep rounds to 0. At a step of 0.04 a draw of 12 gives
  // 0.48 and passes, while 13 gives 0.52 and does not; longer steps make a puff in a given update
  // less likely.
  if (std::lround(game.Random(28) * game.clock.nlevelstep) != 0) return;
  switch (ntyp) {
    case BulletAcid:
    case BulletFireRock: {
      const float px = x + game.Random(10) / 50.0f;
      const float py = y - 0.1f + game.Random(20) / 100.0f;
      if (ntyp == BulletAcid)
        puff(game, ParticleKind::PuffWide, ParticleSprite::Acid, px, py, z - 0.2f, kSinking);
      else
        puff(game, ParticleKind::RisePuff, ParticleSprite::Fire, px, py, z - 0.2f);
      break;
    }
    case BulletRocket:
      puff(game, ParticleKind::SpinPuff, ParticleSprite::Smoke, x, y + 0.5f, 0);
      break;
    default:  // the magic bolt
      puff(game, ParticleKind::Spark, ParticleSprite::Smoke, x, y + 0.5f, z, 0, true);
      break;
  }
}

// CheckBullets calls this for monsters only; a trap touched by a rocket gets its own Hit instead.
// A rocket stays alive, so a later check that still finds it touching can set off the particles
// again.
void MeshBullet::Hit(int32_t) {
  for (int i = 0; i < 10; ++i)
    puff(game, ParticleKind::SpinPuff, ParticleSprite::Smoke, x - 0.1f + game.Random(8) / 40.0f,
         y - 0.1f + game.Random(8) / 40.0f, z);
  for (int i = 0; i < 9; ++i)
    puff(game, ParticleKind::PuffShort, ParticleSprite::Hurt, x - 0.1f + game.Random(8) / 40.0f,
         y - 0.1f + game.Random(8) / 40.0f, z, kSinking);
  // A rocket goes on through monsters and traps and ends at a wall or outside the level.
  if (ntyp != BulletRocket) Die();
}

// Translation comes last so that the position is neither scaled nor turned. MeshCollision builds
// its own matrix and leaves a shot's rotation out, so changing the angles here does not change
// what it touches.
TG2Mat MeshBullet::world() const {
  return G2MatScaling(nscx, nscy, nscz) * G2MatRotationX(nrotatex) * G2MatRotationY(nrotatey) *
         G2MatTranslation(x, y, z);
}

void MeshBullet::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering bullet", [&] {
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    if (gfx && game.res.meshrenderer) draw(*game.res.meshrenderer, *gfx);
  });
}

void MeshBullet::draw(TG2MeshRenderer& renderer, TG2Graphics& gfx) {
  bool glows = false;
  const TG2Color glow = glow_of(ntyp, glows);
  // Queued before the mesh test, so a shot whose model failed to load still shows its glow.
  if (glows) add_billboard(game, drawn_x(), drawn_y(), drawn_z(), 0.7f, 0.7f, glow, game.bulletmeshes.glow);
  if (!mesh || !mesh->Mesh()) return;
  gfx.Transforms.SetW(0, world() * G2MatTranslation(drawdx, drawdy, drawdz));
  gfx.Transforms.ApplyW(0);
  call_hook(game, game.hooks.set_lights, x, y);
  // The wizard's bolt shows through walls.
  const bool throughWalls = ntyp == BulletMagic;
  // The depth test must be back on however this ends, even when Render throws, or whatever is
  // drawn next would ignore depth as well.
  if (throughWalls) gfx.RenderStates.SetZEnable(false);
  try {
    mesh->Render(renderer, gfx.Transforms, gfx.Lights);
  } catch (...) {
    if (throughWalls) gfx.RenderStates.SetZEnable(true);
    throw;
  }
  if (throughWalls) gfx.RenderStates.SetZEnable(true);
}

void load_bullet_meshes(Game& game) {
  guard(game.errorlog, "Error loading bullets", [&] {
    BulletMeshes& t = game.bulletmeshes;
    for (int32_t typ = 0; typ < kBulletTypes; ++typ) {
      const ShotKind& k = kShots[typ];
      // The borrowed pointer is cleared before its owner is released, so byTyp never points at a
      // freed model. If loading fails the slot stays null and draw skips the mesh.
      t.byTyp[size_t(typ)] = nullptr;
      t.owned[size_t(typ)].reset();
      auto inst = load_mesh_instance(game, k.mesh, k.texture ? k.texture : "");
      if (!inst) continue;
      t.byTyp[size_t(typ)] = inst.get();
      t.owned[size_t(typ)] = std::move(inst);
    }
    t.glow = load_texture(game, "particles\\blend.png");
  });
}
