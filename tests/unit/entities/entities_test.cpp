/*
 * Checks how entities are created, marked dead and swept, and how the game's reference to its
 * current player follows them. Spawning goes through a factory that makes the group on demand,
 * runs a setup callback on the new entity and gives null when a lock, loading or a throwing
 * callback stops it. Dying only marks an entity; the group's next Update takes it out, so the
 * tests look at the state both before and after that call. The rest covers the messages for absent
 * models or textures and the test for a free cell.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/g2_mesh_inst.h"
#include "game/core/game.h"
#include "game/level/entity_factory.h"
#include "game/creatures/mesh_player.h"
#include "support/game_fixture.h"

namespace {

class Entities : public GameFixture {
protected:
  // The new game has no entity groups yet; several tests depend on engine being null until the
  // first spawn succeeds.
  void SetUp() override { MakeGame("entities"); }
  std::string errorlog() const { return ErrorLogText(); }
};

// A kind of the tests' own: a plain entity at a place.
class Thing : public KRSprite {
public:
  using KRSprite::KRSprite;
};

// The fields are set inside the callback, so when the spawn is refused nothing is touched and the
// caller just gets null.
Thing* add_thing(Game& game, EntityGroup which, float x, float y, EntityArt nart = ArtMonster) {
  return spawn_entity<Thing>(game, which, "Error creating thing", [&](Thing& t) {
    t.set_art(nart);
    t.x = x;
    t.y = y;
  });
}

TEST_F(Entities, LockedSpawnCreatesNothing) {
  game->flow.bolenginelock = true;
  EXPECT_EQ(add_player(*game, nullptr), nullptr);
  EXPECT_EQ(add_thing(*game, EntityGroup::Engine, 1, 1), nullptr);
  EXPECT_EQ(game->engine, nullptr) << "a locked factory must not even make the group";
  EXPECT_EQ(mesh_player(*game), nullptr);
  // The other group's lock is its own.
  EXPECT_NE(add_thing(*game, EntityGroup::Bonus, 1, 1), nullptr);
  game->flow.bolbonuslock = true;
  EXPECT_EQ(add_thing(*game, EntityGroup::Bonus, 2, 2), nullptr);
  // Only the thing made before the lock was set counts; the refused one left no trace in the
  // group.
  EXPECT_EQ(game->bonusengine->Count(), 1);
}

TEST_F(Entities, NothingIsCreatedWhileAssetsLoad) {
  {
    LoadingScope loading(*game);
    {
      LoadingScope nested(*game);
    }
    EXPECT_EQ(add_thing(*game, EntityGroup::Engine, 1, 1), nullptr) << "the inner scope must not end loading";
    EXPECT_EQ(add_thing(*game, EntityGroup::Bonus, 1, 1), nullptr);
    EXPECT_EQ(add_player(*game, nullptr), nullptr);
  }
  // The outer scope has ended here, so the flag is down and the same call that gave null above now
  // succeeds.
  EXPECT_FALSE(game->flow.bolLoading);
  EXPECT_NE(add_thing(*game, EntityGroup::Engine, 1, 1), nullptr);
}

TEST_F(Entities, FactoryWithoutGroupMakesOne) {
  ASSERT_EQ(game->engine, nullptr);
  MeshPlayer* p = add_player(*game, nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(game->engine, nullptr);
  EXPECT_EQ(game->engine->Count(), 1);
  EXPECT_EQ(game->engine->Items(0), p);
  EXPECT_EQ(mesh_player(*game), p);
  // The values the player enters with.
  EXPECT_EQ(p->nart, ArtPlayer);
  EXPECT_EQ(p->sanim, "NoName");
  EXPECT_EQ(p->status, reinkommen);
  EXPECT_EQ(p->richt, unten);
  // Angle and target angle are both -pi/2, so the player starts with no turn left to make.
  EXPECT_FLOAT_EQ(p->nrotatey, -1.5707964f);
  EXPECT_FLOAT_EQ(p->nrotateto, -1.5707964f);
  EXPECT_FLOAT_EQ(p->z, 1.3f);
  EXPECT_FLOAT_EQ(p->nscx, 0.11f);
  EXPECT_FLOAT_EQ(p->nscz, 0.11f);
}

TEST_F(Entities, MissingMeshStillGivesAnEntityThatDrawsNothing) {
  MeshPlayer* p = add_player(*game, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mesh, nullptr);
  // A null model is reported in the log but does not stop the creation, so callers get a usable
  // entity whose mesh stays null through Render and Update.
  EXPECT_NE(errorlog().find("Mesh NIL in add_player"), std::string::npos) << errorlog();
  game->engine->Render(0);  // must not reach for the missing model
  game->engine->Update();
  EXPECT_EQ(game->engine->Count(), 1);
}

// One row of the table: the shader setting, which maps are present, and the pieces of text that
// must or must not turn up in the log.
struct MeshCheckCase {
  bool shader;
  bool diffuse, normals, specular;
  std::vector<std::string> logged;
  std::vector<std::string> notLogged;
};

class MeshChecks : public Entities, public ::testing::WithParamInterface<MeshCheckCase> {};

TEST_P(MeshChecks, NameWhatIsMissing) {
  const MeshCheckCase& c = GetParam();
  game->settings.Shader = c.shader;
  TG2MeshData data;
  // One material with one channel is enough for the instance to have the Materials[0] that the
  // test fills in below.
  data.Materials.resize(1);
  data.Materials[0].Channels.resize(1);
  TG2MeshInst inst(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(data)));
  // Stand-ins for loaded textures: the check only asks whether one is there.
  int stand_in = 0;
  // This points at a plain int, so it may be compared with null but never read through. If
  // check_entity_mesh starts to look inside a texture, this test needs real ones.
  auto* tex = reinterpret_cast<TG2Texture2DBase*>(&stand_in);
  inst.Materials[0].MapDiffuse = c.diffuse ? tex : nullptr;
  inst.Materials[0].MapNormals = c.normals ? tex : nullptr;
  inst.Materials[0].MapSpecular = c.specular ? tex : nullptr;
  check_entity_mesh(*game, &inst, "monster");
  const std::string log = errorlog();
  for (const auto& m : c.logged) EXPECT_NE(log.find(m), std::string::npos) << m;
  for (const auto& m : c.notLogged) EXPECT_EQ(log.find(m), std::string::npos) << m;
}

// The pieces are matched as substrings. "NIL in add_monster" is the common tail of the messages,
// so its absence rules them all out at once, while "Mesh NIL" does not match "Mesh Diffuse NIL"
// and so stands only for a missing model.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshChecks,
    ::testing::Values(
        MeshCheckCase{true, true, true, true, {}, {"NIL in add_monster"}},
        MeshCheckCase{true, false, true, false,
                      {"Mesh Diffuse NIL in add_monster", "Mesh Specular NIL in add_monster"},
                      {"Mesh Normals NIL", "Mesh NIL"}},
        // Without shader rendering the normal and mask maps are not needed.
        MeshCheckCase{false, true, false, false, {}, {"NIL in add_monster"}},
        MeshCheckCase{false, false, false, false, {"Mesh Diffuse NIL in add_monster"}, {"Normals", "Specular"}}));

// The entity is already in its group when the callback throws. The factory logs the fixed message,
// returns null and leaves the entity marked dead, so Count is 1 until Update sweeps it and 0
// afterwards.
TEST_F(Entities, FailingSetupLogsAndTheHalfMadeEntityIsSwept) {
  auto* made = spawn_entity<Thing>(*game, EntityGroup::Engine, "Error creating thing",
                                   [](Thing&) { throw std::runtime_error("half way"); });
  EXPECT_EQ(made, nullptr);
  EXPECT_NE(errorlog().find("Error creating thing"), std::string::npos);
  ASSERT_EQ(game->engine->Count(), 1);
  EXPECT_TRUE(game->engine->Items(0)->Dead());
  game->engine->Update();
  EXPECT_EQ(game->engine->Count(), 0);
}

// Every way a player goes clears the game's reference to it.
TEST_F(Entities, PlayerReferenceClearedWhenThePlayerGoes) {
  struct Way {
    const char* how;
    // The lambdas capture nothing and so convert to plain function pointers; each one gets the
    // game as its argument.
    void (*go)(Game&);
  };
  const Way ways[] = {
      {"dies and is swept", [](Game& g) {
         mesh_player(g)->Die();
         g.engine->Update();
       }},
      {"removed and swept", [](Game& g) {
         remove_player(g);
         g.engine->Update();
       }},
      {"group emptied", [](Game& g) { g.engine->FreeItems(); }},
      {"group replaced", [](Game& g) {
         g.engine->FreeItems();
         g.engine = std::make_unique<TG2Group>();
       }},
  };
  for (const Way& w : ways) {
    MeshPlayer* p = add_player(*game, nullptr);
    ASSERT_NE(p, nullptr) << w.how;
    // A bystander in the same group. The first two ways sweep only the player and leave this one
    // behind.
    add_thing(*game, EntityGroup::Engine, 3, 3);
    w.go(*game);
    EXPECT_EQ(mesh_player(*game), nullptr) << w.how;
    // Clears the bystander where it is still there, so that each way starts from an empty group.
    game->engine->FreeItems();
  }
}

TEST_F(Entities, ANewPlayerReplacesTheOldAndTheOldOneGoingLeavesTheNewOne) {
  MeshPlayer* first = add_player(*game, nullptr);
  MeshPlayer* second = add_player(*game, nullptr);
  EXPECT_EQ(mesh_player(*game), second);
  first->Die();
  game->engine->Update();
  // The sweep of the first player may clear the reference only if it still points at that player;
  // clearing it without the comparison would lose the second one here.
  EXPECT_EQ(mesh_player(*game), second);
}

TEST_F(Entities, RemovePlayerInABonusLevelRemovesFromBothGroups) {
  add_player(*game, nullptr);
  auto* bonusPlayer = spawn_entity<MeshPlayer>(*game, EntityGroup::Bonus, "Error creating bonusplayer",
                                               [&](MeshPlayer& p) {
                                                 // Makes this one the current player in place of the
                                                 // one in the engine group, so remove_player has to
                                                 // find that other one without the reference.
                                                 set_mesh_player(*game, &p);
                                                 p.set_art(ArtPlayer);
                                               });
  ASSERT_NE(bonusPlayer, nullptr);
  Thing* monster = add_thing(*game, EntityGroup::Bonus, 1, 1, ArtMonster);
  Thing* item = add_thing(*game, EntityGroup::Engine, 1, 1, ArtItem);
  remove_player(*game);
  // Marked, not yet swept: still the current player, as the game saw it before.
  EXPECT_EQ(mesh_player(*game), bonusPlayer);
  // The item was added later yet sits at index 0, so an index in Items does not follow the order
  // of adding.
  EXPECT_TRUE(game->engine->Items(1)->Dead());  // the tomb player (the item came after it)
  EXPECT_TRUE(bonusPlayer->Dead());
  EXPECT_FALSE(monster->Dead());
  EXPECT_FALSE(item->Dead());
  // Each group sweeps only its own dead, so both need an Update; one survivor stays in each, the
  // item and the monster.
  game->engine->Update();
  game->bonusengine->Update();
  EXPECT_EQ(game->engine->Count(), 1);
  EXPECT_EQ(game->bonusengine->Count(), 1);
  EXPECT_EQ(mesh_player(*game), nullptr);
}

// Both groups are still null here. The call has to cope with that by itself and not by failing
// into a logged error.
TEST_F(Entities, RemovePlayerWithoutGroupsDoesNothing) {
  remove_player(*game);
  EXPECT_EQ(errorlog().find("Error removing player"), std::string::npos);
}

struct LeerCase {
  float otherX, otherY;
  bool free;
};

class CheckLeerengine : public Entities, public ::testing::WithParamInterface<LeerCase> {};

// The stone is passed as the entity to skip, so only the other one can make the place at (5, 7)
// count as taken.
TEST_P(CheckLeerengine, OneCellOnBothAxes) {
  const LeerCase& c = GetParam();
  Thing* stone = add_thing(*game, EntityGroup::Engine, 5, 7, ArtFallStein);
  add_thing(*game, EntityGroup::Engine, c.otherX, c.otherY, ArtMonster);
  EXPECT_EQ(check_leerengine(*game, stone, 5, 7), c.free);
}

// A place is taken when the distance is below 1 on both axes. (5.9, 6.2) is 0.9 and 0.8 away, so
// it blocks; (6.0, 7) is exactly 1 away in x, which is enough to be free although y is the same.
INSTANTIATE_TEST_SUITE_P(Table, CheckLeerengine,
                         ::testing::Values(LeerCase{5.9f, 6.2f, false}, LeerCase{6.0f, 7, true},
                                           LeerCase{4.1f, 7.9f, false}, LeerCase{5, 8, true},
                                           LeerCase{5, 6.0f, true}));

TEST_F(Entities, CheckLeerengineSkipsTheEntityItselfAndAnEmptyLevelIsFree) {
  // No entity has been made yet, so there is not even a group to search.
  EXPECT_TRUE(check_leerengine(*game, nullptr, 5, 7));
  Thing* stone = add_thing(*game, EntityGroup::Engine, 5, 7, ArtFallStein);
  EXPECT_TRUE(check_leerengine(*game, stone, 5, 7));
  // With null nothing is skipped, and the stone itself now takes up the place.
  EXPECT_FALSE(check_leerengine(*game, nullptr, 5, 7));
}

}  // namespace
