#pragma once
#include <cstdint>
#include <string>

#include "game/core/game_state.h"

// The flow variables every screen reads and writes. `bolUserLevel` lives with the level
// state (LevelState), not here: one name, one place.
struct FlowVars {
  uint8_t nstate = StateCutscene;
  uint8_t nnextstate = StateCutscene;
  uint8_t nprevstate = StateCutscene;
  bool bolleaving = false;     // the scene is ending; groups are not updated, nleavetime runs
  bool bolsceneover = false;   // the cutscene ends at the next frame
  std::string scutscene;       // file name of the cutscene being played
  bool bolstartup = false;     // from the window's creation to the end of TMyApp::Initialize
  bool bolescheld = false;     // Escape went down and has not come up since
  bool bolpauseheld = false;   // the pause key went down and has not come up since
  bool bolattract = false;     // the main menu moved on by itself after idling
  bool bolscreenstarted = false;
  float nfade = 0.0f;          // 0 black .. 1 fully visible
  bool bolfadein = false;
  bool bolenginelock = false;  // while set, factories for `engine` create nothing
  bool bolLoading = false;     // start-up or a transition loading assets: no factory creates anything
  bool bolloadstopped = false; // the window asked to close while assets loaded; the rest was skipped
  bool bolbonuslock = false;   // the same for `bonusengine`
  bool bolnameprompt = false;
  int32_t nhoverbutton = -1;
  // The menus over the demo tomb draw at most 30 frames a second (only on the system
  // clock: a stepped or scripted run draws every frame it is asked for).
  bool bolmenucap = false;
  float nscalex = 1.0f;        // client width / 1024
  float nscaley = 1.0f;        // client height / 768
  int32_t nlightcount = 8;     // scene lights in use, 2..8
  std::string sloadheadline;   // what the loading screen says
  bool bolsilent = false;      // sound could not start: this run is mute (the stored volumes stay)
};
