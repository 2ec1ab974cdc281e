#pragma once
#include <cstdint>
#include <string>

struct Game;

// Switches from `nprevstate` to `nnextstate` with the timer off: the cutscenes between
// worlds, the challenge, the tally, the crematory in and out, the next level, the main
// menu. StateSwitching is the state throughout, so nothing is drawn half-way.
void change_scene(Game& game);

// Frees the entities of `engine` (bonus false) or `bonusengine`; a group that fails to free
// is replaced by an empty one and logged.
void free_group(Game& game, bool bonus);

// What follows a cutscene that ended (`scutscene`): the intro after the logo, the main
// menu after the intro, the results after the closing credits, the challenge after a
// briefing.
void end_cutscene(Game& game);

// Loads and starts a cutscene by file name; with no cutscene player (or none to play) it
// is over at once, so the game moves on.
void play_cutscene(Game& game, const std::string& name);

// Starts world `world`, level `place` (1..5) of a new campaign game straight away, the way
// the game goes on after a world's challenge.
void enter_level(Game& game, int32_t world, int32_t place);
// Starts a user level by name, as the file chooser does.
void enter_userlevel(Game& game, const std::string& name);
