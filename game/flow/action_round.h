#pragma once

struct Game;

// The tomb round (StateAction). start_action prepares a level: the world, a new world's
// challenge first, the texts, construction, music and camera. A fault writes "Error start
// action".
void start_action(Game& game, bool bolLoadGame);
// One frame of the round: the hand-over once a freeze has lasted 0.29 s, the camera, the
// level, the entities, the HUD, the hints, the map and the low frame-rate warning. Faults
// write "Fehler Do_action".
void do_action(Game& game);
// The round's scene as it stands (camera, level, entities, HUD, hints) inside a frame
// someone else opened: the pause and game-over screens draw the frozen tomb with it.
void draw_action_scene(Game& game);
// Game over (the player's death animation ended): one heart less, StateGameOver with its
// music, frozen.
void end_action(Game& game);
// The zoom keys, once per frame in the round.
void action_zoom(Game& game, bool nearer, bool farther);
