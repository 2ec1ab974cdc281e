/*
 * Feeds hand-built PlayerProgress, ScoreState and LevelState values to the layout functions for
 * the HUD, the player data boxes, the map timing and the minimap, and compares the rectangles and
 * texts they return with fixed pixel numbers. Nothing is drawn, so the tests need no window or
 * graphics device. The order within a returned list counts as much as the positions, because a
 * later rectangle covers an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/level_state.h"
#include "game/core/progress.h"
#include "game/core/score_state.h"
#include "game/render/hud_layout.h"

namespace {

// One size for all pictures, so the expected positions differ between cases only through the
// capacities.
HudPicSizes Sizes() {
  HudPicSizes s{};
  s.fill({48, 48});
  return s;
}

// Keeps the order of f.rects, so index i is the i-th matching rectangle drawn and front() is the
// leftmost slot of a row laid out from left to right.
std::vector<HudRect> Of(const HudFrame& f, HudPic pic, TG2Color tint) {
  std::vector<HudRect> v;
  for (const HudRect& r : f.rects)
    if (r.pic == pic && r.tint == tint) v.push_back(r);
  return v;
}

// Looks at the dark slots because they are there even when everything is spent; -1 means the row
// has no slot.
float FirstX(const HudFrame& f, HudPic pic) {
  auto v = Of(f, pic, kHudDark);
  return v.empty() ? -1 : v.front().x;
}

TEST(HudLayout, RowsFollowTheCapacities) {
  struct Case {
    int32_t maxhearts, hearts, maxammo, ammo, maxrockets, rockets;
    float bullet, rocket, key;
  };
  // The numbers fit steps of 18 per heart, 12 per bullet and 16 per rocket slot. First row:
  // bullets at 140 + 5 * 18 = 230, rockets at 230 + 56 + 6 * 12 = 358, key at 358 + 24 + 2 * 16 =
  // 414.
  const Case cases[] = {
      {5, 3, 6, 6, 2, 2, 230, 358, 414},
      {5, 5, 6, 0, 2, 0, 230, 358, 414},  // spent rockets do not move the key
      {4, 4, 6, 6, 1, 1, 212, 340, 380},
      {8, 1, 12, 3, 3, 0, 284, 484, 556},
  };
  for (const Case& c : cases) {
    PlayerProgress p;
    p.nmaxhearts = c.maxhearts, p.nhearts = c.hearts;
    p.nmaxammo = c.maxammo, p.nammo = c.ammo;
    p.nmaxrockets = c.maxrockets, p.nrockets = c.rockets;
    p.bolkey = p.bolrune = true;
    const HudFrame f = hud_layout(p, ScoreState{}, "Score", Sizes());
    EXPECT_FLOAT_EQ(FirstX(f, HudPic::Bullet), c.bullet);
    EXPECT_FLOAT_EQ(FirstX(f, HudPic::Rocket), c.rocket);
    const auto key = Of(f, HudPic::Key, kHudWhite);
    // Ends the test if the icon is missing, since key[0] below would read past the end.
    ASSERT_EQ(key.size(), 1u);
    EXPECT_FLOAT_EQ(key[0].x, c.key);
    EXPECT_FLOAT_EQ(Of(f, HudPic::Rune, kHudWhite).at(0).x, c.key + 60);
    // Every slot dark, the held ones white over them.
    EXPECT_EQ(Of(f, HudPic::Heart, kHudDark).size(), size_t(c.maxhearts));
    EXPECT_EQ(Of(f, HudPic::Heart, kHudWhite).size(), size_t(c.hearts));
    EXPECT_EQ(Of(f, HudPic::Bullet, kHudWhite).size(), size_t(c.ammo));
    EXPECT_EQ(Of(f, HudPic::Rocket, kHudWhite).size(), size_t(c.rockets));
  }
}

TEST(HudLayout, HeartsStandAtTheirSlotsInOrder) {
  PlayerProgress p;
  p.nmaxhearts = 5, p.nhearts = 3;
  const HudFrame f = hud_layout(p, ScoreState{}, "Score", Sizes());
  const auto dark = Of(f, HudPic::Heart, kHudDark), white = Of(f, HudPic::Heart, kHudWhite);
  ASSERT_EQ(dark.size(), 5u);
  ASSERT_EQ(white.size(), 3u);
  for (size_t i = 0; i < 5; ++i) {
    // Slots are 18 apart but 40 wide, so neighbours overlap: the five start at 78, 96, 114, 132
    // and 150.
    EXPECT_FLOAT_EQ(dark[i].x, 78 + 18 * float(i));
    EXPECT_FLOAT_EQ(dark[i].y, 16);
    EXPECT_FLOAT_EQ(dark[i].w, 40);
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(white[i].x, dark[i].x);
  // White goes over dark: drawn after every dark slot.
  const auto firstWhite = std::find_if(f.rects.begin(), f.rects.end(),
                                       [](const HudRect& r) { return r.pic == HudPic::Heart && r.tint == kHudWhite; });
  const auto lastDark = std::find_if(f.rects.rbegin(), f.rects.rend(),
                                     [](const HudRect& r) { return r.pic == HudPic::Heart && r.tint == kHudDark; });
  // The right side is the index just past the last dark heart. With dark hearts at 0 to 4 and
  // white ones from 5, this compares 5 >= 5; a white heart among the dark ones would make the left
  // side smaller.
  EXPECT_GE(firstWhite - f.rects.begin(), f.rects.rend() - lastDark);
  // No key, no rune: no icons for them.
  EXPECT_TRUE(Of(f, HudPic::Key, kHudWhite).empty());
  EXPECT_TRUE(Of(f, HudPic::Rune, kHudWhite).empty());
}

TEST(HudLayout, TheNoticeReplacesTheScoreLineWhileItLasts) {
  PlayerProgress p;
  p.nscore.set_shown(1234);
  ScoreState s;
  s.nnotice = "New Rank received, find a LevelUp-Sphere";
  s.nnoticetime = 2.0f;
  HudFrame f = hud_layout(p, s, "Score", Sizes());
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, s.nnotice);
  EXPECT_FLOAT_EQ(f.texts[0].x, 580);
  EXPECT_FLOAT_EQ(f.texts[0].y, 16);
  // The text stays set and only the time runs out, so the time alone decides which line is shown.
  s.nnoticetime = 0;
  f = hud_layout(p, s, "Punkte", Sizes());
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, "Punkte 1234");
  EXPECT_FLOAT_EQ(f.texts[0].x, 760);
  EXPECT_FLOAT_EQ(f.texts[0].y, 20);
}

TEST(HudLayout, TheLoadingBarShowsProgressToTheNextLevelUp) {
  struct Case {
    int32_t score, rank;
    float width;
  };
  // The full bar is 179.2 wide and the score is taken as a share of the rank's threshold: 3000 of
  // 5000 gives 0.6 * 179.2 = 107.52. Scores past the threshold stop at the full width and negative
  // ones at 0.
  const Case cases[] = {
      {3000, 1, 107.52f}, {5000, 1, 179.2f}, {7000, 1, 179.2f}, {0, 1, 0}, {-5, 1, 0}, {1000, 0, 89.6f},
      {900000, 10, 179.2f}, {100000, 12, 89.6f},  // a rank past the table reads its last entry
  };
  for (const Case& c : cases) EXPECT_NEAR(loading_bar_width(c.score, c.rank), c.width, 1e-3) << c.score;

  PlayerProgress p;
  p.splayername = "";
  EXPECT_TRUE(playerdataloading_layout(p, "No rank yet").rects.empty());
  // The name is still empty here, so score and rank are enough to bring the bar out: first the
  // full-width rectangle, then the filled part over it.
  p.nscore.set_shown(3000);
  p.nrank = 1;
  const HudFrame f = playerdataloading_layout(p, "Grave Robber");
  ASSERT_EQ(f.rects.size(), 2u);
  EXPECT_FLOAT_EQ(f.rects[0].w, 179.2f);
  EXPECT_NEAR(f.rects[1].w, 107.52f, 1e-3);
  EXPECT_FLOAT_EQ(f.rects[1].x, 820);
}

TEST(HudLayout, PlayerDataBoxesNameTheNextThreshold) {
  PlayerProgress p;
  p.splayername = "Ada";
  p.nrank = 2;
  // The score is already past 10000, yet the text still names 10000: the threshold follows the
  // rank, not the score.
  p.nscore.set_shown(12000);
  const HudFrame f = playerdata_layout(p, "Pathfinder", "Score", "NextLevelUp");
  EXPECT_EQ(f.rects.size(), 4u);
  ASSERT_EQ(f.texts.size(), 4u);
  EXPECT_EQ(f.texts[0].text, "Ada");
  EXPECT_EQ(f.texts[2].text, "Score 12000");
  EXPECT_EQ(f.texts[3].text, "NextLevelUp 10000");
  EXPECT_FLOAT_EQ(f.texts[3].x, 688);
  // An empty rank title gives one text fewer, so the indices used above hold only while there is a
  // title.
  EXPECT_EQ(playerdata_layout(p, "", "Score", "NextLevelUp").texts.size(), 3u);
}

TEST(MapView, ClosesAfterItsTimeAndBlinksEveryThirdSecond) {
  struct Case {
    int32_t level;
    double t;
    bool over;
  };
  // The limit itself still counts as open: level 10 closes after 17.0, not at it. The table fits
  // 15 + level / 5 in whole numbers, so level 4 gets 15 seconds and 15.5 is over.
  const Case cases[] = {{10, 16.9, false}, {10, 17.0, false}, {10, 17.01, true}, {1, 15.01, true},
                        {4, 15.5, true},   {40, 22.9, false},  {40, 23.1, true}};
  for (const Case& c : cases) EXPECT_EQ(map_time_over(c.t, c.level), c.over) << c.level << " " << c.t;
  // nearest(t) mod 3 == 2 hides them; halves round to even.
  const std::pair<double, bool> blink[] = {{0.0, true}, {1.4, true}, {1.5, false}, {2.4, false},
                                           {2.5, false}, {2.6, true}, {3.6, true},  {5.2, false}};
  // For example 2.5 rounds to the even 2 and is hidden, while 2.6 rounds to 3, leaves 0 and is
  // shown.
  for (auto [t, shown] : blink) EXPECT_EQ(map_blink_visible(t), shown) << t;
}

TEST(Minimap, CellsTakeTheirColoursAndAnEmptyLevelOnlyItsBackground) {
  LevelState lv;
  EXPECT_EQ(minimap_layout(lv).size(), 1u);  // nmapmaxx 0: 128 / 0 has no size
  lv.nmapmaxx = 16;
  lv.nmapmaxy = 0;
  // Not drawn while the height is 0, but it stays in the level and is the block expected at (8,
  // 119) further down.
  lv.levelmitte.set(1, 1, 200);
  EXPECT_EQ(minimap_layout(lv).size(), 1u);

  // Cell (x, y) then lands at pixel (8 * x, 127 - 8 * y), with y counted from the bottom: row 3 is
  // at 103, row 1 at 119.
  lv.nmapmaxy = 16;  // 8 x 8 pixels a cell
  lv.levelmitte.set(2, 3, 1);    // rope
  lv.levelmitte.set(4, 3, 255);  // start
  lv.levelmitte.set(6, 3, 52);   // monster
  // Set before the wall behind it, yet expected after it: the layout decides the drawing order,
  // not the order of these calls.
  lv.levelvorne.set(8, 3, 221);  // exit door in front of a wall
  lv.levelmitte.set(8, 3, 200);
  const auto rects = minimap_layout(lv);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].color, kMinimapBack);
  EXPECT_FLOAT_EQ(rects[0].w, 128);
  // Starts at 1 to leave out the background. Comparing floats with == works because cells of 8
  // pixels give whole numbers.
  auto at = [&](float x, float y) {
    std::vector<MinimapRect> v;
    for (size_t i = 1; i < rects.size(); ++i)
      if (rects[i].x == x && rects[i].y == y) v.push_back(rects[i]);
    return v;
  };
  // Cell 2 starts at 16, and a bar 2 wide at its right edge starts at 16 + 6 = 22.
  const auto rope = at(22, 103);  // the bar at the cell's right edge, 2 of 8 pixels wide
  ASSERT_EQ(rope.size(), 1u);
  EXPECT_FLOAT_EQ(rope[0].w, 2);
  EXPECT_FLOAT_EQ(rope[0].h, 8);
  EXPECT_EQ(rope[0].color, kMinimapRope);
  EXPECT_EQ(at(8, 119).at(0).color, kMinimapBlock);
  EXPECT_EQ(at(32, 103).at(0).color, kMinimapStart);
  EXPECT_EQ(at(48, 103).at(0).color, kMinimapMonster);
  const auto exit = at(64, 103);  // the block first, the exit over it
  ASSERT_EQ(exit.size(), 2u);
  EXPECT_EQ(exit[0].color, kMinimapBlock);
  EXPECT_EQ(exit[1].color, kMinimapExit);
}

}  // namespace
