#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/g2_group.h"
#include "game/core/game.h"
#include "game/level/kr_sprite.h"

class TG2MeshInst;

// Which of the game's two groups a factory fills.
enum class EntityGroup { Engine, Bonus };

// The group slot and its spawn lock.
std::unique_ptr<TG2Group>& entity_group(Game& game, EntityGroup which);
bool entity_spawn_locked(const Game& game, EntityGroup which);

// Checks a freshly taken model and writes what is missing, without stopping:
// "Mesh NIL in add_<kind>", "Mesh Diffuse NIL in add_<kind>", and with shader rendering on
// "Mesh Normals NIL in add_<kind>" and "Mesh Specular NIL in add_<kind>".
void check_entity_mesh(Game& game, const TG2MeshInst* mesh, std::string_view kind);

// The steps every add_ routine shares: nothing while the group's spawn lock is set; the
// group is made when missing; the entity is made in it and `setup` gives it its kind's
// values. A failure writes `errorMessage` and the half-made entity is marked dead so the
// next sweep takes it away instead of leaving it in the level half set up. Returns the
// entity, or null when nothing was made (or it failed).
template <class T, class Setup>
T* spawn_entity(Game& game, EntityGroup which, std::string_view errorMessage, Setup&& setup) {
  if (entity_spawn_locked(game, which)) return nullptr;
  T* entity = nullptr;
  try {
    auto& group = entity_group(game, which);
    if (!group) group = std::make_unique<TG2Group>();
    entity = new T(game, group.get());
    setup(*entity);
    return entity;
  } catch (...) {
    game.write_errorlog(errorMessage);
    if (entity) entity->Die();
    return nullptr;
  }
}

// Marks every player dead, in `engine` and in `bonusengine`.
void remove_player(Game& game);

// True when no other entity of `engine` lies within one cell of (x, y) on both axes.
bool check_leerengine(Game& game, const KRSprite* entity, float x, float y);
