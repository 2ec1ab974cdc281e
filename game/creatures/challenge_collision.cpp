// What the runner of the challenge track touches.
#include <string>

#include "engine/g2_group.h"
#include "game/scores/score_check.h"
#include "game/core/game.h"
#include "game/creatures/collision.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_player.h"

namespace {

constexpr float kSpikeRetracted = -0.3f;  // a moving part at or below this is sunk in
constexpr int32_t kStoneSplinters = 16;
constexpr int32_t kDiamond = 11;

// Spikes and saws touch only while nYmove is above -0.3: at -0.3 they are harmless, at -0.2 they
// hurt. The default case leans on the order of the enum, so a new kind placed at or after
// FalleDragon would count as a roller.
bool trap_touches(const KRSprite& trap, const MeshPlayer& player) {
  switch (trap.ntyp) {
    case FalleSpikesUp: case FalleSpikesDown: case FalleSawUp: case FalleSawDown:
      return trap.nYmove > kSpikeRetracted;
    default:
      // A roller hurts unless he is in the air over it; the other kinds never touch.
      return trap.ntyp >= FalleDragon && player.status != springen;
  }
}

// All splinters share the stone's z and scatter only in x and y, starting 0.4 to its left.
void stone_splinters(Game& game, const KRSprite& stone) {
  for (int i = 0; i < kStoneSplinters; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::FlakeTimed;
    p.sprite = ParticleSprite::PlankSplinter;
    p.x = stone.x - 0.4f + float(game.Random(8)) / 10.0f;
    p.y = stone.y + float(game.Random(8)) / 10.0f;
    p.z = stone.z;
    p.small = true;
    p.lifetime = uint32_t(1000 + game.Random(500));
    game.fx().spawn_particle(p);
  }
}

void take_item(Game& game, KRSprite& item) {
  game.progress.count_collected(item.ntyp);
  const bool diamond = item.ntyp == kDiamond;
  // The score is added before check_score runs, so the check sees the new total.
  game.progress.nscore.add(diamond ? 100 : 50);
  check_score(game);
  ParticleSpawn s;
  s.kind = ParticleKind::Riser;
  s.sprite = diamond ? ParticleSprite::Score100 : ParticleSprite::Score50;
  s.x = item.x, s.y = item.y + 0.3f, s.z = item.z;
  s.small = true;
  game.fx().spawn_particle(s);
  game.fx().play_sfx(diamond ? SfxDiamond : SfxPickup, item.x, item.y, item.z);
  item.Hit(0);  // taken, without the tomb's or the crematory's pickup rules
}

}  // namespace

// Handles at most one touch per call: the first one found in group order returns true, and the
// others wait for a later call. A missing player or group, no touch, or an exception gives false.
bool check_playerchallenge(Game& game) {
  try {
    MeshPlayer* player = mesh_player(game);
    TG2Group* group = game.bonusengine.get();
    if (!player || !group) return false;
    for (int32_t i = 0; i < group->Count(); ++i) {
      auto* e = static_cast<KRSprite*>(group->Items(i));
      // Passes over the runner himself, dead entities and any other player entity, so the tests
      // below see only live objects.
      if (e == player || e->Dead() || e->nart == ArtPlayer) continue;
      if (e->nart == ArtFallStein) {
        // The cheap nnohurt test stands before the mesh test, which then runs only for stones that
        // can hurt.
        if (e->nnohurt > 0 || !MeshCollision(game, e, player)) continue;
        e->Hit(1);
        stone_splinters(game, *e);
        player->Hit(HitMonster);
        return true;
      }
      if (e->nart == ArtFalle) {
        if (e->nnohurt > 0 || e->status == sterben || !trap_touches(*e, *player) || !MeshCollision(game, e, player))
          continue;
        // The trap is told that it hurt the player, while he takes the same HitMonster as from a
        // stone.
        e->Hit(TrapHitHurtPlayer);
        player->Hit(HitMonster);
        return true;
      }
      if (e->nart == ArtItem) {
        if (!MeshCollision(game, e, player)) continue;
        take_item(game, *e);
        return true;
      }
    }
    return false;
  } catch (...) {
    game.write_errorlog("Error check_playerchallenge");
    return false;
  }
}
