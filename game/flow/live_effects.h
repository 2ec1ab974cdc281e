#pragma once
#include <memory>

#include "game/core/game_effects.h"

struct Game;

// The effects of the running game. Sound and particles go to their systems once those
// are part of the game; until then (and when sound could not start) they stay silent.
// The camera shake feeds the round's camera; log lines go to the engine log.
std::unique_ptr<GameEffects> make_live_effects(Game& game);
