#pragma once
#include <cstdint>
#include <string_view>

#include "game/level/level_files.h"

struct Game;

// The game's side of the level files: load_level / save_level on the root object's level
// state, world and error log, then the state the result asks for. The refusal enters
// StateLevelDamaged (its screen draws the message), a missing or unreadable user level
// StateMainMenu, an empty name StateFileChooser. The camera, the editor cursor's view and
// the chooser's own fields are left to the screens that own them, from the result.
//
// `neditstate`: the editor's state (0 choosing new or existing, 1 editing).
LevelResult load_level(Game& game, std::string_view name, int32_t& neditstate);
LevelResult save_level(Game& game, std::string_view name);
