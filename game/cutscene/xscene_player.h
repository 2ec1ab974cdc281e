#pragma once
#include <string>

#include "engine/g2_math.h"

struct Game;

// The cutscene player. A scene is a script ("Data\Cutscenes\" + name) and its companions;
// it plays by scene time until its length is over or the player skips it (the frame loop
// decides that and then releases it).

// Prepares and loads the scene. With "XScene" off, the scene is over at once.
void load_xscene(Game& game, const std::string& name);
// One frame of the scene.
void render_xscene(Game& game);
// Releases the scene (its meshes with `freeobjects`) and every sound, so the game loads
// its effects and music again afterwards.
void end_xscene(Game& game, bool freeobjects);

// The parts of loading, for the tests: the script and every companion file (each
// guarded on its own), and the scene's sounds (event k's own sound for event k).
void load_xscene_files(Game& game, const std::string& name);
void load_xsounds(Game& game);
// The sound events due at the current scene time, played at `at` (the last mesh drawn);
// each event plays its own sound, and an event more than a second late none.
void play_xscene_events(Game& game, const TG2Vec3& at);
// The camera at the current scene time (held where two keys share their time).
void update_xcamera(Game& game);

// The three speakers' labels (1 control, 2 and 3 the pilots).
const char* speaker_label(int speaker, int line);
