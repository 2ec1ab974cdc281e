#pragma once

struct Game;
struct StepTime;

// One frame of the level tally (state 22): the tomb as it was, the opening backpack with
// the treasures flying out, the result rows and texts. At 11 s, or on Escape, the scene
// switch takes the game on to the next level. Faults: "Error in bonus scene".
void do_bonus(Game& game);
// The tally's count, once per update step while it shows.
void tally_update(Game& game, const StepTime& step);
