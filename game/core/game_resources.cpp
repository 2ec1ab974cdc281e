/*
 * Fills and empties the four manager slots through the core; a null slot means nothing is held, so
 * either call can be repeated.
 */
#include "game/core/game_resources.h"

#include "engine/g2_core.h"
#include "engine/g2_mesh_mgr.h"
#include "engine/g2_texture_mgr.h"

namespace {

// `worst` carries the result so far: success passes it on, so an earlier failure survives later
// successes.
template <class M>
TG2Result Request(TG2Core& core, M*& mod, const platform::FileSystem& files, TG2Result worst) {
  if (mod) return worst;  // already there: a second start-up keeps it
  TG2Result r = core.RequestMod(mod);
  if (G2ResFail(r)) {
    // A slot left set after a failure would pass for a held manager next time.
    if (mod) core.ReleaseMod(mod);
    mod = nullptr;
    return r;
  }
  mod->SetFileSystem(&files);
  return worst;
}

}  // namespace

TG2Result request_resource_managers(GameResources& res, TG2Core& core, const platform::FileSystem& files) {
  TG2Result r = grOk;
  r = Request(core, res.meshes, files, r);
  r = Request(core, res.meshestemp, files, r);
  r = Request(core, res.textures, files, r);
  r = Request(core, res.texturestemp, files, r);
  return r;
}

void release_resource_managers(GameResources& res, TG2Core& core) {
  if (res.texturestemp) core.ReleaseMod(res.texturestemp);
  if (res.textures) core.ReleaseMod(res.textures);
  if (res.meshestemp) core.ReleaseMod(res.meshestemp);
  if (res.meshes) core.ReleaseMod(res.meshes);
  res.texturestemp = res.textures = nullptr;
  // Its entries point at the textures and managers just released.
  res.imagesbycontent.clear();
  res.meshestemp = res.meshes = nullptr;
}
