#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/level_state.h"

// Proves a level playable before anyone plays it: from the start the player must reach the
// exit with the moves the game gives him (walking on ground, climbing ropes, taking stairs,
// transport doors, and locked gates opened from their left with a key or rune picked up on
// the way), and the level must keep the design rules the game relies on. Every problem
// names a cell, so a designer can go straight to it.
namespace levelcheck {

struct Problem {
  std::string rule;  // short id: "start", "exit", "reach", "gate", "door", "code", "frame", ...
  int x = -1, y = -1;
  std::string message;
};

struct Report {
  std::vector<Problem> problems;
  int reachedCells = 0;
  // Every cell the player can reach, for a map of the search (pelmora-levelcheck --map).
  std::vector<std::pair<int, int>> reached;
  bool ok() const { return problems.empty(); }
  // One problem per line: "(x, y) rule: message".
  std::string Text() const;
};

// `place` is the level's place in its world (1..5), which fixes where the exit must lie
// (1-2 below the start, 3 to its right, 4-5 above) and whether its gate takes the rune
// (place 3) or the key; 0 skips both, for user levels. `world` sizes the level as the
// game does.
Report CheckLevel(const LevelState& lv, int place, int world = 1);

// Reads the level's five files through the game's level reader (base name as the game
// writes it: "Level\\tomb01-3" or "userlevel\\mine", relative to `gameDir`) and checks it.
Report CheckLevelFiles(const std::string& gameDir, std::string_view baseName, int place, int world = 1);

// The place of a campaign base name ("...tomb01-3" -> 3), or 0 for any other name.
int PlaceOfName(std::string_view baseName);

}  // namespace levelcheck
