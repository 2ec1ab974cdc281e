#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/core/crack_layer.h"
#include "game/core/grid_layer.h"

// A transport door pair of the ".doo" file. A record whose door is (0, 0) is free.
struct DoorRecord {
  int32_t doorx = 0, doory = 0, targetx = 0, targety = 0;
  bool operator==(const DoorRecord&) const = default;
};

// The level system's state, alive for the whole run and held by the game's root object.
struct LevelState {
  static constexpr int kDoorRecords = 20;

  GridLayer levelvorne;   // front: facades, front objects, doors and gates (".le1")
  GridLayer levelmitte;   // middle, the play layer (".lev")
  GridLayer levelhinten;  // back: back walls, torches (".le3")
  GridLayer levelwand;    // back-wall panel variant per cell, not stored
  GridLayer levelbonus;   // the crematory bonus level's floor, not stored
  CrackLayer levelcrack;  // the crumbling crematory floor, per levelbonus cell
  std::array<DoorRecord, kDoorRecords> doortable{};

  int32_t nlevelmaxx = 1, nlevelmaxy = 1;
  int32_t nmapmaxx = 0, nmapmaxy = 0;
  int32_t nstartx = 0, nstarty = 0;
  float ncursorx = 1, ncursory = 1;

  bool boltransportdoor = false;  // the editor's next T records a door
  bool bolUserLevel = false;      // a user level is being played
  bool bolLoadFailed = false;     // the last load was refused or the user level is missing
  std::string nlevelname;         // base name of the level last loaded or saved
  std::string nlevelfile;         // name typed or picked in the file chooser
};
