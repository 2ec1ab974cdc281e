// A monster taking a hit: a shot, or the player's touch.
#include <algorithm>

#include "game/core/guard.h"
#include "game/creatures/mesh_monster.h"
#include "game/creatures/mesh_monster_detail.h"
#include "game/scores/score_check.h"

using namespace monster_detail;

namespace {

// Every kill is worth the same.
constexpr int32_t kKillScore = 50;

Sfx pain_sound(int32_t typ, int32_t nwelt) {
  switch (typ) {
    case MonsterBat: return SfxBatPain;
    case MonsterSpider: return SfxSpiderPain;
    case MonsterFlyer: return bee_world(nwelt) ? SfxBeePain : SfxFlyerCall;
    case MonsterMouse: return SfxMousePain;
    case MonsterGoblin: return SfxGoblinPain;
    case MonsterMummy: return SfxMummyPain;
    case MonsterFrog:
    case MonsterBigFrog: return SfxFrogPain;
    case MonsterWizard: return SfxWizardPain;
    default: return SfxMonsterPain;
  }
}

}  // namespace

// One time in three the corpse snaps to the left, as nrotatey is set along with nrotateto.
// Otherwise, on a low update dice, only nrotateto changes and turn() swings it to kPi over the
// next frames; failing both, it keeps its facing.
void MeshMonster::death_pose() {
  if (game.Random(3) == 0)
    nrotatey = nrotateto = kFaceLeft;
  else if (game.clock.nupdatedice < 10)
    nrotateto = kPi;
}

void MeshMonster::Hit(int32_t nhitArt) {
  guard(game.errorlog, "Error hitting monster", [&] {
    // A dying monster takes no more hits, so score and mummy count change once. A ghost also
    // ignores hits while nhittime runs, or a second shot would turn it straight back.
    if (status == sterben || (bolgeist && nhittime > 0)) return;
    // Render counts this down by frame time and draw tints the monster while it is above zero.
    nhittime = 1;
    if (bolgeist && nhitArt == MonsterHitShot) {
      // A shot only turns a ghost round.
      switch (richt) {
        case rechts: richt = links; nrotateto = kFaceLeft; break;
        case links: richt = rechts; nrotateto = kFaceRight; break;
        case oben: richt = unten; nrotateto = 0; break;
        case unten:
          richt = oben;
          nrotateto = 0;
          break;
        default: break;
      }
      if (game.flow.nstate == StateBonusLevel && richt == unten) nrotateto = kPi;
      return;
    }
    if (bolgeist && nhitArt == MonsterHitPlayer) {
      // Touched by the player, a ghost is gone at once, and is worth nothing.
      status = sterben;
      death_pose();
      nart2 = game.Random(3);
      play(game, SfxGhostTouched, *this);
      for (int i = 0; i < 20; ++i)
        smoke(game, x + 0.3f - game.Random(6) / 10.0f, y + 0.4f - game.Random(8) / 10.0f, 0.5f);
      return;
    }
    // A touch costs two, a shot one: a wizard with 7 falls to seven shots or four touches (7, 5,
    // 3, 1, -1).
    nenergy -= nhitArt == MonsterHitPlayer ? 2 : 1;
    game.round.stats.nstatmonstersharmed += 1;
    if (nhitArt == MonsterHitShot && game.Random(4) == 0)
      play(game, game.Random(2) == 0 ? SfxMonsterHit : SfxTrapDestroyed, *this);
    play(game, pain_sound(ntyp, game.progress.nwelt), *this);
    if (nenergy > 0) return;
    status = sterben;
    add_score(game, kKillScore);
    // Picks the tumble in update_dying: 0 none, 1 slow, 2 fast.
    nart2 = game.Random(3);
    death_pose();
    if (ntyp == MonsterMummy) game.monsters.nmummies = std::max(0, game.monsters.nmummies - 1);
    // Must follow the change of status, from which the frame segment is chosen.
    set_monsteranim(true);
    for (float dx : {-0.2f, 0.2f})
      for (float dy : {-0.2f, 0.2f}) smoke(game, x + dx, y + dy, 0.5f);
    hurt_spill(game, x, y, z);
  });
}
