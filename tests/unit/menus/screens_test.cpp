#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/flow/game_menu.h"
#include "game/flow/levelup_screen.h"
#include "game/flow/loading_tips.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_input.h"
#include "game/flow/options_screen.h"
#include "game/level/level_loading.h"
#include "game/render/buttons.h"
#include "game/flow/online_scores.h"
#include "platform/clock.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the \r\n pairs as they are, which the exact comparison after a save depends
// on. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(OptionsSlider, VirtualBarMapsToZeroToHundredAtAnyWindowSize) {
  struct Case {
    float virtualx;
    int32_t value;
  };
  // The bar runs from 256 to 768, so a value is (x - 256) / 512 * 100, held to 0..100. The last
  // two cases pin rounding to the nearest: 258.5 works out at 0.49 and gives 0, 261 at 0.98 and
  // gives 1, where cutting off would give 0.
  const std::vector<Case> cases = {{256, 0}, {768, 100}, {512, 50}, {100, 0}, {1000, 100}, {258.5f, 0}, {261, 1}};
  // Position and scale change together, so the value must not depend on the window: at 800 pixels
  // wide the middle, 512, arrives as 400 and still gives 50.
  for (float scale : {800.0f / 1024.0f, 1.0f, 1920.0f / 1024.0f})
    for (const Case& c : cases) EXPECT_EQ(slider_value(c.virtualx * scale, scale), c.value) << c.virtualx << " @" << scale;
}

// Even inputs give place 1 and odd ones the input plus one, so two of these four land on place 1.
TEST(DemoLevel, PlaceOneHalfTheTime) {
  EXPECT_EQ(demo_place(0), 1);
  EXPECT_EQ(demo_place(1), 2);
  EXPECT_EQ(demo_place(2), 1);
  EXPECT_EQ(demo_place(3), 4);
}

class MenuScreens : public GameFixture {
protected:
  void SetUp() override {
    // Has to come first: the hook and the click handlers are set on the game it creates.
    MakeGame("menus", {"Ini"});
    // Counting instead of closing lets a test go on after a quit and tell one quit from two.
    game->hooks.close_main_window = [this] { ++closed; };
    register_menu_clicks(*game);
  }
  // Clicks at virtual (x, y).
  void Click(float x, float y) {
    // The scales are read at click time, so a test that wants another window size sets them before
    // its first click. At 800x600, virtual (768, 265) arrives as about (600, 207).
    form_mouse_down(*game, x * game->flow.nscalex, y * game->flow.nscaley);
  }
  // Saves the level the game holds at the moment, so its cells must be set beforehand.
  bool save_level_for_test() { return save_level(*game, "Level\\tomb03-1").loaded; }
  int closed = 0;
};

// The options screen's Save writes its four keys and leaves every other byte alone; a
// save that fails keeps the button enabled and says so, rather than looking saved.
TEST_F(MenuScreens, OptionsSaveWritesItsKeysOrReportsTheFailure) {
  const std::string before =
      "; kept\r\n[Pelmora2]\r\nResolution=800x600\r\nFPS=1\r\n[Sound]\r\nVolMusic=40\r\nMono=0\r\n"
      "[GFX]\r\nAmbLight=10\r\nDifLight=20\r\n[USER INPUT]\r\nJoystick=1\r\n";
  std::ofstream(dir / "Ini/Game.ini", std::ios::binary) << before;
  game->files.InvalidateCache();
  game->flow.nscalex = 800.0f / 1024.0f;
  game->flow.nscaley = 600.0f / 768.0f;
  start_options(*game);
  update_buttons(*game, 10.0f);
  Click(768, 265);  // ambient light to 100
  EXPECT_EQ(game->settings.AmbLight, 100);
  EXPECT_TRUE(game->buttons.nbuttons[1].enabled);
  Click(256, 355);  // diffuse light to 0
  EXPECT_EQ(game->settings.DifLight, 0);
  Click(800, 200);  // off every bar: nothing changes
  EXPECT_EQ(game->settings.DifLight, 0);
  game->settings.VolMusic = 55;
  game->settings.VolSound = 66;
  Click(710, 660);  // "Save settings"
  std::string want = before;
  want.replace(want.find("VolMusic=40"), 11, "VolMusic=55");
  want.replace(want.find("Mono=0\r\n") + 8, 0, "VolSound=66\r\n");
  want.replace(want.find("AmbLight=10"), 11, "AmbLight=100");
  want.replace(want.find("DifLight=20"), 11, "DifLight=0\r\nBrightness=90");
  EXPECT_EQ(ReadFile(dir / "Ini/Game.ini"), want);
  EXPECT_FALSE(game->buttons.nbuttons[1].enabled);
  EXPECT_FALSE(game->menu.bolsavefailed);

  // Now the file cannot be written: the button stays and the notice shows.
  Click(300, 445);  // a slider enables Save again
  ASSERT_TRUE(game->buttons.nbuttons[1].enabled);
  fs::remove(dir / "Ini/Game.ini");
  fs::create_directories(dir / "Ini/Game.ini");
  game->files.InvalidateCache();
  Click(710, 660);
  EXPECT_TRUE(game->buttons.nbuttons[1].enabled);
  EXPECT_TRUE(game->menu.bolsavefailed);
  EXPECT_TRUE(ErrorLogged("Error writing settings"));
}

// The shrine's shop takes the mouse like the menus: a click on a lit button buys its
// upgrade; a click on a dimmed one, or while the shop is not showing, spends nothing.
TEST_F(MenuScreens, ShopButtonsBuyOnClickAndDimmedOnesSpendNothing) {
  game->flow.nscalex = 1920.0f / 1024.0f;
  game->flow.nscaley = 1080.0f / 768.0f;
  PlayerProgress& p = game->progress;
  p.new_game();
  p.nscore.set_shown(5100);
  p.nrank = 1;
  start_levelup(*game);
  update_buttons(*game, 10.0f);
  struct Case {
    const char* name;
    uint8_t state;
    int32_t button;
    int32_t rank, maxammo, maxhearts;
  };
  // The rows share one progress and run in order, so each expects what the earlier ones left. Only
  // the second buys: rank 1 to 2, ammunition 6 to 8. The first aims at the same lit button, so it
  // is the state alone that stops it.
  const Case cases[] = {
      {"not in the shop: nothing", StateAction, 1, 1, 6, 4},
      {"the ammunition button buys", StateLevelUp, 1, 2, 8, 4},
      {"the same button, now dimmed", StateLevelUp, 1, 2, 8, 4},
      {"another dimmed button", StateLevelUp, 0, 2, 8, 4},
  };
  for (const Case& c : cases) {
    game->flow.nstate = c.state;
    const TButtonRec& b = game->buttons.nbuttons[size_t(c.button)];
    Click(b.x + 128, b.y + 50);
    EXPECT_EQ(p.nrank, c.rank) << c.name;
    EXPECT_EQ(p.nmaxammo, c.maxammo) << c.name;
    EXPECT_EQ(p.nmaxhearts, c.maxhearts) << c.name;
  }
  // One purchase dims the whole shop, not just the button that was used.
  for (const TButtonRec& b : game->buttons.nbuttons) EXPECT_FALSE(b.enabled);
}

TEST_F(MenuScreens, JoystickButtonTogglesSettingAndText) {
  game->settings.Joystick = false;
  start_options(*game);
  update_buttons(*game, 10.0f);
  Click(410, 660);
  EXPECT_TRUE(game->settings.Joystick);
  EXPECT_EQ(game->buttons.nbuttons[2].text1, "Joystick is on");
  // Clicked again without restarting the screen, so the click itself has to renew the text.
  Click(410, 660);
  EXPECT_EQ(game->buttons.nbuttons[2].text1, "Joystick is off");
}

TEST_F(MenuScreens, ContinueIsEnabledOnlyWithALastGame) {
  start_gamemenu(*game);
  ASSERT_EQ(game->buttons.nbuttons.size(), 5u);
  EXPECT_FALSE(game->buttons.nbuttons[1].enabled);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // menu starts again.
  std::ofstream(dir / "Stats.ini", std::ios::binary) << "[Pelmora2]\r\nLastgame=Indy\r\n";
  game->files.InvalidateCache();
  start_gamemenu(*game);
  EXPECT_TRUE(game->buttons.nbuttons[1].enabled);
  EXPECT_EQ(game->level.nlevelfile, "Indy");
  // A key that is present but empty counts as no last game.
  std::ofstream(dir / "Stats.ini", std::ios::binary) << "[Pelmora2]\r\nLastgame=\r\n";
  game->files.InvalidateCache();
  start_gamemenu(*game);
  EXPECT_FALSE(game->buttons.nbuttons[1].enabled);
  // A click on the disabled button does nothing (above 362 "NewGame" would take it).
  update_buttons(*game, 10.0f);
  Click(500, 380);
  EXPECT_EQ(game->flow.nstate, StateGameMenu);
}

TEST_F(MenuScreens, EscapeQuitsOnlyAfterOneSecondAndQuitButtonQuits) {
  start_menu(*game, true);  // no levels here: buttons over black
  game->flow.nstate = StateMainMenu;
  game->flow.bolescheld = true;
  // 0.9 and 1.1 lie on either side of the one second limit. The first call must leave the held
  // flag set, or the second could not quit.
  game->clock.nroundtime = 0.9;
  do_menu(*game);
  EXPECT_EQ(closed, 0);
  game->clock.nroundtime = 1.1;
  do_menu(*game);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(game->flow.bolescheld);

  start_menu(*game, true);
  update_buttons(*game, 10.0f);
  Click(500, 650);  // "QuitGame" (below where "Extras" reaches)
  EXPECT_EQ(closed, 2);
}

TEST_F(MenuScreens, ButtonsLeadThroughTheMenus) {
  start_menu(*game, true);
  game->flow.nstate = StateMainMenu;
  update_buttons(*game, 10.0f);
  Click(500, 560);  // Extras (below where "Highscores" reaches)
  EXPECT_EQ(game->flow.nstate, StateExtras);
  update_buttons(*game, 10.0f);
  // The same spot means different buttons: (500, 250) is Options under Extras and StartGame in the
  // main menu.
  Click(500, 250);  // Options
  EXPECT_EQ(game->flow.nstate, StateOptions);
  update_buttons(*game, 10.0f);
  Click(110, 660);  // MainMenu
  EXPECT_EQ(game->flow.nstate, StateMainMenu);
  update_buttons(*game, 10.0f);
  Click(500, 250);  // StartGame
  EXPECT_EQ(game->flow.nstate, StateGameMenu);
  update_buttons(*game, 10.0f);
  Click(500, 650);  // MainMenu
  EXPECT_EQ(game->flow.nstate, StateMainMenu);
}

// A demo level is picked among the worlds whose levels exist.
TEST_F(MenuScreens, DemoLevelComesFromAWorldThatHasLevels) {
  fs::create_directories(dir / "Level");
  // Thirteen cells along row 3 and one at (12, 9) give the level known limits, x up to 12 and y
  // from 3 to 9, which are checked below.
  for (int x = 0; x <= 12; ++x) game->level.levelmitte.set(x, 3, 200);
  game->level.levelmitte.set(12, 9, 200);
  ASSERT_TRUE(save_level_for_test());
  for (int i = 0; i < 5; ++i) {
    // Emptying the cells first means the limits have to come from the saved file, not from what is
    // still in memory.
    game->level.levelmitte.clear();
    start_menu(*game, false);
    EXPECT_EQ(game->progress.nwelt, 3);
    EXPECT_TRUE(game->menu.bolmenulevel);
    EXPECT_FLOAT_EQ(game->menu.nlevelminy, 3);
    EXPECT_GE(game->menu.nlevelmaxx, 12);
    EXPECT_GE(game->menu.nlevelmaxy, 9);
  }
}

// A world whose levels appear joins the draw with nothing else to change: over many
// starts the demo comes from each world that has a first level, and from no other.
TEST_F(MenuScreens, DemoLevelDrawsFromEveryWorldWithLevels) {
  fs::create_directories(dir / "Level");
  for (int x = 0; x <= 12; ++x) game->level.levelmitte.set(x, 3, 200);
  for (const char* name : {"Level\\tomb02-1", "Level\\tomb06-1", "Level\\tomb06-2"})
    ASSERT_TRUE(save_level(*game, name).loaded) << name;
  std::set<int32_t> seen;
  for (int i = 0; i < 40; ++i) {
    game->level.levelmitte.clear();
    start_menu(*game, false);
    EXPECT_TRUE(game->menu.bolmenulevel);
    seen.insert(game->progress.nwelt);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{2, 6}));
}

class LoadingTips : public GameFixture {
protected:
  void SetUp() override {
    MakeGame("menus", {}, &clock);
    pick_tick_source(*game);
    reset_scenetime(*game);
  }
  platform::ManualClock clock{1000};
};

TEST_F(LoadingTips, ChangeAtMostEverySevenSecondsAndOnlyGameplayTipsOffline) {
  game->progress.nlevel = 12;
  game->flow.nnextstate = StateAction;
  std::set<std::string> seen;
  int changes = 0;
  std::string last = "none";
  for (int s = 0; s < 200; ++s) {
    clock.Advance(500);  // half a second between calls
    set_loadhelp(*game);
    const std::string now = game->menu.sloadtip1 + "|" + game->menu.sloadtip2;
    // The first round is left out, as going from "none" to the first tip is no change.
    if (now != last && s > 0) ++changes;
    last = now;
    seen.insert(game->menu.sloadtip1);
  }
  // 200 calls of half a second make 100 seconds; 100 / 7 gives 14 changes, plus one for where the
  // span begins. The lower bound catches tips that never move.
  EXPECT_LE(changes, 100 / 7 + 1);
  EXPECT_GE(changes, 5);
  for (const std::string& t : seen) {
    EXPECT_EQ(t.find("legendary"), std::string::npos) << t;
    EXPECT_EQ(t.find("adventurer"), std::string::npos) << t;
  }
}

// With a list read (the one on disk at start-up), hall-of-fame tips come now and then and
// name its heroes; a list of one name repeated still gives tips and never hangs.
TEST_F(LoadingTips, HallOfFameTipsNameTheOnlineListsHeroes) {
  std::string list;
  for (const char* n : {"Ammon", "Bastet", "Chons", "Dedun", "Esna", "Fenti", "Geb", "Hapi"})
    list += std::string(n) + "_COL_hi_COL_Pathfinder_COL_4000_COL_2_COL_7_COL_1_COL_v_COL_0_COL_20270301_COL__ROW_";
  apply_onlinelist(*game, list, false);
  game->progress.nlevel = 12;
  game->flow.nnextstate = StateAction;
  int fame = 0;
  for (int s = 0; s < 400; ++s) {
    clock.Advance(500);
    set_loadhelp(*game);
    const std::string& t = game->menu.sloadtip1 + game->menu.sloadtip2;
    if (t.find("Ammon") != std::string::npos || t.find("Names like") != std::string::npos) ++fame;
  }
  EXPECT_GE(fame, 3);
  std::string same;
  for (int i = 0; i < 12; ++i) same += "Solo_COL__COL__COL_10_COL__ROW_";
  apply_onlinelist(*game, same, false);
  for (int s = 0; s < 200; ++s) {
    clock.Advance(500);
    set_loadhelp(*game);
  }
  EXPECT_EQ(game->online.tips.further[0], "Solo");
  EXPECT_TRUE(game->online.tips.further[1].empty());
}

// Level 0 heading into StateChallenge fills snewgame and leaves the tip line empty. Checking the
// first and the last line shows up a shifted list.
TEST_F(LoadingTips, NewGameShowsTheSixControlLines) {
  game->progress.nlevel = 0;
  game->flow.nnextstate = StateChallenge;
  set_loadhelp(*game);
  EXPECT_EQ(game->menu.snewgame[0], "Use cursor keys or WASD keys to move Dr. Rivav.");
  EXPECT_EQ(game->menu.snewgame[5], "You can improve Dr. Rivav from time to time if you collected enough treasures.");
  EXPECT_TRUE(game->menu.sloadtip1.empty());
}

}  // namespace
