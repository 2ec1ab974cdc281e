/*
 * Lets the player click or type a file name and hands the result to whoever opened the screen.
 * open_file_chooser stores the request's callbacks, lists the folder and switches the state; from
 * then on clicks and keys only change `nlevelfile`, the page or the confirmed flag. The next
 * do_showfiles acts on Escape or on that flag before it draws, so a callback runs from the frame
 * and not from the input handler. The stored callbacks are dropped before one is called, which
 * leaves it free to open the chooser again.
 */
#include "game/flow/file_chooser.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/core/ini_file.h"
#include "game/flow/loading_screen.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_background.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/scores/saved_game.h"

namespace {

constexpr TG2Color kOrange{255, 187, 0, 255};
constexpr int32_t kColumnNames = 20;
// Limits typing only: a longer name can still be picked from the list.
constexpr size_t kMaxTyped = 20;

bool ends_with_nocase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && ini::EqualNoCase(s.substr(s.size() - tail.size()), tail);
}

// The wall of the world last loaded behind the list, as on the loading screen.
void draw_wall(Game& game) {
  guard(game.errorlog, "Can not render in Showfiles", [&] {
    const TG2Texture2DBase* wall = game.res.texturestemp ? game.res.texturestemp->FindTexture("hwall01.png") : nullptr;
    // Without the texture or the renderer the list is drawn with no wall behind it.
    if (!wall || !game.app || !game.app->Render2D()) return;
    if (game.app->RenderModes()) game.app->RenderModes()->BlendModeNormal();
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j)
        game.app->Render2D()->DrawRect(float(i * 128), float(j * 128), 128, 128, TG2Color(187, 187, 187, 255), wall);
  });
}

void escape_chooser(Game& game) {
  ChooserState& c = game.chooser;
  // Copied out first, because the member is cleared below and the callback may fill it again
  // through open_file_chooser.
  auto on_escape = c.on_escape;
  c.on_confirm = nullptr;
  c.on_escape = nullptr;
  start_loading(game);
  if (on_escape) {
    on_escape(game);
  } else {
    back_to_mainmenu(game);
    game.flow.nnextstate = StateMainMenu;
  }
}

void act_on_choice(Game& game) {
  ChooserState& c = game.chooser;
  c.bolfileconfirmed = false;
  auto on_confirm = std::move(c.on_confirm);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  c.on_confirm = nullptr;
  c.on_escape = nullptr;
  if (on_confirm) {
    on_confirm(game);
  } else {
    back_to_mainmenu(game);
    game.flow.nnextstate = StateMainMenu;
  }
}

}  // namespace

std::vector<std::string> chooser_names(const std::vector<std::string>& listing, std::string_view extension) {
  std::vector<std::string> names;
  for (const std::string& n : listing) {
    if (!ends_with_nocase(n, extension) || !safe_file_name(n)) continue;
    names.push_back(n);
  }
  // Compares case-folded characters as unsigned, so bytes above 127 sort after ASCII; when one
  // name is the start of the other, the shorter comes first. Names that differ only in case keep
  // their listing order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const char x = ini::FoldCase(a[i]), y = ini::FoldCase(b[i]);
      if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
  });
  // Cut after sorting, so the names kept are the first in the alphabet and not the first the
  // folder happened to list.
  if (names.size() > size_t(ChooserState::kMaxNames)) names.resize(ChooserState::kMaxNames);
  return names;
}

int32_t chooser_next_page(int32_t page, int32_t count) {
  if (count > 60) page += 1;
  // Wraps by count: with 150 names the pages run 0, 1, 2, then 3 is refused because 150 < 180 and
  // page 0 follows. With 60 names or fewer the page never advances.
  if ((page > 1 && count < 120) || (page > 2 && count < 180) || page > 3) page = 0;
  return page;
}

int32_t chooser_click_index(float mx, float my, float sx, float sy, int32_t page) {
  const int32_t column = mx < 340 * sx ? 0 : mx < 660 * sx ? 1 : 2;
  // Rounding makes each row reach half a row height to both sides of its centre. At scale 1 on
  // page 1, a click at (400, 164) gives column 1 and row 52 / 26 = 2, so index 60 + 20 + 2 = 82.
  // The result may lie past the last name; the caller checks it.
  int32_t row = int32_t(std::nearbyint(((my - 112) / sy) / 26));
  if (row < 0) row = 0;
  return ChooserState::kPageNames * page + kColumnNames * column + row;
}

bool chooser_type(std::string& name, int32_t vk) {
  if (vk == 13) return true;
  // Handled before the length limit, so a full name can still be shortened.
  if (vk == 8) {
    if (!name.empty()) name.pop_back();
    return false;
  }
  if (name.size() >= kMaxTyped) return false;
  // The virtual-key codes of digits and letters equal their ASCII codes, so the cast gives the
  // character itself.
  if (vk >= 48 && vk <= 57) name += char(vk);
  else if (vk >= 65 && vk <= 90) name += char(vk);
  else if (vk == 189) name += '-';
  return false;
}

void open_file_chooser(Game& game, ChooserRequest request) {
  ChooserState& c = game.chooser;
  // Emptied before the listing, so a failed one shows no names instead of those of the previous
  // folder.
  c.nfilecount = 0;
  c.sfilenames.clear();
  c.bolsavemode = request.savemode;
  c.bolfileconfirmed = false;
  c.on_confirm = std::move(request.on_confirm);
  c.on_escape = std::move(request.on_escape);
  game.level.nlevelfile = request.initial;
  // readfiles: the directory's own order is arbitrary, folders are no files.
  guard(game.errorlog, "Error occured in readfiles", [&] {
    c.sfilenames = chooser_names(game.files.List(request.folder, "*" + request.extension), request.extension);
    c.nfilecount = int32_t(c.sfilenames.size());
  });
  // start_showFiles
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  c.nfilepage = 0;
  // The order matters: chooser_click and set_buttonenabled know "Done" as button 0 and "Next" as
  // button 1.
  add_rowbutton(game, get_text(game, "Done"), 400);
  add_rowbutton(game, get_text(game, "Next"), 760);
  game.flow.nhoverbutton = -1;
  game.flow.bolescheld = false;
  game.flow.nstate = StateFileChooser;
  reset_scenetime(game);
}

void do_showfiles(Game& game) {
  guard(game.errorlog, "Do_showfiles", [&] {
    FlowVars& f = game.flow;
    ChooserState& c = game.chooser;
    // Escape is looked at first and so wins over a choice confirmed in the same frame. Both
    // branches return without drawing, since the callback may already have moved the game to
    // another state.
    if (f.bolescheld) {
      f.bolescheld = false;
      escape_chooser(game);
      return;
    }
    if (c.bolfileconfirmed) {
      act_on_choice(game);
      return;
    }
    // "Next" only when there is a second page.
    set_buttonenabled(game, 1, c.nfilecount > ChooserState::kPageNames);
    screen_frame(game, "Showfiles", [&] {
      draw_wall(game);
      const std::string& chosen = game.level.nlevelfile;
      guard(game.errorlog, "Can not display files in Showfiles", [&] {
        const int32_t first = ChooserState::kPageNames * c.nfilepage;
        for (int32_t i = first; i < first + ChooserState::kPageNames && i < c.nfilecount; ++i) {
          const int32_t k = i - first;
          // Fills a column downwards before starting the next: index 85 on page 1 has k = 25, so
          // column 1 and row 5, drawn at x = 340 and y = 210.
          const float x = 20.0f + 320.0f * float(k / kColumnNames), y = 80.0f + 26.0f * float(k % kColumnNames);
          const std::string& name = c.sfilenames[size_t(i)];
          // Only an exact match, case and extension included, is highlighted.
          if (name == chosen) draw_textcolor(game, name, false, kOrange, 0.4f, y, x);
          else draw_text(game, name, false, 0.4f, y, x);
        }
      });
      guard(game.errorlog, "Can not display text in Showfiles", [&] {
        draw_textcolor(game, get_text(game, c.bolsavemode ? "Select a file to save" : "Select a file to open"), true,
                       kOrange, 0.5f, 20, 0);
      });
      guard(game.errorlog, "Can not display filename", [&] {
        const size_t lev = chosen.find(".lev");
        // Hides a ".lev" extension; when there is none, find returns npos and the whole name is
        // shown, as with "*.sav".
        draw_text(game, get_text(game, "Selected filename:") + " " + chosen.substr(0, lev), true, 0.35f, 610, 0);
      });
      draw_buttons(game);
      draw_cursor(game);
    });
  });
}

void chooser_click(Game& game, int32_t button) {
  ChooserState& c = game.chooser;
  if (button == 0) {
    c.bolfileconfirmed = true;
  } else if (button == 1) {
    c.nfilepage = chooser_next_page(c.nfilepage, c.nfilecount);
  } else {
    // Every button value other than 0 and 1 counts as a click on the list. It selects without
    // confirming, and an index past the last name keeps the current selection.
    guard(game.errorlog, "Error reading level files", [&] {
      const int32_t i = chooser_click_index(game.menu.nmousex, game.menu.nmousey, game.flow.nscalex,
                                            game.flow.nscaley, c.nfilepage);
      if (i >= 0 && i < c.nfilecount) game.level.nlevelfile = c.sfilenames.at(size_t(i));
    });
  }
}

void chooser_key(Game& game, int32_t vk) {
  ChooserState& c = game.chooser;
  // Once confirmed, the name must stay as it is until the next frame acts on it.
  if (c.bolfileconfirmed) return;
  std::string& name = game.level.nlevelfile;
  // "*.sav" only says that nothing is picked yet: typing starts a name of its own.
  if (name == "*.sav" && vk != 13) name.clear();
  if (chooser_type(name, vk)) c.bolfileconfirmed = true;
}
