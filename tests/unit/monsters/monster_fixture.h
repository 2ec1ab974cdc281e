#pragma once
// A tomb with a seeded die, a cube model for every monster type and the shots, and helpers
// that run update steps and frames the way the game does.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/g2_mesh_data.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_rig.h"
#include "game/core/game.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_monster.h"
#include "game/level/entity_factory.h"
#include "game/creatures/mesh_player.h"
#include "support/game_fixture.h"
#include "support/mesh_fixture.h"
#include "support/recording_effects.h"

namespace monsters {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kStep = 0.02f;  // one update step

inline TG2MeshData CubeData() { return meshfixture::BoxData({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); }

inline std::unique_ptr<TG2MeshInst> MakeInst(const TG2MeshData& d) {
  return std::make_unique<TG2MeshInst>(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(d)));
}

// A player that only stands there and counts its hits.
struct StillPlayer : MeshPlayer {
  StillPlayer(Game& g, TG2Group* group) : MeshPlayer(g, group) {}
  void Update() override {}
  void Render(int32_t) override {}
  void Hit(int32_t) override { ++hits; }
  int hits = 0;
};

class MonsterFixture : public GameFixture {
protected:
  void Start(uint64_t seed = 7) {
    MakeGame("monsters");
    auto fx = std::make_unique<RecordingEffects>();
    rec = fx.get();
    game->set_effects(std::move(fx));
    game->flow.nstate = StateAction;
    game->level.nlevelmaxx = 60;
    game->level.nlevelmaxy = 60;
    game->rnd.Randomize(seed);
    game->progress.nwelt = 1;
    game->progress.nscore.set_shown(0);
    cube = MakeInst(CubeData());
    for (auto& m : game->monsters.meshes) m = cube.get();
    for (auto& b : game->bulletmeshes.byTyp) b = cube.get();
  }

  // Wall cells from x0 to x1 in row y.
  void Floor(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) game->level.levelmitte.set(x, y, 200);
  }

  StillPlayer* AddPlayer(float x, float y) {
    auto* p = spawn_entity<StillPlayer>(*game, EntityGroup::Engine, "Error adding player", [&](StillPlayer& p) {
      p.set_art(ArtPlayer);
      p.x = x;
      p.y = y;
      p.status = Stehen;
      p.mesh = cube.get();
      p.nscx = p.nscy = p.nscz = 0.5f;
    });
    set_mesh_player(*game, p);
    return p;
  }

  // One update step (the die drawn as the game draws it), then one frame of 20 ms.
  void Step() {
    game->clock.nlevelstep = 0.04f;
    game->clock.nupdatedice = int32_t(std::nearbyint(double(game->Random(2048)) * 0.04));
    game->engine->Update();
    game->clock.nframetime = kStep;
    for (TG2GroupItem* item : std::vector<TG2GroupItem*>(entities_of(*game->engine, ArtMonster))) {
      auto* m = static_cast<MeshMonster*>(item);
      if (m->Dead()) continue;
      m->Render(PassSolid);
    }
  }
  void Run(float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) Step();
  }

  // A pistol bullet right on the monster (it meets it in the monster's next update).
  void Shoot(const MeshMonster& m) { add_bullet(*game, m.x, m.y, BulletPistol, links); }

  RecordingEffects* rec = nullptr;
  std::unique_ptr<TG2MeshInst> cube;
};

}  // namespace monsters
