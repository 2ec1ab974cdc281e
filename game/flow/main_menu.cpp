/*
 * Runs the main menu: its button column, the demo level shown behind it, the idle switch to other
 * screens and the way out of the program. start_menu makes the buttons and, when needed, the demo
 * level. From then on do_menu runs once a frame and checks Escape, then idle time, before it
 * draws. A click arrives by button number in mainmenu_click, which hands over to the next screen.
 * bolmenulevel is the shared sign that a demo level stands and its wander box is valid.
 */
#include "game/flow/main_menu.h"
#include "game/flow/round_presentation.h"
#include "game/flow/online_scores.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/g2_group.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/action_hints.h"
#include "game/flow/credits_screen.h"
#include "game/flow/game_menu.h"
#include "game/flow/extras_screen.h"
#include "game/flow/help_screen.h"
#include "game/flow/loading_screen.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/level/construction.h"
#include "game/level/grid_queries.h"
#include "game/level/level_files.h"
#include "game/render/buttons.h"
#include "game/render/menu_pictures.h"
#include "game/render/scene_target.h"

namespace {

// An absent group is left alone. If freeing throws, a new empty group takes the old one's place,
// so the pointer stays usable and the failure is only logged.
void free_items(Game& game, bool bonus) {
  auto& group = bonus ? game.bonusengine : game.engine;
  if (!group) return;
  try {
    group->FreeItems();
  } catch (...) {
    group = std::make_unique<TG2Group>();
    game.write_errorlog(bonus ? "Error bonusengine.FreeItems" : "Error engine.FreeItems");
  }
}

bool level_exists(const Game& game, int32_t world, int32_t place) {
  return game.files.Exists(campaign_level_name(world, place) + ".lev");
}

// Until every world has its levels the demo comes from the worlds that have a first one.
std::vector<int32_t> worlds_with_levels(const Game& game) {
  std::vector<int32_t> worlds;
  for (int32_t w = 1; w <= 8; ++w)
    if (level_exists(game, w, 1)) worlds.push_back(w);
  return worlds;
}

// The order of the calls gives each button its number, from 0 for StartGame to 4 for QuitGame, and
// mainmenu_click switches on those numbers. Moving a button here means moving its case there.
void mainmenu_buttons(Game& game) {
  clear_buttons(game);
  game.flow.bolscreenstarted = false;
  game.flow.bolleaving = false;
  add_columnbutton(game, get_text(game, "StartGame"), 230);
  add_columnbutton(game, get_text(game, "EditLevel"), 320);
  add_columnbutton(game, get_text(game, "Highscores"), 410);
  add_columnbutton(game, get_text(game, "Extras"), 500);
  add_columnbutton(game, get_text(game, "QuitGame"), 590);
  game.flow.nhoverbutton = -1;
}

// Empties both groups, picks a level, loads its world's data if that changed, builds it and
// measures the box the camera may wander in. bolmenulevel is false from before the pick until the
// very end, so an early return leaves the menu without a demo level.
void build_demolevel(Game& game) {
  FlowVars& f = game.flow;
  MenuState& m = game.menu;
  free_items(game, false);
  free_items(game, true);
  set_ambient(game, StateMainMenu);
  f.bolleaving = false;
  game.errorlog.marker("Start StartScenemenu");
  game.fx().clear_particles();
  // The pointer starts in the middle of the window.
  m.nmousex = 512.0f * f.nscalex;
  m.nmousey = 384.0f * f.nscaley;
  load_menudata(game);

  const std::vector<int32_t> worlds = worlds_with_levels(game);
  m.bolmenulevel = false;
  if (worlds.empty()) {
    game.write_errorlog("Error start menu: no demo level");
    return;
  }
  // The draw is an index into the list, not a world number: with worlds 1, 2 and 5 present, index
  // 2 gives world 5.
  const int32_t world = worlds[size_t(game.Random(int32_t(worlds.size())))];
  int32_t place = demo_place(game.Random(4));
  // Place 1 is sure to exist, because worlds_with_levels lists a world only when its first level
  // is there.
  if (!level_exists(game, world, place)) place = 1;
  game.progress.nwelt = world;
  // Levels count on through the worlds, five to each: world 3, place 4 is level 2 * 5 + 4 = 14.
  game.progress.nlevel = (world - 1) * 5 + place;
  const std::string sWelt = "Welt" + std::to_string(world);
  // World settings and presentation are loaded only when the world differs from the last one
  // loaded.
  if (game.res.sWelt != sWelt) {
    game.res.sWelt = sWelt;
    LoadingScope loading(game);
    if (!load_objsettings(game.settings, game.files, sWelt)) game.write_errorlog("Error loading objsettings");
    load_world_presentation(game, sWelt);
  }
  game.action.sworldname = get_text(game, world_name(world));
  f.sloadheadline = get_text(game, "Loading music");
  // An idle menu also comes through here with no loading screen up, so a loading frame is drawn
  // only in that state.
  if (f.nstate == StateLoading) draw_loading(game);
  game.fx().stop_music();
  game.fx().play_music("Menu");

  // The demo is built like a level the menu shows: no player on its start.
  const uint8_t next = f.nnextstate;
  f.nnextstate = StateMainMenu;
  game.level.bolUserLevel = false;
  init_level(game);
  // The state that was pending before the build is put back, so building a demo does not redirect
  // the game.
  f.nnextstate = next;
  if (game.level.bolLoadFailed) {
    // The failure ends here: the flag is cleared and the entities are dropped. With bolmenulevel
    // still false, the next start_menu tries again even when asked to keep the level.
    game.level.bolLoadFailed = false;
    free_items(game, false);
    return;
  }
  calc_levelsize(game.level, world);
  m.nlevelmaxx = float(game.level.nlevelmaxx);
  m.nlevelmaxy = float(game.level.nlevelmaxy);
  m.nlevelminx = m.nlevelminy = 100.0f;
  // The scan can only widen the box, down from 100 and up from the calculated size, to take in
  // each filled cell of the middle layer.
  const GridLayer& mitte = game.level.levelmitte;
  for (int x = 0; x < GridLayer::kSize; ++x)
    for (int y = 0; y < GridLayer::kSize; ++y)
      if (mitte.at(x, y) != 0) {
        m.nlevelminx = std::min(m.nlevelminx, float(x));
        m.nlevelminy = std::min(m.nlevelminy, float(y));
        m.nlevelmaxx = std::max(m.nlevelmaxx, float(x));
        m.nlevelmaxy = std::max(m.nlevelmaxy, float(y));
      }
  // The camera starts at the middle of the box: filled columns 10 to 30 put it at x = 20.
  m.nmenux = (m.nlevelminx + m.nlevelmaxx) / 2;
  m.nmenuy = (m.nlevelminy + m.nlevelmaxy) / 2;
  m.bolmenulevel = true;
  forget_menu_scene(game);
  reset_scenetime(game);
  game.errorlog.marker("End Startscenemenu");
}

// An Escape pressed in the first second is not used up. Released in time it does nothing; still
// held once the clock passes 1 s, it quits.
bool escape_quits(Game& game) {
  if (!(game.flow.bolescheld && game.clock.nroundtime > 1.0)) return false;
  game.flow.bolescheld = false;
  quit_game(game);
  return true;
}

// One of four equal draws: credits, high scores, help or a fresh demo level. Without a high score
// screen, that draw gives a fresh demo too.
void attract(Game& game) {
  FlowVars& f = game.flow;
  f.bolattract = true;
  f.bolscreenstarted = false;
  switch (game.Random(4)) {
    case 0: start_credits(game); break;
    case 1:
      if (game.hooks.start_high) {
        game.fx().play_music("Highscore");
        game.hooks.start_high();
        f.nstate = StateHighscores;
        reset_scenetime(game);
      } else {
        start_menu(game, false);
        f.nstate = StateMainMenu;
      }
      break;
    case 2: start_help(game); break;
    default:
      start_menu(game, false);
      // do_menu also serves the game menu, so an idle game menu ends up at the main menu here.
      f.nstate = StateMainMenu;
      break;
  }
}

}  // namespace

int32_t demo_place(int32_t draw) {
  static constexpr int32_t kPlaces[4] = {1, 2, 1, 4};
  // A draw outside 0 to 3 takes the nearest end: -1 gives place 1, 9 gives place 4.
  return kPlaces[std::clamp(draw, 0, 3)];
}

void load_menudata(Game& game) {
  if (game.menu.bolmenudata) return;
  // Set before the loading, so a missing picture or sound is logged once and not tried again on
  // each return to the menu.
  game.menu.bolmenudata = true;
  game.errorlog.marker("Start LoadMenuData");
  game.flow.sloadheadline = get_text(game, "Loading SFX");
  guard(game.errorlog, "Error loading Soundfiles menu", [&] { game.sound.load_soundfx(GameSound::kEffectFile, GameSound::kEffectCount); });
  game.flow.sloadheadline = get_text(game, "Loading Menu");
  if (game.flow.nstate == StateLoading) draw_loading(game);
  LoadingScope loading(game);
  bool first = true, rest = true;
  for (std::string_view name : {menupic::bar_empty, menupic::mauszeiger, menupic::portrait1, menupic::portrait2,
                                menupic::credits1, menupic::credits2})
    first = load_texture(game, name) && first;
  for (std::string_view name :
       {menupic::pause, menupic::gameover, menupic::info, menupic::bar1_full, menupic::cursorkeys, menupic::wasdkeys,
        menupic::altspacekeys, menupic::joystick, menupic::button, menupic::button_shadow, menupic::upgradebutton,
        menupic::upgradebutton_shadow, menupic::infofeld, menupic::infofeld_shadow})
    rest = load_texture(game, name) && rest;
  for (std::string_view name : menupic::icons) rest = load_texture(game, name) && rest;
  if (!first) game.write_errorlog("Error loading menu textures");
  if (!rest) game.write_errorlog("Error load Menu");
  game.errorlog.marker("End LoadMenuData");
}

// The buttons come first, so they are there even when building the demo fails. The timer is
// switched on outside the guard, so a failure does not leave the menu standing still.
void start_menu(Game& game, bool keepLevel) {
  guard(game.errorlog, "Error start menu", [&] {
    mainmenu_buttons(game);
    if (!keepLevel || !game.menu.bolmenulevel) build_demolevel(game);
  });
  if (!timer_enabled(game)) set_timer_enabled(game, true);
}

void back_to_mainmenu(Game& game) {
  start_menu(game, true);
  game.flow.nstate = StateMainMenu;
  reset_scenetime(game);
}

void quit_game(Game& game) {
  set_timer_enabled(game, false);
  free_items(game, false);
  close_main_window(game);
}

void do_menu(Game& game) {
  guard(game.errorlog, "DO_menu", [&] {
    if (escape_quits(game)) return;
    if (game.clock.nroundtime > 40.0) {
      attract(game);
      return;
    }
    // The attract screens are over once the menu shows again.
    game.flow.bolattract = false;
    screen_frame(game, "Menu", [&] {
      draw_menubackground(game);
      draw_menuoverlay(game);
    });
  });
}

// Cases that open a screen break and end the attract mode; quitting, a missing hook or an unknown
// number returns and leaves it as it was.
void mainmenu_click(Game& game, int32_t button) {
  FlowVars& f = game.flow;
  switch (button) {
    case 0:
      start_gamemenu(game);
      break;
    case 1:
      if (!game.hooks.start_edit) return;
      // The timer is off while the editor is set up, so no timed step runs on a half-prepared
      // screen.
      set_timer_enabled(game, false);
      game.hooks.start_edit();
      f.nnextstate = StateEditor;
      set_timer_enabled(game, true);
      break;
    case 2:
      if (!game.hooks.start_high) return;
      f.sloadheadline = get_text(game, "Loading Menu");
      start_loading(game);
      read_onlinescores(game, false);
      game.fx().play_music("Highscore");
      game.hooks.start_high();
      f.nstate = StateHighscores;
      reset_scenetime(game);
      break;
    case 3:
      start_extras(game);
      break;
    case 4:
      quit_game(game);
      return;
    default:
      return;
  }
  f.bolattract = false;
}
