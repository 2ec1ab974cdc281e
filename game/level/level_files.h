#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/level_state.h"

class ErrorLog;
namespace platform {
class FileSystem;
}

// What load_level and save_level need from the rest of the game. The screens they lead
// to (file chooser, main menu, refusal screen) belong to the flow; these routines say
// which one in their result and the caller opens it.
struct LevelIo {
  platform::FileSystem& files;
  ErrorLog& log;
  int& nwelt;       // the world the level is played in (progress record)
  int& neditstate;  // the editor's state: 0 choosing new/existing, 1 editing
  bool mainMenu = false;  // the game state or the next game state is the main menu
  bool inEditor = false;  // the game state is the editor
};

enum class LevelScreen {
  None,        // stay where we are
  FileChooser, // open the chooser (load or save mode, see LevelResult::saveMode)
  MainMenu,    // a user level is missing, unreadable or badly named
  Refusal,     // a campaign level is edited, unreadable or badly named (state 28)
};

struct LevelResult {
  bool loaded = false;  // the layers now hold the requested level (or it was saved)
  LevelScreen screen = LevelScreen::None;
  bool saveMode = false;
  // Where the camera goes: (1, 1), or the last editor-cursor item of the level.
  float camerax = 1, cameray = 1;
  // The main menu's demo level is viewed from its middle.
  bool centreView = false;
  float viewx = 0, viewy = 0;
};

constexpr const char* kUserLevelFolder = "userlevel";
constexpr const char* kMsgLevelRefused = "Error loading level or level is manipulated";

// "Level\tomb03-2" for world 3, level 12.
std::string campaign_level_name(int nwelt, int nlevel);
// "userlevel\" + name.
std::string user_level_name(std::string_view name);

// Whether a base name stays inside "Level" or "userlevel" as one plain file name: no
// further separators, no "." or "..", no absolute path or drive, no control characters.
bool is_safe_level_name(std::string_view base);

// Reads the five files of a level (name may end in ".lev" and may start with the game's
// folder; empty opens the chooser). The files are read whole before anything changes: a
// missing or short file leaves every layer as it was, logs "Error loading level" and is
// refused (Refusal for a campaign level, MainMenu for a user level). A level of the
// campaign carrying the edited marker is refused too; levels of "userlevel" never are.
LevelResult load_level(LevelState& lv, LevelIo& io, std::string_view name);
// The world a user level is set in ("Environment:" of its settings, held to 1..8), read
// before the level so the world's data is loaded first; `fallback` when it names none.
int user_level_world(const platform::FileSystem& files, std::string_view name, int fallback);
// Writes the five files atomically (empty name opens the chooser in save mode and marks
// the layers as edited). `loaded` in the result says whether every grid file was written.
LevelResult save_level(LevelState& lv, LevelIo& io, std::string_view name);
// The statistics text of a level's ".lev", or of the middle layer in memory for "".
std::string load_levelstat(const LevelState& lv, const platform::FileSystem& files, ErrorLog& log,
                           std::string_view name);
