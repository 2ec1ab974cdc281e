#pragma once

struct Game;

// The way into the crematory from a tomb's door: its data, the chamber and the hero.
void enter_bonuslevel(Game& game);
// One frame of the crematory (state 21). When the hero leaves through the corridor, or is
// thrown out, the scene switch takes him back to the tomb's door. Faults: "Error
// bonuslevel scene".
void do_bonuslevel(Game& game);
