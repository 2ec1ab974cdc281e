#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Game;

// The file chooser screen (StateFileChooser): the names of one folder's files of one
// extension, 60 to a page in three columns of 20, a typed or clicked name, "Done" and
// "Next". Saved games, user levels and the level editor open it.
struct ChooserRequest {
  std::string folder;     // game path of the folder; empty: the game's own folder
  std::string extension;  // ".sav", ".lev"
  std::string initial;    // `nlevelfile` as the chooser opens ("*.sav" while none is picked)
  bool savemode = false;  // the title asks for a name to save under
  // Runs once the choice is confirmed ("Done" or Enter), with `nlevelfile` holding it.
  std::function<void(Game&)> on_confirm;
  // Escape; none: the main menu keeping its demo level.
  std::function<void(Game&)> on_escape;
};

// Lists the folder, sets up the buttons and enters StateFileChooser.
void open_file_chooser(Game& game, ChooserRequest request);

// The chooser's rules, without a screen.
// The names of a listing that the chooser shows: regular files with the extension (any
// case), names the game may open (no "..", separators or control characters), sorted
// without regard to case, at most 500.
std::vector<std::string> chooser_names(const std::vector<std::string>& listing, std::string_view extension);
// "Next": the page after `page` for `count` names (only past 60 names), back to 0 after
// the last page that holds names; never past page 3.
int32_t chooser_next_page(int32_t page, int32_t count);
// The index a click on the list at client pixels (mx, my) picks on `page`, for a window
// scaled by (sx, sy) from 1024 x 768.
int32_t chooser_click_index(float mx, float my, float sx, float sy, int32_t page);
// A key (Windows virtual-key code) typed into `name`: digits, letters (always upper case)
// and '-' while it is shorter than 20, Backspace. True for Enter.
bool chooser_type(std::string& name, int32_t vk);

// One frame of StateFileChooser ("Do_showfiles"; "Can not Canrender in Showfiles").
void do_showfiles(Game& game);
// A click anywhere on the chooser: "Done", "Next" or a name of the list.
void chooser_click(Game& game, int32_t button);
// A key pressed on the chooser (virtual-key code).
void chooser_key(Game& game, int32_t vk);
