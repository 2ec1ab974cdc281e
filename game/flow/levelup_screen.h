#pragma once
#include <cstdint>

struct Game;

// The level-up shop (state 25) over the tomb, and the name prompt (state 26) over the
// challenge level; the rules are in levelup_shop.h.

// Fills the button list with the five choices, each enabled when it is offered now.
void start_levelup(Game& game);
// A click on shop button `button` (the hovered one): buys the choice when it is offered
// and re-evaluates every button. True when something was bought.
bool levelup_click(Game& game, int32_t button);
// One frame of either screen; leaving with Escape after its first second puts the player
// off the shrine (tomb) or back on the track (challenge). Faults: "Fehler Do_Levelup".
void do_levelup(Game& game);
