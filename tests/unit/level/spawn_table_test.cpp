/*
 * Drives spawn_from_cell with single cells and checks both results: the entity request handed to a
 * factory and the codes left in the three layers. The fixture registers recording factories, so no
 * real entities are built and each request becomes one string in made. A last test without a game
 * checks the rows of the spawn table itself.
 */
#include "game/level/spawn_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

class SpawnTable : public GameFixture {
protected:
  void SetUp() override {
    MakeGame("level");
    for (int32_t art : {ArtMonster, ArtItem, ArtFalle, ArtFallStein, ArtTor})
      game->spawns.Register(art, [this](Game&, const SpawnRequest& r) {
        made.push_back(std::to_string(r.art) + "/" + std::to_string(r.type) + "@" + std::to_string(r.x) + "," +
                       std::to_string(r.y));
      });
  }
  std::vector<std::string> made;
};

TEST_F(SpawnTable, CellsBecomeEntitiesAndTheirCellsAreRewritten) {
  // An entity string reads art/type@x,y. In the middle layer the type is an offset: code 51 gives
  // 1/1 counted from 50, 155 gives 2/5 from 150 and 185 gives 7/5 from 180. Gates in the front
  // layer pass the code itself, as in 6/225.
  struct {
    SpawnLayer layer;
    uint8_t code;
    const char* entity;  // "" = nothing made
    uint8_t front, middle, back;
  } cases[] = {
      {SpawnLayer::Middle, 51, "1/1@3,4", 0, 2, 0},       // hangs on a rope: the rope stays
      {SpawnLayer::Middle, 50, "1/0@3,4", 0, 0, 0},
      {SpawnLayer::Middle, 60, "1/10@3,4", 0, 0, 0},      // the last monster type
      {SpawnLayer::Middle, 61, "", 0, 0, 0},              // past the types: cleared
      {SpawnLayer::Middle, 98, "", 0, 0, 0},
      {SpawnLayer::Middle, 155, "2/5@3,4", 0, 155, 0},    // items keep their code
      {SpawnLayer::Middle, 166, "2/16@3,4", 0, 166, 0},
      {SpawnLayer::Middle, 170, "", 0, 0, 0},             // no model: cleared
      {SpawnLayer::Middle, 185, "7/5@3,4", 0, 0, 254},    // hanging saw: free middle, blocked back
      {SpawnLayer::Middle, 182, "7/2@3,4", 0, 254, 0},    // cobra blocks its cell
      {SpawnLayer::Middle, 190, "7/10@3,4", 0, 0, 0},
      {SpawnLayer::Middle, 191, "7/11@3,4", 0, 0, 254},
      {SpawnLayer::Middle, 192, "8/0@3,4", 0, 0, 0},      // breakable wall: a stone
      {SpawnLayer::Front, 225, "6/225@3,4", 225, 254, 0}, // locked gate blocks the middle
      {SpawnLayer::Front, 221, "6/221@3,4", 221, 0, 0},
      {SpawnLayer::Front, 222, "", 222, 0, 0},            // transport doors are grid doors
      {SpawnLayer::Middle, 200, "", 0, 200, 0},           // a wall is no entity
  };
  for (auto& c : cases) {
    LevelState& lv = game->level;
    // A fresh level per case, so the expected zeros in the other layers can't be spoiled by an
    // earlier case.
    lv = LevelState{};
    made.clear();
    (c.layer == SpawnLayer::Front ? lv.levelvorne : lv.levelmitte).set(3, 4, c.code);
    spawn_from_cell(*game, c.layer, 3, 4);
    const std::string code = std::to_string(c.code);
    if (*c.entity)
      EXPECT_EQ(made, std::vector<std::string>{c.entity}) << code;
    else
      EXPECT_TRUE(made.empty()) << code;
    EXPECT_EQ(lv.levelvorne.at(3, 4), c.front) << code;
    EXPECT_EQ(lv.levelmitte.at(3, 4), c.middle) << code;
    EXPECT_EQ(lv.levelhinten.at(3, 4), c.back) << code;
  }
  EXPECT_TRUE(ErrorLogged("Unknown object code 61 at 3,4 cleared"));
  EXPECT_TRUE(ErrorLogged("Unknown object code 170 at 3,4 cleared"));
}

TEST_F(SpawnTable, AKindWithoutFactoryIsSkippedWithOneLine) {
  // Takes away the recorder that SetUp registered for this kind, leaving the others in place.
  game->spawns.byArt[ArtMonster] = nullptr;
  game->level.levelmitte.set(1, 1, 52);
  game->level.levelmitte.set(2, 1, 53);
  spawn_from_cell(*game, SpawnLayer::Middle, 1, 1);
  spawn_from_cell(*game, SpawnLayer::Middle, 2, 1);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(game->level.levelmitte.at(1, 1), 0);  // the cell rule still applies
  const std::string log = ErrorLogText();
  EXPECT_NE(log.find("No factory for monster, skipped="), std::string::npos);
}

TEST(SpawnTableRows, RangesNeverOverlapWithinALayer) {
  auto rows = spawn_table();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The overlap test below relies on this: a reversed row such as 60..50 would pass as disjoint
    // from 55..55, because 50 < 55.
    EXPECT_LE(rows[i].first, rows[i].last);
    for (size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].layer != rows[j].layer) continue;
      // Both ends belong to a range, hence the strict comparison: 50..60 and 60..70 share code 60
      // and must fail.
      EXPECT_TRUE(rows[i].last < rows[j].first || rows[j].last < rows[i].first) << i << " " << j;
    }
  }
}

}  // namespace
