/*
 * Draws the level-up shrine at a point: the arch when its mesh is there, then one sphere mesh
 * twice, at two sizes and turning opposite ways. Culling is off only for the spheres and then goes
 * back to its former mode.
 */
#include "game/render/levelup_shrine.h"

#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render_cache.h"

void render_levelup(Game& game, float x, float y, float z) {
  if (!game.res.meshrenderer) return;
  guard(game.errorlog, "Exception in render_levelup", [&] {
    LevelRenderCache& cache = level_cache(game);
    const float t = float(game.clock.nroundtime);
    auto at = [&](float s, float turn) {
      return G2MatScaling(s, s, s) * G2MatRotationY(turn) * G2MatTranslation(x, y, z);
    };
    if (cache.assets.slots[SlotLevelUpArch].inst)
      draw_piece(game, cache, {SlotLevelUpArch, at(0.125f, 0), nullptr, -1});
    if (!cache.assets.slots[SlotLevelUp].ready()) {
      game.write_errorlog("Error in render_levelup");
      return;
    }
    // The sphere is seen from inside as well as from outside.
    TG2RenderStates& rs = game.res.meshrenderer->Graphics().RenderStates;
    const uint32_t cull = rs.CullMode();
    rs.SetCullMode(cullNone);
    // The second sphere sits inside the first, 0.09 against 0.1, and turns back at a third of the
    // speed: at round time 3 the angles are 3 and -1.
    draw_piece(game, cache, {SlotLevelUp, at(0.1f, t), nullptr, -1});
    draw_piece(game, cache, {SlotLevelUp, at(0.09f, -t / 3), nullptr, -1});
    rs.SetCullMode(TG2Cull(cull));
  });
}
