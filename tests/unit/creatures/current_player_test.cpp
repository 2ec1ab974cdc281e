#include <gtest/gtest.h>

#include <functional>

#include "creature_fixture.h"

namespace creatures {
namespace {

struct UpdateHook : KRSprite {
  UpdateHook(Game& g, TG2Group* group) : KRSprite(g, group) {}
  void Update() override {
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;
};

class CurrentPlayer : public CreatureFixture {};

// A hero brought in from inside the walk (a level start or a transport does this) is the
// hero from that moment on, though the group parks it until the walk ends.
TEST_F(CurrentPlayer, AHeroAddedDuringTheWalkIsFoundAtOnce) {
  Start("creatures", StateAction);
  MeshPlayer* first = AddPlayer(1, 1);
  MeshPlayer* added = nullptr;
  MeshPlayer* seen = nullptr;
  int32_t parked = 0;
  spawn_entity<UpdateHook>(*game, EntityGroup::Engine, "Error creating hook", [&](UpdateHook& h) {
    h.onUpdate = [&] {
      if (added) return;
      added = AddPlayer(5, 5);
      parked = game->engine->PendingCount();
      seen = mesh_player(*game);
    };
  });
  game->engine->Update();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(parked, 1) << "the new hero should still be parked inside the walk";
  EXPECT_EQ(seen, added);
  EXPECT_FALSE(first->bolcurrent);
  EXPECT_EQ(mesh_player(*game), added);
}

}  // namespace
}  // namespace creatures
