// Statues of the bonus level.
#include "game/creatures/mesh_statue.h"

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/guard.h"
#include "game/level/entity_factory.h"

namespace {
constexpr float kStatueScale = 0.24f;
}

MeshStatue::MeshStatue(Game& g, TG2Group* group) : KRSprite(g, group) { set_art(ArtStatue); }

MeshStatue* add_statue(Game& game, float nx, float ny, float nz, float nrot) {
  return spawn_entity<MeshStatue>(game, EntityGroup::Bonus, "Error creating statue", [&](MeshStatue& s) {
    // The model is borrowed from the fixtures and shared by the statues, so a statue must not
    // change or free it.
    s.mesh = game.fixtures.meshes.statue;
    check_entity_mesh(game, s.mesh, "statue");
    s.sanim = "NoName";
    s.nscx = s.nscy = s.nscz = kStatueScale;
    s.x = nx, s.y = ny, s.z = nz;
    s.nrotatey = nrot;
    s.richt = keine;
  });
}

void MeshStatue::Render(int32_t pass) {
  if (pass != PassSolid) return;
  guard(game.errorlog, "Error render statue", [&] {
    TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
    // A missing model or renderer just leaves the statue undrawn.
    if (!gfx || !game.res.meshrenderer || !mesh || !mesh->Mesh()) return;
    // The statue stands in the middle of its cell.
    gfx->Transforms.SetW(0, G2MatScaling(nscx, nscy, nscz) * G2MatRotationY(nrotatey) *
                                G2MatTranslation(x + 0.5f, y, z + 0.5f));
    gfx->Transforms.ApplyW(0);
    mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
  });
}
