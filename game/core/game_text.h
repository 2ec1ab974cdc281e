#pragma once
#include <string>
#include <string_view>

struct Game;

// A text of the game in the language chosen by "Lang"; "" when the language file exists
// but cannot be read.
std::string get_text(Game& game, std::string_view text);
