#pragma once

struct Game;

// The run at the start of every world (StateChallenge), entered from the scene switch.

// Readies the run: the start prompt ("Start", waiting for fire), the track's models, the
// track and the runner at its start; enters StateChallenge.
void start_challenge(Game& game);
// One frame of the run: the name prompt first when asked for, the hand-over into the
// world's first tomb once the runner is through, the track seen from behind and above the
// runner, the start prompt until fire, and on the first level the spoken instructions
// with the controls pictured. A fault writes "Fehler Do_challenge".
void do_challenge(Game& game);
// True while the run waits for fire.
bool challenge_prompt(const Game& game);
