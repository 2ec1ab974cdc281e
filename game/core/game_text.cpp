/*
 * Passes the current `Lang` with each lookup, so a changed setting counts from the next call.
 */
#include "game/core/game_text.h"

#include "game/core/game.h"

std::string get_text(Game& game, std::string_view text) { return game.language.get_text(game.settings.Lang, text); }
