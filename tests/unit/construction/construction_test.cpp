#include "game/level/construction.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/level/level_loading.h"
#include "game/creatures/mesh_player.h"
#include "support/game_fixture.h"

namespace {

// A small level saved with the level writer and built with recording factories, so each
// entity made and each cell rewritten can be checked.
class Construction : public GameFixture {
protected:
  void SetUp() override {
    MakeGame("construction", {"Level"});
    for (int32_t art : {ArtMonster, ArtItem, ArtFalle, ArtFallStein, ArtTor})
      game->spawns.Register(art, [this](Game&, const SpawnRequest& r) { made.push_back(r); });
    register_player_factories(*game);
    game->progress.nwelt = 1;
    game->progress.nlevel = 1;
    game->flow.nnextstate = StateAction;
    game->flow.nprevstate = StateMainMenu;
  }

  // The fixture: a floor at y = 4, the start at (2, 5), things along the floor.
  void WriteLevel(const std::map<std::pair<int, int>, uint8_t>& middle,
                  const std::map<std::pair<int, int>, uint8_t>& front = {},
                  const std::map<std::pair<int, int>, uint8_t>& back = {}) {
    LevelState& lv = game->level;
    lv = LevelState{};
    for (int x = 0; x <= 20; ++x) {
      lv.levelmitte.set(x, 4, 200);
      lv.levelvorne.set(x, 4, 200);
    }
    lv.levelmitte.set(2, 5, 255);
    for (auto& [c, v] : middle) lv.levelmitte.set(c.first, c.second, v);
    for (auto& [c, v] : front) lv.levelvorne.set(c.first, c.second, v);
    for (auto& [c, v] : back) lv.levelhinten.set(c.first, c.second, v);
    ASSERT_TRUE(save_level(*game, "Level\\tomb01-1").loaded);
    lv = LevelState{};  // construction must load what was written
  }

  const SpawnRequest* MadeAt(int x, int y) const {
    for (const SpawnRequest& r : made)
      if (r.x == x && r.y == y) return &r;
    return nullptr;
  }

  std::vector<SpawnRequest> made;
};

TEST_F(Construction, CellsBecomeEntitiesAndAreRewritten) {
  WriteLevel({{{4, 6}, 1}, {{4, 7}, 51}, {{4, 8}, 1}, {{6, 5}, 185}, {{7, 5}, 182}, {{8, 5}, 192}, {{9, 5}, 155}, {{10, 5}, 190}},
             {{{12, 5}, 221}, {{14, 5}, 225}, {{16, 5}, 220}});
  init_level(*game);
  const LevelState& lv = game->level;
  ASSERT_FALSE(lv.bolLoadFailed);

  struct {
    int x, y;
    int art, type;
    uint8_t front, middle, back;
  } cases[] = {
      {4, 7, ArtMonster, 1, 0, 2, 0},         // on a rope: the rope's middle piece stays
      {6, 5, ArtFalle, 5, 0, 0, 254},         // hanging saw: free middle, blocked back
      {7, 5, ArtFalle, 2, 0, 254, 0},         // cobra blocks its cell
      {8, 5, ArtFallStein, 0, 0, 0, 0},       // breakable wall: a stone, the cell cleared
      {9, 5, ArtItem, 5, 0, 155, 0},          // items keep their code for the minimap
      {10, 5, ArtFalle, 10, 0, 0, 0},
      {2, 5, ArtTor, 0, 211, 255, 0},         // the start gets the entrance door
      {12, 5, ArtTor, 0, 221, 0, 0},
      {14, 5, ArtTor, 0, 225, 254, 0},        // a locked gate blocks the middle
      {16, 5, ArtTor, 0, 220, 0, 0},
  };
  for (auto& c : cases) {
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
    const SpawnRequest* r = MadeAt(c.x, c.y);
    ASSERT_NE(r, nullptr) << at;
    EXPECT_EQ(r->art, c.art) << at;
    if (c.art != ArtTor) {
      EXPECT_EQ(r->type, c.type) << at;
    }
    EXPECT_EQ(lv.levelvorne.at(c.x, c.y), c.front) << at;
    EXPECT_EQ(lv.levelmitte.at(c.x, c.y), c.middle) << at;
    EXPECT_EQ(lv.levelhinten.at(c.x, c.y), c.back) << at;
  }
  EXPECT_EQ(made.size(), std::size(cases));

  // Only the entrance the player comes in through starts open.
  for (const SpawnRequest& r : made)
    if (r.art == ArtTor) {
      EXPECT_EQ(r.open, r.x == 2 && r.y == 5) << r.x;
    }

  // Walls get their looks: front 203..205, middle 200..202; the rope is recoded into its
  // top and bottom pieces around the monster.
  for (int x = 0; x <= 20; ++x) {
    EXPECT_GE(lv.levelvorne.at(x, 4), 203);
    EXPECT_LE(lv.levelvorne.at(x, 4), 205);
    EXPECT_GE(lv.levelmitte.at(x, 4), 200);
    EXPECT_LE(lv.levelmitte.at(x, 4), 202);
  }
  EXPECT_EQ(lv.levelmitte.at(4, 8), 1);
  EXPECT_EQ(lv.levelmitte.at(4, 6), 3);
}

TEST_F(Construction, ThePlayerStandsOnTheStartCell) {
  WriteLevel({{{9, 5}, 155}});
  init_level(*game);
  MeshPlayer* p = mesh_player(*game);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(game->level.nstartx, 2);
  EXPECT_EQ(game->level.nstarty, 5);
  EXPECT_FLOAT_EQ(p->x, 2);
  EXPECT_FLOAT_EQ(p->nDestX, 2);
  EXPECT_FLOAT_EQ(p->xlast, 2);
  EXPECT_FLOAT_EQ(p->y, 5);
  EXPECT_FLOAT_EQ(p->nDesty, 5);
  EXPECT_FLOAT_EQ(p->ylast, 5);
  EXPECT_EQ(p->yreihe, 5);
  EXPECT_FLOAT_EQ(game->action.ncamdist, 6.0f);
  EXPECT_TRUE(game->action.bollevelstart);
}

TEST_F(Construction, NoPlayerForTheMenusDemoLevelAndItsEntranceStaysShut) {
  WriteLevel({});
  game->flow.nnextstate = StateMainMenu;
  init_level(*game);
  EXPECT_EQ(mesh_player(*game), nullptr);
  ASSERT_NE(MadeAt(2, 5), nullptr);
  EXPECT_FALSE(MadeAt(2, 5)->open);
}

// Codes past the monster types and items without a model are never handed to a factory:
// they are cleared and logged. Entity codes outside the play layer are cleared silently.
TEST_F(Construction, UnknownEntityCodesAreClearedAndLogged) {
  WriteLevel({{{4, 5}, 61}, {{5, 5}, 98}, {{6, 5}, 167}, {{7, 5}, 179}}, {{{8, 5}, 50}}, {{{9, 5}, 155}});
  init_level(*game);
  EXPECT_TRUE(made.size() == 1 && made[0].art == ArtTor) << made.size();  // the entrance only
  for (int x : {4, 5, 6, 7}) EXPECT_EQ(game->level.levelmitte.at(x, 5), 0) << x;
  EXPECT_EQ(game->level.levelvorne.at(8, 5), 0);
  EXPECT_EQ(game->level.levelhinten.at(9, 5), 0);
  EXPECT_TRUE(ErrorLogged("Unknown object code 61 at 4,5 cleared"));
  EXPECT_TRUE(ErrorLogged("Unknown object code 179 at 7,5 cleared"));
}

TEST_F(Construction, AMissingLevelMakesNothing) {
  game->progress.nlevel = 2;  // "Level\tomb01-2" does not exist
  init_level(*game);
  EXPECT_TRUE(game->level.bolLoadFailed);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(mesh_player(*game), nullptr);
  EXPECT_EQ(game->flow.nstate, StateLevelDamaged);
}

TEST_F(Construction, AKindWithoutFactoryIsSkippedWithOneLine) {
  game->spawns.byArt[ArtMonster] = nullptr;
  WriteLevel({{{4, 5}, 50}, {{6, 5}, 52}});
  init_level(*game);
  EXPECT_EQ(game->level.levelmitte.at(4, 5), 0);
  EXPECT_EQ(game->level.levelmitte.at(6, 5), 0);
  const std::string log = ErrorLogText();
  EXPECT_EQ(log.find("No factory for monster"), log.rfind("No factory for monster"));
  EXPECT_NE(log.find("No factory for monster"), std::string::npos);
}

TEST_F(Construction, ReinitClearsWhatAUserLevelWasBuiltFrom) {
  GridLayer& m = game->level.levelmitte;
  const uint8_t cleared[] = {50, 98, 100, 149, 150, 192, 255};
  const uint8_t kept[] = {1, 2, 3, 49, 99, 193, 200, 254};
  int x = 0;
  for (uint8_t c : cleared) m.set(x++, 5, c);
  for (uint8_t c : kept) m.set(x++, 5, c);
  game->action.boltransport = true;
  reinit_level(*game);
  x = 0;
  for (uint8_t c : cleared) EXPECT_EQ(m.at(x++, 5), 0) << int(c);
  for (uint8_t c : kept) EXPECT_EQ(m.at(x++, 5), c) << int(c);
  EXPECT_FALSE(game->action.boltransport);
}

}  // namespace
