/*
 * Checks the screen that lists files in a folder and lets the player pick one or type a name. The
 * first tests call its rules as plain functions of their arguments: paging, click position to
 * index, typing and the filtering of a listing. The later ones run them in a game on real files: a
 * request opens the chooser, clicks or keys change the name in `level.nlevelfile` and set the
 * confirmation, and `do_showfiles` then acts on it. Nothing is handed to the caller until that
 * last step, so tests call it before looking at the outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/file_chooser.h"
#include "game/flow/menu_input.h"
#include "game/flow/saved_games.h"
#include "game/render/buttons.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Three padded digits make text order equal number order, so `Names(61)` ends with G060 as the
// 61st name.
std::vector<std::string> Names(int n, const char* ext = ".sav") {
  std::vector<std::string> v;
  char buf[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "G%03d%s", i, ext);
    v.push_back(buf);
  }
  return v;
}

TEST(FileChooserRules, NextPagesOnlyPastSixtyNamesAndWrapsAfterTheLastFilledPage) {
  struct Case {
    int32_t count;
    std::vector<int32_t> pages;  // the page after each press of "Next", from page 0
  };
  // A page holds 60 names and page 3 is the last. With 119 names page 1 wraps to 0, while 120 go
  // on to page 2, though its first index would be 120. Exactly 60 names stay on page 0.
  const Case cases[] = {
      {0, {0, 0}},
      {60, {0, 0, 0}},
      {61, {1, 0, 1, 0}},
      {119, {1, 0}},
      {120, {1, 2, 0}},
      {180, {1, 2, 3, 0}},
      {250, {1, 2, 3, 0, 1}},  // the names past the 240th are never shown
      {500, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    int32_t page = 0;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      page = chooser_next_page(page, c.count);
      EXPECT_EQ(page, c.pages[i]) << c.count << " names, press " << i + 1;
    }
  }
}

// The index is page * 60 + column * 20 + row. For (700, 164) on page 3 that is 180 + 40 + 2 = 222.
// A y of 124 is 0.46 rows down and gives row 0, 126 is 0.54 and gives row 1; y 60, above the list,
// counts as row 0.
TEST(FileChooserRules, AClickPicksColumnAndRowAtAnyWindowSize) {
  struct Case {
    float vx, vy;  // virtual 1024 x 768
    int32_t page, index;
  };
  // Rows are 26 high from y 112 (rounded to the nearest), columns split at 340 and 660.
  const Case cases[] = {
      {30, 112, 0, 0},  {30, 124, 0, 0},  {30, 126, 0, 1},  {30, 60, 0, 0},   {30, 112 + 26 * 19, 0, 19},
      {339, 112, 0, 0}, {341, 112, 0, 20}, {659, 138, 0, 21}, {661, 138, 0, 41}, {900, 112 + 26 * 19, 0, 59},
      {30, 112, 1, 60}, {700, 164, 3, 222},
  };
  // The second size scales x by 1.875 and y by 1.40625, so mixing up the two factors would show.
  for (auto [w, h] : {std::pair{1024.0f, 768.0f}, std::pair{1920.0f, 1080.0f}}) {
    const float sx = w / 1024.0f, sy = h / 768.0f;
    for (const Case& c : cases)
      EXPECT_EQ(chooser_click_index(c.vx * sx, (c.vy - 112) * sy + 112, sx, sy, c.page), c.index)
          << c.vx << "," << c.vy << " page " << c.page << " at " << w << "x" << h;
  }
  // The mouse's y is in client pixels less 112 unscaled: at 1920 x 1080 client y 112 is
  // row 0 and client y 112 + 26 * 1.40625 row 1.
  EXPECT_EQ(chooser_click_index(10, 112 + 26 * 1.40625f, 1.875f, 1.40625f, 0), 1);
}

TEST(FileChooserRules, TypingTakesDigitsUpperCaseLettersAndDashUpToTwenty) {
  std::string name;
  EXPECT_FALSE(chooser_type(name, 8)) << "Backspace on nothing";
  EXPECT_EQ(name, "");
  for (int vk : {int('I'), int('N'), int('D'), int('Y'), 189, int('4'), 32, 190, 0xBA, int('a')}) chooser_type(name, vk);
  EXPECT_EQ(name, "INDY-4") << "blank, '.', ';' and 'a' (97 is no letter key) add nothing";
  chooser_type(name, 8);
  EXPECT_EQ(name, "INDY-");
  // Five characters are already there, so 15 of the 30 presses are taken.
  for (int i = 0; i < 30; ++i) chooser_type(name, 'Z');
  EXPECT_EQ(name.size(), 20u);
  EXPECT_TRUE(chooser_type(name, 13)) << "Enter confirms";
}

// The extension matches in either case, and a name with two dots in a row is dropped. Plain byte
// order would put Zed.sav ahead of abc.sav.
TEST(FileChooserRules, ListsMatchingPlainNamesSortedWithoutCaseAtMostFiveHundred) {
  const std::vector<std::string> listing = {"b.sav", "A.SAV", "c.lev", "a..b.sav", "Zed.sav", "abc.sav", "x.savx"};
  EXPECT_EQ(chooser_names(listing, ".sav"), (std::vector<std::string>{"A.SAV", "abc.sav", "b.sav", "Zed.sav"}));
  EXPECT_EQ(chooser_names(Names(612), ".sav").size(), 500u);
}

class FileChooser : public GameFixture {
protected:
  void SetUp() override {
    MakeGame("saves", {"userlevel"});
    register_menu_clicks(*game);
  }
  void Touch(const fs::path& p) { std::ofstream(p, std::ios::binary) << "x"; }
  void Click(float vx, float vy) {
    update_buttons(*game, 10.0f);
    form_mouse_down(*game, vx * game->flow.nscalex, vy * game->flow.nscaley);
  }
  void Open(const std::string& folder, const std::string& ext) {
    ChooserRequest r;
    r.folder = folder;
    r.extension = ext;
    r.initial = ext == ".sav" ? "*.sav" : "";
    // Runs in the confirming `do_showfiles`, so it records the name as it stands then. Comparing
    // the whole vector also shows that it ran just once.
    r.on_confirm = [this](Game& g) { confirmed.push_back(g.level.nlevelfile); };
    open_file_chooser(*game, r);
  }
  std::vector<std::string> confirmed;
};

TEST_F(FileChooser, ListsFilesNotFoldersAndPicksByClickOnTheSecondPage) {
  for (const std::string& n : Names(61)) Touch(dir / n);
  // A folder whose name fits the extension, so only its kind can keep it off the list.
  fs::create_directories(dir / "x.sav");
  Touch(dir / "notes.txt");
  game->files.InvalidateCache();
  Open("", ".sav");
  EXPECT_EQ(game->flow.nstate, StateFileChooser);
  ASSERT_EQ(game->chooser.nfilecount, 61);
  EXPECT_EQ(game->level.nlevelfile, "*.sav");
  for (const std::string& n : game->chooser.sfilenames) EXPECT_NE(n, "x.sav");
  Click(800, 660);  // "Next"
  EXPECT_EQ(game->chooser.nfilepage, 1);
  Click(25, 112);  // page 1 holds the 61st name alone, first place
  EXPECT_EQ(game->level.nlevelfile, "G060.sav");
  // Row 1 of page 1 is index 61, one past the last name.
  Click(25, 138);  // below it: nothing, the pick stays
  EXPECT_EQ(game->level.nlevelfile, "G060.sav");
  Click(450, 660);  // "Done"
  EXPECT_TRUE(game->chooser.bolfileconfirmed);
  do_showfiles(*game);
  EXPECT_EQ(confirmed, std::vector<std::string>{"G060.sav"});
}

TEST_F(FileChooser, NextIsUsableOnlyPastSixtyNames) {
  for (const int count : {0, 60, 61, 250}) {
    // Clears the round before, so the count on disk is exact whatever the order of the counts.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".sav") fs::remove(e.path());
    for (const std::string& n : Names(count)) Touch(dir / n);
    game->files.InvalidateCache();
    Open("", ".sav");
    do_showfiles(*game);
    ASSERT_EQ(game->buttons.nbuttons.size(), 2u);
    EXPECT_EQ(game->buttons.nbuttons[1].enabled, count > 60) << count;
    EXPECT_EQ(game->chooser.nfilecount, count);
  }
}

// The saved-game chooser of the game menu: Escape, or "Done" with nothing picked, is the
// main menu; a picked name that has no file behind it is the main menu too, logged.
TEST_F(FileChooser, TheSavedGameChooserGoesBackToTheMainMenuWithoutAGame) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool logged;
  };
  const Case cases[] = {
      {"Escape", [this] { game->flow.bolescheld = true; }, false},
      {"Done with nothing picked", [this] { chooser_key(*game, 13); }, false},
      {"a name without a file", [this] {
         // Leaves the name "NO", which no file in the folder carries.
         for (int vk : {int('N'), int('O'), 13}) chooser_key(*game, vk);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must see only its own log entry, not one left by an earlier case.
    fs::remove(dir / "Errorlog.txt");
    open_chooser(*game, true);
    ASSERT_EQ(game->flow.nstate, StateFileChooser);
    EXPECT_EQ(game->level.nlevelfile, "*.sav");
    c.act();
    do_showfiles(*game);
    EXPECT_EQ(game->flow.nstate, StateMainMenu);
    EXPECT_EQ(ErrorLogged("Error loading saved game"), c.logged);
  }
}

TEST_F(FileChooser, TypingReplacesTheSavePlaceholderAndEnterConfirms) {
  Touch(dir / "userlevel" / "mine.lev");
  game->files.InvalidateCache();
  Open("userlevel", ".lev");
  EXPECT_EQ(game->chooser.sfilenames, std::vector<std::string>{"mine.lev"});
  // Opening again replaces the first request unconfirmed, so its callback adds nothing to
  // `confirmed`.
  Open("", ".sav");
  EXPECT_EQ(game->chooser.nfilecount, 0);
  for (int vk : {'I', 'N', 'D', 'Y'}) chooser_key(*game, vk);
  EXPECT_EQ(game->level.nlevelfile, "INDY");
  chooser_key(*game, 13);
  chooser_key(*game, 'X');
  EXPECT_EQ(game->level.nlevelfile, "INDY") << "nothing more is typed once confirmed";
  do_showfiles(*game);
  EXPECT_EQ(confirmed, std::vector<std::string>{"INDY"});
}

}  // namespace
