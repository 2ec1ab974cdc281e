/*
 * Exercises the menu buttons: adding, flying in, hovering, hiding, clearing and the layout of
 * their text. A new button starts away from its target and moves there through update_buttons, so
 * the hover tests first bring it to rest with Place. hover_buttons then writes the index of the
 * button under the mouse, or -1, to game->flow and sets the glow on the buttons. The text helpers
 * button_textplace and split_text are tested without a game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/buttons.h"
#include "support/game_fixture.h"

namespace {

class ButtonsTest : public GameFixture {
protected:
  void SetUp() override { MakeGame("menus"); }
  // A button already at rest at (x, y).
  void Place(float x, float y, bool enabled = true, float scale = 1.0f) {
    ASSERT_TRUE(add_button(*game, "Button", -1, false, enabled, scale, scale, x, y));
    // At 1000 units per second, ten seconds allow a step of 10000, far more than any distance used
    // here, so one update lands the button.
    update_buttons(*game, 10.0f);
  }
};

TEST_F(ButtonsTest, FirstOfOverlappingButtonsWinsAndDisabledNeverHovers) {
  Place(390, 230);
  Place(390, 300);  // overlaps the first between y 296 and 362
  Place(390, 500, false);
  // y 320 lies inside both boxes, 226..362 and 296..432, so the lower index must win.
  hover_buttons(*game, 500, 320);
  EXPECT_EQ(game->flow.nhoverbutton, 0);
  EXPECT_EQ(game->buttons.nbuttons[0].highlight.a(), 255);
  EXPECT_EQ(game->buttons.nbuttons[1].highlight.a(), 0);
  hover_buttons(*game, 500, 400);
  EXPECT_EQ(game->flow.nhoverbutton, 1);
  hover_buttons(*game, 500, 560);  // over the disabled one
  EXPECT_EQ(game->flow.nhoverbutton, -1);
  // The previous call lit button 1, so this also shows that moving off a button puts its glow out.
  for (const TButtonRec& b : game->buttons.nbuttons) EXPECT_EQ(b.highlight.a(), 0) << "no glow";
  set_buttonvisible(*game, 0, false);
  hover_buttons(*game, 500, 320);
  // Hiding does not renumber: the second button is still index 1.
  EXPECT_EQ(game->flow.nhoverbutton, 1) << "a hidden button leaves the next one hoverable";
}

// The hit box is x..x+256*scale wide and reaches 4*scale beyond y..y+128, all times the
// window's scale factors.
TEST_F(ButtonsTest, HitBoxEdgesFollowScaleFactors) {
  struct Case {
    float scalex, scaley, mx, my;
    bool hit;
  };
  game->flow.nscalex = 800.0f / 1024.0f;
  game->flow.nscaley = 600.0f / 768.0f;
  Place(400, 200);
  const float sx = game->flow.nscalex, sy = game->flow.nscaley;
  // Buttons are placed in unscaled units while the mouse is in window pixels, so each edge is
  // multiplied by the factor: 400 * 0.78125 = 312.5. Points on an edge hit and points half a pixel
  // outside miss. The right edge is 400 + 256 = 656, the vertical ones 200 - 4 = 196 and 200 + 128
  // + 4 = 332.
  const std::vector<Case> cases = {
      {sx, sy, 400 * sx, 200 * sy, true},
      {sx, sy, 400 * sx - 0.5f, 250 * sy, false},
      {sx, sy, 656 * sx, 250 * sy, true},
      {sx, sy, 656 * sx + 0.5f, 250 * sy, false},
      {sx, sy, 500 * sx, 196 * sy, true},
      {sx, sy, 500 * sx, 196 * sy - 0.5f, false},
      {sx, sy, 500 * sx, 332 * sy, true},
      {sx, sy, 500 * sx, 332 * sy + 0.5f, false},
  };
  for (const Case& c : cases) {
    hover_buttons(*game, c.mx, c.my);
    EXPECT_EQ(game->flow.nhoverbutton, c.hit ? 0 : -1) << c.mx << "," << c.my;
  }
  // The same button at scale 2 reaches to 400 + 512 and 8 beyond the top.
  clear_buttons(*game);
  Place(400, 200, true, 2.0f);
  // Both coordinates would miss at scale 1, where the box ends at x 656 and begins at y 196.
  hover_buttons(*game, 900 * sx, 193 * sy);
  EXPECT_EQ(game->flow.nhoverbutton, 0);
}

TEST_F(ButtonsTest, TwentyFirstButtonIsRefusedAndClearStartsOver) {
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(add_columnbutton(*game, "B" + std::to_string(i), float(i)));
  EXPECT_FALSE(add_columnbutton(*game, "B20", 0));
  EXPECT_EQ(game->buttons.nbuttons.size(), 20u);
  // Set to values other than the defaults, so that the checks after clear_buttons prove a reset.
  game->flow.nhoverbutton = 3;
  game->buttons.nhovercolor = TG2Color(1, 2, 3, 4);
  clear_buttons(*game);
  EXPECT_TRUE(game->buttons.nbuttons.empty());
  EXPECT_EQ(game->flow.nhoverbutton, -1);
  EXPECT_EQ(game->buttons.nhovercolor, TG2Color(255, 170, 0, 255));
}

TEST_F(ButtonsTest, ButtonsFlyAtThousandUnitsPerSecondAndLand) {
  add_button(*game, "Fly", -1, false, true, 1.0f, 1.0f, 390, 230);
  update_buttons(*game, 0.02f);
  EXPECT_FLOAT_EQ(game->buttons.nbuttons[0].x, 20);
  EXPECT_FLOAT_EQ(game->buttons.nbuttons[0].y, 20);
  for (int i = 0; i < 18; ++i) update_buttons(*game, 0.02f);
  // The axes move independently from 0 in steps of 20. After 19 steps x is at 380, while y reached
  // 220 after 11 steps and covered the last 10 in the twelfth. x lands the same way in the next
  // update.
  EXPECT_FLOAT_EQ(game->buttons.nbuttons[0].x, 380);
  EXPECT_FLOAT_EQ(game->buttons.nbuttons[0].y, 230) << "lands when closer than a step";
  update_buttons(*game, 0.02f);
  EXPECT_FLOAT_EQ(game->buttons.nbuttons[0].x, 390);
}

TEST_F(ButtonsTest, SetTextSetsLineAndEnabledAndIgnoresBadIndexes) {
  add_rowbutton(*game, "Joystick is on", 400);
  set_buttontext(*game, 0, "Joystick is off", false);
  EXPECT_EQ(game->buttons.nbuttons[0].text1, "Joystick is off");
  EXPECT_FALSE(game->buttons.nbuttons[0].enabled);
  // Only index 0 exists; 1, -1 and 20 must leave the list as it is.
  set_buttontext(*game, 1, "x", true);
  set_buttonenabled(*game, -1, true);
  set_buttonvisible(*game, 20, false);
  EXPECT_EQ(game->buttons.nbuttons.size(), 1u);
  // No update has run, so the place is checked on the target, not on the current y.
  EXPECT_FLOAT_EQ(game->buttons.nbuttons[0].targety, 630);
}

TEST(ButtonTextPlace, SizeAndPlaceByLength) {
  struct Case {
    size_t n;
    float size, dx, dy;
  };
  const float w = 100;  // offsets below are for a text 100 wide at size 1
  // The lengths sit on both sides of each change: 14 to 15 drops the size from 0.7 to 0.5, 17 to
  // 18 to 0.4 and 20 to 21 to 0.3. From 8 to 9 the size stays and only dx grows, from 95 to 105.
  const std::vector<Case> cases = {
      {8, 0.7f, 140 - 45, 40},   {9, 0.7f, 150 - 45, 40},   {14, 0.7f, 150 - 45, 40},
      {15, 0.5f, 144 - 35, 44},  {16, 0.5f, 144 - 35, 44},  {17, 0.5f, 144 - 35, 44},
      {18, 0.4f, 152 - 25, 48},  {20, 0.4f, 152 - 25, 48},  {21, 0.3f, 156 - 20, 50},
  };
  for (const Case& c : cases) {
    const ButtonTextPlace p = button_textplace(c.n, w);
    EXPECT_FLOAT_EQ(p.size, c.size) << c.n;
    EXPECT_FLOAT_EQ(p.dx, c.dx) << c.n;
    EXPECT_FLOAT_EQ(p.dy, c.dy) << c.n;
  }
}

TEST(SplitText, BreaksNearTheMiddleAtASpace) {
  struct Case {
    std::string text, line1, line2;
  };
  const std::vector<Case> cases = {
      // A space at or after the middle: the space ends line 1 and begins line 2.
      {"Increase hearts by one", "Increase hearts ", " by one"},
      {"ab cd", "ab ", " cd"},
      // Only a space before the middle: found from the start.
      {"a bcdefghij", "a ", " bcdefghij"},
      {"abc defghijklm", "abc ", " defghijklm"},
      // A space too near the end or at the very start does not count.
      {"abcdefgh i", "abcdefgh i", ""},
      {" abcdefgh", " abcdefgh", ""},
      {"nospace", "nospace", ""},
      {"", "", ""},
      {" ", " ", ""},
  };
  for (const Case& c : cases) {
    auto [a, b] = split_text(c.text);
    EXPECT_EQ(a, c.line1) << '"' << c.text << '"';
    EXPECT_EQ(b, c.line2) << '"' << c.text << '"';
  }
}

TEST_F(ButtonsTest, SplitButtonKeepsBothLines) {
  add_button(*game, "Increase hearts by one", 0, true, true, 1, 1, 100, 100);
  // The same halves split_text gives for this text, shared space included.
  EXPECT_EQ(game->buttons.nbuttons[0].text1, "Increase hearts ");
  EXPECT_EQ(game->buttons.nbuttons[0].text2, " by one");
  EXPECT_EQ(game->buttons.nbuttons[0].icon, 0);
}

}  // namespace
