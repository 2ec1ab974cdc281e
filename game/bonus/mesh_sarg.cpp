// The sarcophagi of the crematory: opening, rewards and ghosts.
#include "game/bonus/mesh_sarg.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_item.h"
#include "game/creatures/mesh_monster.h"
#include "game/level/entity_factory.h"
#include "game/level/tile_codes.h"
#include "game/render/scene_lights.h"
#include "game/scores/score_check.h"

namespace {

// Runs a sarcophagus from closed to open. Update waits until the twelve buttons around it are
// down, then either lets out a ghost and stays shut, or starts the lid, draws a reward and applies
// it. nanimpos links the two halves: 0 means closed, Update makes it positive once, and Render
// carries it on to the last frame. game.bonus.nsargcount holds the number still closed and steers
// the chances, so it has to be lowered before the reward is drawn.
constexpr float kSargScale = 0.125f;
constexpr float kLidOpen = 112.0f;  // the lid's last frame
constexpr float kHalfPi = 1.5707964f;
// Has to match the code of the same name in crematory.h, by which the chamber draws its buttons.
constexpr uint8_t kButtonDown = 2;

void particle(Game& game, ParticleKind kind, ParticleSprite sprite, float x, float y, float z) {
  ParticleSpawn p;
  p.kind = kind;
  p.sprite = sprite;
  p.x = x, p.y = y, p.z = z;
  p.small = true;
  p.moving = true;
  game.fx().spawn_particle(p);
}

}  // namespace

MeshSarg::MeshSarg(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtSarg); }

// Note the order of the last two arguments: nz comes before nx.
MeshSarg* add_sarg(Game& game, uint8_t typ, bool boldreh, float nz, float nx) {
  return spawn_entity<MeshSarg>(game, EntityGroup::Bonus, "Error creating sarko", [&](MeshSarg& s) {
    s.sanim = "NoName";
    s.status = Stehen;
    s.ntyp = typ;
    game.bonus.nsargcount += 1;
    s.mesh = game.bonus.meshes.sarko;
    check_entity_mesh(game, s.mesh, "sarg");
    s.nscx = s.nscy = s.nscz = kSargScale;
    s.nrotatey = boldreh ? kHalfPi : 0;
    s.x = nx, s.y = 0, s.z = nz;
    s.nanimpos = 0;
    s.richt = keine;
    s.nanimstart = 0;
    s.nanimend = 12;
  });
}

// For a corner at (44, 44) the first loop checks columns 43 to 46 in rows 43 and 46, eight cells
// with the corners; the second adds columns 43 and 46 in rows 44 and 45, the other four.
bool sarg_buttons_down(const Game& game, int32_t x, int32_t z) {
  const GridLayer& f = game.level.levelbonus;
  for (int32_t i = x - 1; i <= x + 2; ++i)
    if (f.at(i, z - 1) != kButtonDown || f.at(i, z + 2) != kButtonDown) return false;
  for (int32_t j = z; j <= z + 1; ++j)
    if (f.at(x - 1, j) != kButtonDown || f.at(x + 2, j) != kButtonDown) return false;
  return true;
}

int32_t sarg_reward(Game& game) {
  const PlayerProgress& pr = game.progress;
  // Update has already taken the opening sarcophagus off, so this counts the others still closed.
  const int32_t count = game.bonus.nsargcount;
  // A heart needs three others closed, so it cannot take the place of the key that is forced below
  // when fewer than two remain.
  if (pr.nhearts < pr.nmaxhearts && game.Random(5) == 0 && count >= 3) return ItemHeart;
  int32_t t = game.Random(9);
  if (t == ItemSkullBottle || t == ItemShieldBottle) t = game.Random(2) == 0 ? ItemChest : ItemGold;
  // Without the key, the chance is 1 in count: 1 in 4 with four others closed. With one or none
  // left the key is certain, so the hero cannot open them all and stay locked in.
  if (!pr.bolkey && (count < 2 || game.Random(std::max(count, 1)) == 0)) t = ItemKey;
  // Hearts come only from the roll at the top, which checks that the hero has room for one.
  if (t == ItemHeart) t = ItemChest;
  return t;
}

void apply_sarg_reward(Game& game, int32_t t, float x, float y, float z) {
  PlayerProgress& pr = game.progress;
  switch (t) {
    // No limit is applied here; sarg_reward offers a heart only below nmaxhearts, and another
    // caller would have to check the same.
    case ItemHeart: pr.nhearts += 1; break;
    // Capped at the maximum: 8 of 10 becomes 10, not 11.
    case Item3Bullets: pr.nammo = std::min(pr.nammo + 3, pr.nmaxammo); break;
    case ItemKey: {
      GridLayer& f = game.level.levelbonus;
      for (int i = 0; i < GridLayer::kSize; ++i)
        for (int j = 0; j < GridLayer::kSize; ++j)
          if (f.at(i, j) == tile::kLockedGate) f.set(i, j, tile::kUnlockedGate);
      pr.bolkey = true;
      break;
    }
    default: {
      const bool diamond = t == ItemDiamond;
      add_score(game, diamond ? 100 : 50);
      ParticleSpawn s;
      s.kind = ParticleKind::Riser;
      s.sprite = diamond ? ParticleSprite::Score100 : ParticleSprite::Score50;
      s.x = x, s.y = y + 0.3f, s.z = z;
      s.small = true;
      game.fx().spawn_particle(s);
      game.fx().play_sfx(diamond ? SfxDiamond : SfxPickup, x, y, z);
      break;
    }
  }
}

void MeshSarg::Update() {
  guard(game.errorlog, "Error updating sarg", [&] {
    // Anything but 0 means the lid is already moving or open, so a sarcophagus pays out once.
    if (nanimpos != 0) return;
    if (x < 2 || z < 2 || x > 97 || z > 97) game.write_errorlog("wrong sarg position");
    if (!sarg_buttons_down(game, int32_t(x), int32_t(z))) return;
    BonusState& b = game.bonus;
    b.nsargcount -= 1;
    if (b.nsargcount < 0) game.write_errorlog("Sarg Update error");
    // The count is already lowered, so a ghost needs at least four closed sarcophagi, this one
    // included. As nanimpos stays 0, the next step rolls again.
    if (game.Random(5) == 0 && b.nsargcount >= 3) {
      // A ghost comes out first. The lid stays shut and opens on a later step; that is
      // when this sarcophagus counts as opened, so the count is given back here.
      b.nsargcount += 1;
      for (int i = 0; i < 51; ++i) particle(game, ParticleKind::SpinPuff, ParticleSprite::Smoke, x + 0.5f, y + 0.1f, z + 0.5f);
      add_bonusmonster(game, 0, 0, z - 1, x - 1, true);
      game.fx().play_sfx(SfxGhost, x, 0, z);
      return;
    }
    for (int i = 0; i < 32; ++i) particle(game, ParticleKind::Spark, ParticleSprite::Glitter, x + 0.5f, y + 0.1f, z + 0.5f);
    // A small push off 0 marks it as opened and lets Render take over the movement.
    nanimpos += game.step().dt;
    game.fx().play_sfx(Sfx(10), x, y, z);
    const int32_t t = sarg_reward(game);
    apply_sarg_reward(game, t, x, y, z);
    // The reward has been applied by now, whether or not the item is shown.
    if (game.flow.nstate == StateBonusLevel) add_bonusitem(game, x, z, t, true);
  });
}

void MeshSarg::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error rendering sarg", [&] {
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    if (!gfx || !game.res.meshrenderer) return;
    // Cells are centred on whole numbers, so the middle of the 2 x 2 block lies half a cell beyond
    // its corner cell.
    const TG2Mat world = G2MatScaling(nscx, nscy, nscz) * G2MatRotationY(nrotatey) * G2MatTranslation(x + 0.5f, y, z + 0.5f);
    gfx->Transforms.SetW(0, world);
    gfx->Transforms.ApplyW(0);
    set_bonuslights(game, x, z);
    if (mesh && mesh->Mesh()) mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
    TG2MeshInst* lid = game.bonus.meshes.lid;
    if (lid && lid->Mesh()) {
      // The lid model is shared by all sarcophagi, so each sets its own frame just before drawing
      // it.
      lid->FrameSet(sanim, nanimpos);
      gfx->Transforms.SetW(0, world);
      gfx->Transforms.ApplyW(0);
      lid->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
    }
    if (nanimpos > 0 && nanimpos < kLidOpen)
      nanimpos = std::min(kLidOpen, nanimpos + 64.0f * float(game.clock.nframetime));
    // Dust puffs out while the lid starts to move (drawn effects keep off the rules' dice).
    if (nanimpos > 0 && nanimpos < 12) {
      ParticleSpawn p;
      p.kind = ParticleKind::SpinPuff;
      p.sprite = ParticleSprite::Smoke;
      p.x = x, p.y = y, p.z = z;
      game.fx().spawn_particle(p);
    }
  });
}
