/*
 * Hands the game's settings, files and world folder to the three-argument overload.
 */
#include "game/core/world_settings.h"

#include "game/core/game.h"

bool load_objsettings(Game& game) { return load_objsettings(game.settings, game.files, game.res.sWelt); }
