/*
 * Keeps the choice of current player as a flag on the entities: lookups and changes walk the
 * engine group, then the bonus group, and pick out players by dynamic_cast.
 */
#include "game/level/mesh_player.h"

#include "game/core/game.h"

namespace {
template <class Fn>
void for_each_player(Game& game, Fn&& fn) {
  for (TG2Group* group : {game.engine.get(), game.bonusengine.get()}) {
    if (!group) continue;
    for (int32_t i = 0; i < group->Count(); ++i)
      if (auto* p = dynamic_cast<MeshPlayer*>(group->Items(i))) fn(*p);
  }
}
}  // namespace

MeshPlayer* mesh_player(Game& game) {
  MeshPlayer* found = nullptr;
  for_each_player(game, [&](MeshPlayer& p) {
    // If two players carry the flag, the first in walk order wins.
    if (p.bolcurrent && !found) found = &p;
  });
  return found;
}

void set_mesh_player(Game& game, MeshPlayer* player) {
  // Clearing both groups first leaves at most one player flagged.
  for_each_player(game, [&](MeshPlayer& p) { p.bolcurrent = false; });
  // A player made during a walk is still parked; it carries its flag into the group.
  if (player) player->bolcurrent = true;
}

void MeshPlayer::Update() {}

void MeshPlayer::Render(int32_t) {
  if (!has_mesh()) return;
}

void MeshPlayer::Hit(int32_t) {}

void MeshPlayer::set_playeranim(bool boolneu) {
  nanimstart = 0;
  nanimend = 0;
  // With nanimstart at 0, a restart gives position 0 and otherwise nanimpos keeps its value.
  nanimpos = boolneu ? nanimstart * 10.0f : nanimstart * 10.0f + nanimpos;
}
