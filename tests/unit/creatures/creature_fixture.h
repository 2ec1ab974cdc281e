#pragma once
// A game with a level, a few entities of the tests' own kinds and a cube model for their
// boxes, for the contact and shot tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_rig.h"
#include "game/core/game.h"
#include "game/level/entity_factory.h"
#include "game/creatures/mesh_player.h"
#include "support/game_fixture.h"
#include "support/mesh_fixture.h"
#include "support/recording_effects.h"

namespace creatures {

using meshfixture::BoxData;

inline std::unique_ptr<TG2MeshInst> MakeInst(const TG2MeshData& d) {
  return std::make_unique<TG2MeshInst>(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(d)));
}

// An entity of any kind that writes the hits it takes as "name:kind" into a shared log.
// `onHit` lets a row act like the real kind (an item opening the map, a dying monster).
struct Probe : KRSprite {
  Probe(Game& g, TG2Group* group) : KRSprite(g, group) {}
  void Hit(int32_t kind) override {
    if (log) log->push_back(name + ":" + std::to_string(kind));
    if (onHit) onHit(*this, kind);
  }
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void(Probe&, int32_t)> onHit;
};

struct ProbePlayer : MeshPlayer {
  ProbePlayer(Game& g, TG2Group* group) : MeshPlayer(g, group) {}
  void Hit(int32_t kind) override { log->push_back("player:" + std::to_string(kind)); }
  std::vector<std::string>* log = nullptr;
};

class CreatureFixture : public GameFixture {
protected:
  void Start(const std::string& area, uint8_t state) {
    MakeGame(area);
    auto fx = std::make_unique<RecordingEffects>();
    rec = fx.get();
    game->set_effects(std::move(fx));
    game->flow.nstate = state;
    game->level.nlevelmaxx = 40;
    game->level.nlevelmaxy = 40;
    cube = MakeInst(BoxData({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
  }

  Probe* AddProbe(EntityArt art, const std::string& name, float x, float y, float z = 0, int32_t typ = 0,
                  EntityGroup which = EntityGroup::Engine) {
    return spawn_entity<Probe>(*game, which, "Error creating probe", [&](Probe& p) {
      p.set_art(art);
      p.name = name;
      p.log = &hits;
      p.x = x;
      p.y = y;
      p.z = z;
      p.ntyp = typ;
      p.mesh = cube.get();
    });
  }

  ProbePlayer* AddPlayer(float x, float y, float z = 0, EntityGroup which = EntityGroup::Engine) {
    auto* p = spawn_entity<ProbePlayer>(*game, which, "Error adding player", [&](ProbePlayer& p) {
      p.set_art(ArtPlayer);
      p.log = &hits;
      p.x = x;
      p.y = y;
      p.z = z;
      p.status = Stehen;
      p.mesh = cube.get();
    });
    set_mesh_player(*game, p);
    return p;
  }

  RecordingEffects* rec = nullptr;
  std::unique_ptr<TG2MeshInst> cube;
  std::vector<std::string> hits;
};

}  // namespace creatures
