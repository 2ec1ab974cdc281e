/*
 * Picks the group an entity is made in, logs gaps in its model, marks players dead and tests
 * whether a spot is clear. The checks only report: check_entity_mesh writes log lines and returns,
 * so its caller carries on with an incomplete model. The loops run inside guard, which is given
 * the log and the message to use.
 */
#include "game/level/entity_factory.h"

#include <cmath>
#include <string>

#include "engine/g2_mesh_inst.h"
#include "game/core/guard.h"

std::unique_ptr<TG2Group>& entity_group(Game& game, EntityGroup which) {
  return which == EntityGroup::Engine ? game.engine : game.bonusengine;
}

bool entity_spawn_locked(const Game& game, EntityGroup which) { return spawn_locked(game, which == EntityGroup::Bonus); }

void check_entity_mesh(Game& game, const TG2MeshInst* mesh, std::string_view kind) {
  // A closing game skipped the rest of its loading (and said so once): the models it
  // never loaded are no news.
  if (game.flow.bolloadstopped) return;
  const std::string suffix = " NIL in add_" + std::string(kind);
  if (!mesh) {
    game.write_errorlog("Mesh" + suffix);
    return;
  }
  // A model without any material has no diffuse texture either.
  const TG2MeshInst::Material* first = mesh->Materials.empty() ? nullptr : &mesh->Materials.front();
  // With shaders on, a model that has no material writes three lines: diffuse, normals and
  // specular.
  if (!first || !first->MapDiffuse) game.write_errorlog("Mesh Diffuse" + suffix);
  if (!game.settings.Shader) return;
  if (!first || !first->MapNormals) game.write_errorlog("Mesh Normals" + suffix);
  if (!first || !first->MapSpecular) game.write_errorlog("Mesh Specular" + suffix);
}

void remove_player(Game& game) {
  guard(game.errorlog, "Error removing player", [&] {
    for (TG2Group* group : {game.engine.get(), game.bonusengine.get()}) {
      if (!group) continue;
      for (TG2GroupItem* e : entities_of(*group, ArtPlayer)) e->Die();
    }
  });
}

bool check_leerengine(Game& game, const KRSprite* entity, float x, float y) {
  bool free = true;
  const bool ok = guard(game.errorlog, "Error in check_leerengine", [&] {
    if (!game.engine) return;
    for (int32_t i = 0; i < game.engine->Count(); ++i) {
      const auto* other = dynamic_cast<const KRSprite*>(game.engine->Items(i));
      if (!other || other == entity) continue;
      // The comparison is strict, so an entity at x = 6 leaves x = 5 free, while one at 5.5 on the
      // same row blocks it.
      if (std::fabs(x - other->x) < 1.0f && std::fabs(y - other->y) < 1.0f) {
        free = false;
        return;
      }
    }
  });
  // A failed walk counts as occupied.
  return ok && free;
}
