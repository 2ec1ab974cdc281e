/*
 * Gives a cutscene mesh its model, moves it along its timeline and draws it with its light, flames
 * and smoke. create either borrows one of the player's meshes or makes an instance that m_Owned
 * keeps alive; `mesh` points at whichever it is. Each render then sets the lights, advances the
 * pose, builds the matrix from it and draws, and Destroy leaves `mesh` null so that later renders
 * do nothing.
 */
#include "game/cutscene/xview_mesh.h"

#include <strings.h>

#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/cutscene/xscene_lights.h"

namespace {

bool contains_nocase(const std::string& text, const char* part) {
  const size_t n = std::char_traits<char>::length(part);
  for (size_t i = 0; i + n <= text.size(); ++i)
    if (strncasecmp(text.c_str() + i, part, n) == 0) return true;
  return false;
}

std::string file_part(const std::string& path) {
  const size_t sep = path.find_last_of("\\/");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

bool is_fire_bowl(const std::string& name) {
  return strcasecmp(name.c_str(), "feuerschale001.x") == 0 || strcasecmp(name.c_str(), "feuerschale002.x") == 0;
}

}  // namespace

bool TXViewMesh::create(Game& game, const std::string& filename) {
  name = file_part(filename);
  // The player's meshes are borrowed, not owned, so they must outlive this object. The match
  // covers the whole path, folders included.
  if (contains_nocase(filename, "viruzav")) {
    mesh = game.player.meshes.body;
  } else if (contains_nocase(filename, "pistole")) {
    mesh = game.player.meshes.pistol;
  } else {
    // Only the part below "Data\" is the mesh's name in the managers.
    std::string rel = filename;
    if (rel.size() > 5 && strncasecmp(rel.c_str(), "Data\\", 5) == 0) rel = rel.substr(5);
    if (TG2Mesh* m = load_meshtemp(game, rel)) {
      m_Owned = std::make_shared<TG2MeshInst>(m);
      mesh = m_Owned.get();
      // Fills all three maps of every material, so those that load_mesh_line does not replace
      // still have a texture.
      if (TG2Texture2DBase* empty = load_texturetemp(game, "empty.png"))
        for (auto& mat : m_Owned->Materials) mat.MapDiffuse = mat.MapSpecular = mat.MapNormals = empty;
    }
  }
  if (!mesh || !mesh->Mesh()) {
    mesh = nullptr;
    game.write_errorlog("Mesh not found: " + filename);
    return false;
  }
  if (mesh->Mesh()->AnimCount() > 0) {
    sanimname = mesh->Mesh()->Rig()->Anims.front().Name;
    pose.nanimpos = 0;
  }
  TimeList = default_timelist();
  pose.Pos = pose.Rot = TG2Vec3{0, 0, 0};
  scale = {1, 1, 1};
  return true;
}

void TXViewMesh::set_posrot(Game& game, bool bolAnim) {
  ::set_posrot(pose, TimeList, game.clock.nroundtime, game.clock.nframetime, bolAnim);
  // Holds the index of the current key, not a time.
  ntime = pose.nold;
}

// Scales first, then turns about x, y and z, and moves last, so neither scale nor rotation affects
// the position.
TG2Mat TXViewMesh::GetMatrix(const Game& game) const {
  TG2Mat m = G2MatScaling(scale);
  if (pose.Rot.x != 0) m = m * G2MatRotationX(pose.Rot.x);
  if (pose.Rot.y != 0) m = m * G2MatRotationY(pose.Rot.y);
  if (pose.Rot.z != 0) m = m * G2MatRotationZ(pose.Rot.z);
  TG2Vec3 at = pose.Pos;
  const float e = TimeList[size_t(pose.nold)].expl;
  if (e > 0) {
    // Meshes are spread over four jitter records by index, so neighbours in the list shake
    // differently. An expl of 4 applies half the jitter.
    const LightSource& j = game.scenelights.lightsources[size_t(nIndex % 4)];
    at = at + TG2Vec3{j.jitterx, j.jittery, j.jitterz} * (e / 8);
  }
  return m * G2MatTranslation(at);
}

// Takes the first three values of Points as a position in the model, so the fire follows the
// mesh's scale, rotation and shaking.
TG2Vec3 fire_point(const Game& game, const TXViewMesh& m) {
  return G2Vec3TransformCoord(TG2Vec3{m.Points[0], m.Points[1], m.Points[2]}, m.GetMatrix(game));
}

void TXViewMesh::render(Game& game) {
  if (game.flow.bolsceneover || !mesh) return;
  // Called before set_posrot, so this mesh's own fire is placed by the pose of the previous frame.
  set_xlights(game, pose.Pos.z, pose.Pos.x);
  set_posrot(game, true);
  TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr;
  const TG2Mat world = GetMatrix(game);
  if (gfx && game.res.meshrenderer) {
    gfx->Transforms.SetW(0, world);
    gfx->Transforms.ApplyW(0);
    if (!sanimname.empty()) mesh->FrameSet(sanimname, pose.nanimpos);
    mesh->ComputeTransforms();
    game.res.meshrenderer->Draw(*mesh, mesh->Mesh()->Gpu());
  }
  // Fires of 10 and above give light but no particles.
  if (pose.fire > 0 && pose.fire < 10) {
    const TG2Vec3 p = fire_point(game, *this);
    const float f = pose.fire / 2.5f;
    const bool bowl = is_fire_bowl(name);
    // The cosine of a random whole number spreads the offset between -f and f; a fire of 5 gives f
    // = 2.
    auto off = [&] { return std::cos(float(game.Random(360))) * f; };
    const float ox = off(), oy = off() / (bowl ? 6.0f : 1.0f), oz = off();
    const int flames = bowl ? 48 : 80, smokes = bowl ? 70 : 140;
    // A stronger fire narrows the draw and so spawns more often. With fire 5 and n 80 it is
    // Random(32), and results up to 12 count, as 12 * 0.04 rounds to 0. The max keeps the argument
    // at 1 or more, for instance at fire 9, where 80 - 86 is negative.
    auto due = [&](int n) { return std::lround(float(game.Random(std::max(1, n - int(std::lround(f * 24))))) * 0.04f) == 0; };
    if (due(flames)) {
      ParticleSpawn s;
      s.kind = ParticleKind::RisePuff;
      s.sprite = ParticleSprite::Fire;
      s.small = true;
      s.mode = 0.01f;
      s.x = p.x + ox, s.y = p.y + oy, s.z = p.z + oz;
      game.fx().spawn_particle(s);
    }
    if (due(smokes)) {
      ParticleSpawn s;
      s.kind = ParticleKind::RisePuff;
      s.sprite = ParticleSprite::Smoke;
      s.small = true;
      s.mode = 0.01f;
      s.x = p.x + ox, s.y = p.y + oy, s.z = p.z + oz;
      game.fx().spawn_particle(s);
    }
  }
}

// Releases an owned instance; a borrowed player mesh is only forgotten.
void TXViewMesh::Destroy() {
  m_Owned.reset();
  mesh = nullptr;
}

void TXViewMeshDid2::Destroy() {
  MaskFile.clear();
  NormalsFile.clear();
  TXViewMesh::Destroy();
}
