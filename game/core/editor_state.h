#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace editor {
class UndoStack;
struct Snapshot;
}  // namespace editor

// The level editor's state (game state 12) while the game runs.
struct EditorState {
  uint8_t neditphase = 0;  // 0 new or existing, 1 editing, 2 the size of a new level
  uint8_t neditscene = 0;  // 0 none, 1..7 tile scenes, 8 the fill menu
  int32_t nedittile = 1, nedittilecount = 0, neditcode = 0;
  int32_t neditlayer = 1;  // 0 front, 1 middle, 2 back
  bool boleditdelete = false;
  uint8_t neditdir = 0;    // 0 up, 1 down, 2 left, 3 right
  float ncamdist = 0;
  int32_t nsize = 0;       // the size chosen in phase 2 (71: the treasure chamber), 0 none

  std::string sstat;       // the statistics text of Q
  double stattime = -100;  // screen time it was asked for
  std::string sinfo;       // a one-line notice (saved, restored, play-test refused ...)
  double infotime = -100;

  bool firewas = false;    // Fire was held the frame before
  int lastpaintx = -1, lastpainty = -1;

  // Undo history of the level being edited.
  std::shared_ptr<editor::UndoStack> undo;
  // Changes since the last autosave, and the editing time since it.
  bool dirty = false;
  double autosaveclock = 0;
  bool autosaveoffered = false;  // the choice screen offers the side file back

  // The checker's verdict on the level as it stands: 1 passes, 0 fails, -1 not checked.
  int32_t checkok = -1;
  std::string checktext;
  bool checkstale = true;

  // F5: the level as it was, the cursor and the name, while it is played.
  bool playtest = false;
  std::shared_ptr<editor::Snapshot> playlevel;
  float playx = 1, playy = 1;
  int32_t playmaxx = 1, playmaxy = 1;
  std::string playname;

  std::set<int32_t> missingpreview;  // preview codes already reported missing
};
