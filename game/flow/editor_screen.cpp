/*
 * Runs the level editor: choosing what to open, setting a new level's size, placing tiles, saving,
 * autosaving and play-testing. `neditphase` steers it (0 choosing, 1 editing, 2 size), and the key
 * handler and the per-frame update branch on it. Tile and generator edits pass through Change,
 * which records an undo step and sets `dirty` and `checkstale`; the update later uses these for
 * the autosave and the level check. A play-test stores the level in memory, runs a saved copy as a
 * user level, and end_playtest puts the stored one back. start_edit has to run before the other
 * entry points, as it prepares the world, level and buttons.
 */
#include "game/flow/round_presentation.h"
#include "game/flow/editor_screen.h"

#include <cmath>
#include <string>

#include "engine/g2_group.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/game_input.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/core/world_settings.h"
#include "game/flow/change_scene.h"
#include "game/flow/file_chooser.h"
#include "game/flow/main_menu.h"
#include "game/flow/screen_frame.h"
#include "game/level/construction.h"
#include "game/level/editor_rules.h"
#include "game/level/grid_queries.h"
#include "game/level/level_check.h"
#include "game/level/level_files.h"
#include "game/level/level_generators.h"
#include "game/level/level_loading.h"
#include "game/level/tile_codes.h"
#include "game/render/buttons.h"
#include "engine/g2_input.h"

namespace {

constexpr int32_t kVkReturn = 0x0D, kVkSpace = 0x20, kVkAdd = 0x6B, kVkPlus = 0xBB, kVkF5 = 0x74;
// Compared with the sum of the frame times in `autosaveclock`.
constexpr double kAutosaveEvery = 60.0;
// Reserved for the play-test: StartPlaytest writes files under this name and end_playtest deletes
// them.
constexpr const char* kPlaytestName = "EDITOR-PLAYTEST";

EditorState& Ed(Game& g) { return g.editor; }

// Created on first use, so callers need no check for null.
editor::UndoStack& History(Game& g) {
  if (!g.editor.undo) g.editor.undo = std::make_shared<editor::UndoStack>(200);
  return *g.editor.undo;
}

// Built anew for each use, after any change of world, so that it carries the current world number.
GenContext Gen(Game& g) { return GenContext{g.level, g.rnd, g.progress.nwelt, g.settings.nobjflags.data()}; }

// Stamps the text with the scene time; DrawEditing shows it until 4 have passed since the stamp.
void Notice(Game& g, std::string text) {
  g.editor.sinfo = std::move(text);
  g.editor.infotime = g.clock.nroundtime;
}

// Every change of the level goes through here: one undo step, the checker and the
// autosave told.
template <class Fn>
void Change(Game& g, Fn&& fn) {
  // The history is given `g.level` alone, so `fn` should change nothing else that undo is expected
  // to bring back. The step count is read between `fn` and commit, and the level counts as changed
  // only if commit leaves that count as it was.
  editor::UndoStack& h = History(g);
  h.before(g.level);
  fn();
  const size_t n = h.undo_size();
  h.commit(g.level);
  if (h.undo_size() == n) {
    g.editor.dirty = true;
    g.editor.checkstale = true;
  }
}

// If freeing throws, the group is replaced by an empty one, so the editor goes on with a usable
// group instead of a half-freed one.
void free_engine(Game& g) {
  if (!g.engine) return;
  try {
    g.engine->FreeItems();
  } catch (...) {
    g.engine = std::make_unique<TG2Group>();
    g.write_errorlog("Error engine.FreeItems");
  }
}

bool CtrlHeld(const Game& g) {
  // Either Ctrl key counts; without an input device the answer is no.
  const TG2Input* in = engine_input(g);
  return in && (in->KeyState()[29] || in->KeyState()[157]);
}

// The world in the settings, with its level data and object settings, when the editor's
// level is to be built in another one.
void EnsureWorld(Game& g) {
  const std::string sWelt = "Welt" + std::to_string(g.progress.nwelt);
  // `sWelt` tells which world is loaded: for world 3 it is "Welt3", and a second call for the same
  // world returns here without loading. Set `nwelt` before calling.
  if (g.res.sWelt == sWelt) return;
  g.res.sWelt = sWelt;
  LoadingScope loading(g);
  if (!load_objsettings(g)) g.write_errorlog("Error loading objsettings");
  load_world_presentation(g, sWelt);
}

// The order of adding fixes the numbers editor_click receives: 0 main menu, 1 create, 2 load, 3
// environment, 4 restore. Keep the optional button last, so that the others hold their numbers.
void Buttons(Game& g) {
  clear_buttons(g);
  add_columnbutton(g, get_text(g, "Main Menu"), 640);
  if (Ed(g).neditphase == 0) {
    add_columnbutton(g, get_text(g, "Create a new level"), 140);
    add_columnbutton(g, get_text(g, "Load existing level"), 240);
    add_columnbutton(g, get_text(g, "Environment") + " " + g.res.sWelt, 340);
    if (Ed(g).autosaveoffered) add_columnbutton(g, get_text(g, "Restore autosaved level"), 440);
  }
}

void LeaveEditor(Game& g) {
  // Done first, while the edited level is still in memory. The timer then stays off until the menu
  // is set up.
  editor_autosave(g);
  set_timer_enabled(g, false);
  g.flow.nstate = StateLoading;
  reset_scenetime(g);
  g.flow.nnextstate = StateMainMenu;
  back_to_mainmenu(g);
  g.flow.nstate = StateMainMenu;
  set_timer_enabled(g, true);
}

// Common end of creating, loading and restoring a level. The history is cleared so that undo
// cannot bring back tiles of the previous level. As `dirty` is reset too, a caller whose level is
// in no file yet must set it again afterwards.
void EnterEditing(Game& g) {
  EditorState& e = Ed(g);
  e.neditphase = 1;
  g.flow.nstate = StateEditor;
  History(g).clear();
  e.checkstale = true;
  e.dirty = false;
  e.autosaveclock = 0;
  Buttons(g);
  reset_scenetime(g);
  set_timer_enabled(g, true);
}

// Returns from the file chooser with phase, history and `dirty` untouched, unlike EnterEditing.
void BackToEditor(Game& g) {
  g.flow.nstate = StateEditor;
  Buttons(g);
  reset_scenetime(g);
}

void OpenLoad(Game& g) {
  // What load_level does for an empty name, without clearing the door table of the level
  // still being edited should the player turn back.
  ChooserRequest r;
  r.folder = kUserLevelFolder;
  r.extension = ".lev";
  r.initial = "";
  r.on_confirm = [](Game& game) {
    std::string name = game.level.nlevelfile;
    // Cuts the name at the first ".lev", so "cave.lev" and "cave" lead to the same level.
    const size_t lev = name.find(".lev");
    if (lev != std::string::npos) name.resize(lev);
    game.flow.nstate = StateEditor;
    if (!name.empty() && is_safe_level_name(user_level_name(name))) {
      int32_t ph = 1;
      const LevelResult res = load_level(game, user_level_name(name), ph);
      if (res.loaded) {
        // Rounded because a cursor move starts from a whole cell.
        game.level.ncursorx = std::round(res.camerax);
        game.level.ncursory = std::round(res.cameray);
        EnterEditing(game);
        Notice(game, "Loaded level: " + name);
        return;
      }
    }
    // Reached when the name is empty or refused, or when loading fails.
    game.flow.nstate = StateEditor;
    BackToEditor(game);
  };
  r.on_escape = [](Game& game) { BackToEditor(game); };
  open_file_chooser(g, std::move(r));
}

void OpenSave(Game& g) {
  save_level(g, "");  // marks the level as edited and proposes its name
  ChooserRequest r;
  r.folder = kUserLevelFolder;
  r.extension = ".lev";
  r.initial = g.level.nlevelfile;
  r.savemode = true;
  r.on_confirm = [](Game& game) {
    std::string name = game.level.nlevelfile;
    const size_t lev = name.find(".lev");
    if (lev != std::string::npos) name.resize(lev);
    game.flow.nstate = StateEditor;
    // The conditions run left to right, so nothing is written for an empty or refused name.
    if (!name.empty() && is_safe_level_name(user_level_name(name)) && save_level(game, user_level_name(name)).loaded) {
      Notice(game, "Saved: " + name);
      // What the side file would bring back is now in the player's own level.
      game.files.Remove(editor::kAutosaveFile);
      // Otherwise the next autosave would write the side file again although nothing has changed.
      game.editor.dirty = false;
    } else {
      Notice(game, "Error saving level");
    }
    BackToEditor(game);
  };
  r.on_escape = [](Game& game) { BackToEditor(game); };
  open_file_chooser(g, std::move(r));
}

// Replaces the level by the one in the side file. If that cannot be read or decoded, the offer is
// withdrawn and the choosing screen stays.
void RestoreAutosave(Game& g) {
  std::vector<uint8_t> bytes;
  editor::Autosave a;
  if (!g.files.ReadFile(editor::kAutosaveFile, bytes) || !editor::decode_autosave(bytes, a)) {
    g.write_errorlog("Error loading editor autosave");
    Ed(g).autosaveoffered = false;
    Buttons(g);
    return;
  }
  // The world comes before the level size, which is worked out from the world number as well.
  if (a.nwelt != g.progress.nwelt) {
    g.progress.nwelt = a.nwelt;
    EnsureWorld(g);
  }
  editor::restore_snapshot(g.level, a.level);
  g.level.nlevelname = "New";
  g.level.ncursorx = float(a.cursorx);
  g.level.ncursory = float(a.cursory);
  calc_levelsize(g.level, g.progress.nwelt);
  Ed(g).autosaveoffered = false;
  EnterEditing(g);
  // EnterEditing has just cleared the flag, but the restored level is not yet in a user level, so
  // it must still count as unsaved.
  Ed(g).dirty = true;
  Notice(g, "Autosaved level restored");
}

void StartPlaytest(Game& g) {
  EditorState& e = Ed(g);
  bool start = false;
  // Looks for a start tile in the middle layer; both loops end at the first one found.
  for (int x = 0; x < GridLayer::kSize && !start; ++x)
    for (int y = 0; y < GridLayer::kSize && !start; ++y) start = g.level.levelmitte.at(x, y) == tile::kPlayerStart;
  if (!start) {
    Notice(g, "The level needs a start to be played");
    return;
  }
  // Taken before saving and starting, as the running game works in the same `g.level`. Cursor,
  // size and name are noted separately, and end_playtest sets them after the snapshot.
  e.playlevel = std::make_shared<editor::Snapshot>(editor::take_snapshot(g.level));
  e.playx = g.level.ncursorx;
  e.playy = g.level.ncursory;
  e.playmaxx = g.level.nlevelmaxx;
  e.playmaxy = g.level.nlevelmaxy;
  e.playname = g.level.nlevelname;
  if (!save_level(g, user_level_name(kPlaytestName)).loaded) {
    Notice(g, "Error saving level");
    // `playtest` is not set yet, so dropping the snapshot is enough to stay in the editor.
    e.playlevel.reset();
    return;
  }
  g.level.nlevelname = e.playname;
  e.playtest = true;
  // Must come before the level is entered: it writes `g.level`, which by then would be the level
  // being played.
  editor_autosave(g);
  enter_userlevel(g, kPlaytestName);
  // If the level did not get as far as StateAction, the test ends at once and the editor's level
  // is put back.
  if (g.flow.nstate != StateAction) end_playtest(g);
}

// `key` is the digit of the fill menu. The whole run is wrapped in one Change, so a single undo
// takes back everything a generator placed. The delete switch goes to generators 1 to 7; repair
// takes no such choice.
void RunGenerator(Game& g, int key) {
  GenContext c = Gen(g);
  const bool del = Ed(g).boleditdelete;
  Change(g, [&] {
    switch (key) {
      case 0: repair_level(c); break;
      case 1: init_levelblocks(c, del); break;
      case 2: init_levelmonster(c, del); break;
      case 3: init_leveltorches(c, del); break;
      case 4: init_leveltraps(c, del); break;
      case 5: init_levelitems(c, del); break;
      case 6: init_levelobj(c, del); break;
      case 7: init_levelobjvorne(c, del); break;
      default: break;
    }
  });
}

// Nearest whole cell, since the cursor holds fractions while it moves.
int CursorX(const Game& g) { return int(std::lround(g.level.ncursorx)); }
int CursorY(const Game& g) { return int(std::lround(g.level.ncursory)); }

void ChoosingKey(Game& g, int32_t vk) {
  EditorState& e = Ed(g);
  switch (vk) {
    case '1':
      e.neditphase = 2;
      // No size chosen: editor_update ignores fire until SizeKey has set one.
      e.nsize = 0;
      calc_levelsize(g.level, g.progress.nwelt);
      clear_buttons(g);
      add_columnbutton(g, get_text(g, "Main Menu"), 640);
      set_timer_enabled(g, true);
      break;
    case '2':
      EnsureWorld(g);
      OpenLoad(g);
      break;
    case '3': LeaveEditor(g); break;
    case '4':
      // Worlds run from 1 to 8 and wrap, so 8 is followed by 1. The buttons are rebuilt because
      // one of them shows the world's name.
      g.progress.nwelt = g.progress.nwelt >= 8 ? 1 : g.progress.nwelt + 1;
      EnsureWorld(g);
      Buttons(g);
      break;
    case '5':
      if (e.autosaveoffered) RestoreAutosave(g);
      break;
    default: break;
  }
}

void SizeKey(Game& g, int32_t vk) {
  static constexpr int32_t kSizes[6] = {21, 31, 41, 51, 61, 71};
  // The digit is the index plus one: '3' gives kSizes[2], which is 41. The list must match the one
  // in DrawSize.
  if (vk >= '1' && vk <= '6') Ed(g).nsize = kSizes[vk - '1'];
}

void FillMenuKey(Game& g, int32_t vk) {
  EditorState& e = Ed(g);
  if (vk >= '0' && vk <= '7') RunGenerator(g, vk - '0');
  else if (vk == '8') e.neditscene = 0;
  else if (vk == '9') e.boleditdelete = !e.boleditdelete;
}

void EditingKey(Game& g, int32_t vk) {
  EditorState& e = Ed(g);
  LevelState& lv = g.level;
  const int cx = CursorX(g), cy = CursorY(g);
  // With Ctrl held, keys other than Z and Y are swallowed, so Ctrl+C does not clear the front and
  // back layers.
  if (CtrlHeld(g)) {
    if (vk == 'Z' && History(g).undo(lv)) e.checkstale = e.dirty = true;
    if (vk == 'Y' && History(g).redo(lv)) e.checkstale = e.dirty = true;
    return;
  }
  // The fill menu takes the keys first, as the digits mean something else there: 0 repairs the
  // level instead of removing a tile.
  if (e.neditscene == editor::kFillMenu) {
    FillMenuKey(g, vk);
    return;
  }
  switch (vk) {
    case 'X': e.neditscene = editor::kFillMenu; break;
    case 'C':
      // Both layers are cleared in one undo step; the middle layer stays.
      Change(g, [&] {
        lv.levelvorne.clear();
        lv.levelhinten.clear();
      });
      break;
    case '5': case kVkAdd: case kVkPlus: e.neditlayer = (e.neditlayer + 1) % 3; break;
    case '0': Change(g, [&] { editor::remove_tile(lv, e.neditlayer, cx, cy); }); break;
    case '1':
      // `nedittilecount` is the last valid index, not the number of tiles, so the index may reach
      // it.
      if (e.nedittile < e.nedittilecount) ++e.nedittile;
      break;
    case '2':
      if (e.nedittile > 0) --e.nedittile;
      break;
    case '3':
      // From no scene or from the last one it goes to scene 1, otherwise one further. The tile
      // restarts at 1 because 0 is the remove entry.
      e.neditscene = e.neditscene >= editor::kScenes || e.neditscene == 0 ? (e.neditscene == 0 ? 1 : 1)
                                                                          : e.neditscene + 1;
      e.nedittile = 1;
      break;
    case '4':
      // The way back wraps as well: from scene 1, from no scene or from beyond the last, it goes
      // to the last scene.
      e.neditscene = e.neditscene <= 1 || e.neditscene > editor::kScenes ? editor::kScenes : e.neditscene - 1;
      e.nedittile = 1;
      break;
    case 'T': Change(g, [&] { editor::transport_key(lv, cx, cy); }); break;
    case 'L': OpenLoad(g); break;
    case 'P': OpenSave(g); break;
    case 'Q':
      e.sstat = load_levelstat(lv, g.files, g.errorlog, "");
      // The statistics are displayed early in the scene time, so the time starts over here.
      reset_scenetime(g);
      e.stattime = 0;
      break;
    case kVkF5: StartPlaytest(g); break;
    default: break;
  }
}

}  // namespace

// With `bolreset` the editor opens on the choosing screen with an empty level. Without it, as
// after a play-test, level, phase and chosen tile are kept, and just the entities, camera distance
// and buttons are renewed.
void start_edit(Game& game, bool bolreset) {
  guard(game.errorlog, "Error starting edit", [&] {
    EditorState& e = Ed(game);
    game.flow.bolscreenstarted = false;
    game.action.bolfirstframe = false;
    game.flow.nstate = StateEditor;
    game.flow.nhoverbutton = -1;
    if (bolreset) e.neditphase = 0;
    e.ncamdist = 0;
    free_engine(game);
    if (bolreset) {
      game.level.bolUserLevel = false;
      // A world outside 1 to 8 becomes 1 before its name is built and its data loaded.
      if (game.progress.nwelt < 1 || game.progress.nwelt > 8) game.progress.nwelt = 1;
      EnsureWorld(game);
      GenContext c = Gen(game);
      init_emptylevel(c, false, false);
      game.level.doortable = {};
      game.fx().stop_music();
      game.fx().play_music("Level");
      game.level.ncursorx = game.level.ncursory = 1;
      game.level.nlevelmaxx = game.level.nlevelmaxy = 0;
      e.neditscene = 0;
      e.nedittile = 1;
      e.neditlayer = 1;
      History(game).clear();
      e.dirty = false;
      e.checkstale = true;
      std::vector<uint8_t> bytes;
      editor::Autosave a;
      // Decoded here merely to see whether it is readable, so that no button is offered for a
      // broken file. RestoreAutosave reads it again.
      e.autosaveoffered = game.files.ReadFile(editor::kAutosaveFile, bytes) && editor::decode_autosave(bytes, a);
    }
    Buttons(game);
    reset_scenetime(game);
  });
}

void editor_click(Game& game, int32_t button) {
  EditorState& e = Ed(game);
  if (button == 0) {
    LeaveEditor(game);
    return;
  }
  if (e.neditphase != 0) return;
  // Button numbers skip the key for leaving, which is button 0: buttons 1 and 2 act as keys '1'
  // and '2', button 3 as '4' and button 4 as '5'.
  if (button >= 1 && button <= 4) ChoosingKey(game, button == 4 ? '5' : button == 3 ? '4' : '0' + button);
}

// Passes a key to the handler of the current phase. Fire and the arrows are not treated here:
// editor_update polls them, because it needs to know whether they are held.
void editor_key(Game& game, int32_t vk) {
  guard(game.errorlog, "Error do edit", [&] {
    EditorState& e = Ed(game);
    if (e.neditphase == 0) ChoosingKey(game, vk);
    else if (e.neditphase == 2) SizeKey(game, vk);
    else EditingKey(game, vk);
    (void)kVkReturn;
    (void)kVkSpace;
  });
}

// Returns false when no play-test is running, so a caller can tell whether the end of the level
// was handled here. The flag is cleared first, which makes a second call do nothing.
bool end_playtest(Game& game) {
  EditorState& e = Ed(game);
  if (!e.playtest) return false;
  e.playtest = false;
  set_timer_enabled(game, false);
  free_engine(game);
  if (game.bonusengine) {
    try {
      game.bonusengine->FreeItems();
    } catch (...) {
      game.bonusengine = std::make_unique<TG2Group>();
    }
  }
  game.files.Remove(user_level_name(kPlaytestName) + ".lev");
  // A saved level consists of several files, so each extension is removed along with the level
  // itself.
  for (const char* ext : {".lev", ".le1", ".le3", ".doo", ".cfg"}) {
    std::string p = std::string(kUserLevelFolder) + "/" + kPlaytestName + ext;
    game.files.Remove(p);
  }
  // Size, cursor and name follow the snapshot, so the noted values win over whatever the played
  // level left behind.
  if (e.playlevel) editor::restore_snapshot(game.level, *e.playlevel);
  e.playlevel.reset();
  game.level.bolUserLevel = false;
  game.level.bolLoadFailed = false;
  game.level.ncursorx = e.playx;
  game.level.ncursory = e.playy;
  game.level.nlevelmaxx = e.playmaxx;
  game.level.nlevelmaxy = e.playmaxy;
  game.level.nlevelname = e.playname;
  game.flow.nnextstate = StateEditor;
  game.flow.nprevstate = StateEditor;
  game.flow.bolleaving = false;
  game.flow.bolenginelock = game.flow.bolbonuslock = false;
  game.fx().stop_music();
  game.fx().play_music("Level");
  // Set before start_edit, which keeps the phase in this case and picks the buttons by it.
  e.neditphase = 1;
  e.checkstale = true;
  // False is essential: a reset would replace the level just restored by an empty one.
  start_edit(game, false);
  Notice(game, "Back from the play-test");
  set_timer_enabled(game, true);
  return true;
}

void editor_autosave(Game& game) {
  EditorState& e = Ed(game);
  // Restarted even if nothing is written, so the next interval counts from this call.
  e.autosaveclock = 0;
  // Outside the editing phase there is no level in work to keep, and an unchanged one is already
  // stored.
  if (!e.dirty || e.neditphase != 1) return;
  editor::Autosave a;
  a.level = editor::take_snapshot(game.level);
  a.nwelt = game.progress.nwelt;
  a.cursorx = CursorX(game);
  a.cursory = CursorY(game);
  a.sizex = game.level.nlevelmaxx;
  a.sizey = game.level.nlevelmaxy;
  const std::vector<uint8_t> bytes = editor::encode_autosave(a);
  // `dirty` is cleared only after a successful write; after a failure the next autosave tries
  // again.
  if (game.files.WriteFileAtomic(editor::kAutosaveFile, bytes.data(), bytes.size())) e.dirty = false;
  else game.write_errorlog("Error writing editor autosave");
}

void editor_update(Game& game, float dt) {
  EditorState& e = Ed(game);
  LevelState& lv = game.level;
  FlowVars& f = game.flow;
  if (f.bolescheld) {
    f.bolescheld = false;
    // Every frame without a scene picks the walls, so the scene Escape clears is the fill
    // menu's; from a tile scene it goes back to the main menu.
    if (e.neditphase == 1 && e.neditscene == editor::kFillMenu) {
      e.nedittile = 1;
      e.neditscene = 0;
    } else {
      LeaveEditor(game);
      return;
    }
  }
  if (e.neditphase == 2) {
    const bool fire = key_fire(game);
    // Needs a fresh press, not a held key, and a chosen size.
    if (fire && !e.firewas && e.nsize > 0) {
      lv.nlevelmaxx = lv.nlevelmaxy = e.nsize;
      EnsureWorld(game);
      GenContext c = Gen(game);
      // Size 71 is the Treasure Chamber, which is passed on as a flag.
      init_emptylevel(c, false, e.nsize == 71);
      lv.doortable = {};
      // With y growing upwards, x = 1 and the greatest y put the cursor at the top left of the new
      // level.
      lv.ncursorx = 1;
      lv.ncursory = float(lv.nlevelmaxy);
      EnterEditing(game);
      e.dirty = true;
    }
    e.firewas = fire;
    return;
  }
  if (e.neditphase != 1) return;

  // Cursor: a move starts on a whole cell; without a key it runs on to the next one.
  const int dx = key_right(game) ? 1 : key_left(game) ? -1 : 0;
  // Sideways wins over up and down, so the cursor moves along one axis at a time.
  const int dy = dx != 0 ? 0 : key_up(game) ? 1 : key_down(game) ? -1 : 0;
  if (dx > 0) e.neditdir = 3;
  else if (dx < 0) e.neditdir = 2;
  else if (dy > 0) e.neditdir = 0;
  else if (dy < 0) e.neditdir = 1;
  // `neditdir` outlasts the key. After right is released, dx is 0 but lastx is still 1, which lets
  // cursor_step finish the move to the next cell.
  const int lastx = e.neditdir == 3 ? 1 : e.neditdir == 2 ? -1 : 0;
  const int lasty = e.neditdir == 0 ? 1 : e.neditdir == 1 ? -1 : 0;
  lv.ncursorx = editor::cursor_step(lv.ncursorx, dx, lastx, dt);
  lv.ncursory = editor::cursor_step(lv.ncursory, dy, lasty, dt);

  // N / M: the camera nearer or farther while held.
  const TG2Input* in = engine_input(game);
  // The limit is tested before the step, so it can be passed by one frame: 9.9 with dt 0.05
  // becomes 10.3 and then stops.
  if (in && in->KeyState()[49] && e.ncamdist < 10) e.ncamdist += 8 * dt;
  if (in && in->KeyState()[50] && e.ncamdist > 0) e.ncamdist -= 8 * dt;

  if (e.neditscene == 0 && e.neditphase == 1) e.neditscene = 1;
  e.nedittilecount = int32_t(editor::scene_tiles(e.neditscene).size()) - 1;
  // A set of 12 tiles has 11 as its last index, and an index kept from a longer set is pulled back
  // to it. An empty set would give -1, hence the floor of 0.
  if (e.nedittile > e.nedittilecount) e.nedittile = std::max(0, e.nedittilecount);
  e.neditcode = editor::scene_code(e.neditscene, e.nedittile);

  // Fire sets the tile; held, it paints every whole cell the cursor reaches.
  const bool fire = key_fire(game);
  const int cx = CursorX(game), cy = CursorY(game);
  // The tolerance absorbs float rounding in the cursor's steps.
  const bool whole = std::fabs(lv.ncursorx - float(cx)) < 1e-3f && std::fabs(lv.ncursory - float(cy)) < 1e-3f;
  // A new press sets the nearest cell at once. While held, fire waits for a whole cell other than
  // the last painted: moving from 4 to 5 paints at 4.0, skips 4.4 and paints again at 5.0. Without
  // that test each frame would place the same tile again.
  if (fire && e.neditscene >= 1 && e.neditscene <= editor::kScenes &&
      (!e.firewas || (whole && (cx != e.lastpaintx || cy != e.lastpainty)))) {
    bool taken = false;
    Change(game, [&] {
      if (e.neditcode == 0) editor::remove_tile(lv, e.neditlayer, cx, cy);
      else taken = editor::place_tile(lv, game.rnd, uint8_t(e.neditcode), e.neditlayer, cx, cy).middleTaken;
    });
    if (taken) game.fx().play_sfx(Sfx(1), float(cx), float(cy), 0);
    e.lastpaintx = cx;
    e.lastpainty = cy;
  }
  // -1 is no cell, so after a release the next stroke starts without a remembered one.
  if (!fire) e.lastpaintx = e.lastpainty = -1;
  e.firewas = fire;

  // The check runs once after a change instead of in every frame, and its text stays until the
  // next one.
  if (e.checkstale) {
    e.checkstale = false;
    // The edited marker is the editor's own stamp on every level it saves: checked as the
    // level a player gets, without it.
    LevelState copy = lv;
    // Removed from the copy alone; the level being edited keeps its marker.
    if (has_edited_marker(copy)) copy.levelvorne.set(99, 99, 0);
    const levelcheck::Report r = levelcheck::CheckLevel(copy, 0, game.progress.nwelt);
    e.checkok = r.ok() ? 1 : 0;
    // Only the first problem is shown, with its cell in brackets if it has one; a negative x means
    // the problem belongs to no cell.
    e.checktext = r.ok() ? "Level check: the exit can be reached" : "Level check: " + r.problems.front().rule + " " +
                                                                      (r.problems.front().x >= 0
                                                                           ? "(" + std::to_string(r.problems.front().x) +
                                                                                 ", " + std::to_string(r.problems.front().y) + ") "
                                                                           : std::string()) +
                                                                      r.problems.front().message;
  }

  e.autosaveclock += dt;
  if (e.autosaveclock >= kAutosaveEvery) editor_autosave(game);
}

void do_edit(Game& game) {
  guard(game.errorlog, "Error do edit", [&] {
    screen_frame(game, "Edit", [&] { draw_editor(game); });
  });
}
