/*
 * Answers key queries by pairing the game's bindings with a reader over the input engine. A new
 * reader is built for each query, so no key state is kept here.
 */
#include "game/core/game_input.h"

#include "game/core/engine_input_reader.h"
#include "game/core/game.h"
#include "engine/g2_app.h"

const TG2Input* engine_input(const Game& game) { return game.app ? game.app->Inp() : nullptr; }

// The two arguments select the overload taking settings and a reader, so this does not call
// itself.
bool key_left(const Game& game) { return key_left(game.settings, EngineInputReader(engine_input(game))); }
bool key_right(const Game& game) { return key_right(game.settings, EngineInputReader(engine_input(game))); }
bool key_up(const Game& game) { return key_up(game.settings, EngineInputReader(engine_input(game))); }
bool key_down(const Game& game) { return key_down(game.settings, EngineInputReader(engine_input(game))); }
bool key_fire(const Game& game) { return key_fire(game.settings, EngineInputReader(engine_input(game))); }
bool key_fire2(const Game& game) { return key_fire2(game.settings, EngineInputReader(engine_input(game))); }
