/*
 * Passes the game's settings, files and `res.sWelt` to the three-argument overload.
 */
#include "game/flow/world_settings.h"

#include "game/flow/game.h"

bool load_objsettings(Game& game) { return load_objsettings(game.settings, game.files, game.res.sWelt); }
