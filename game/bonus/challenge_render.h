#pragma once

struct Game;

// Draws the challenge track around the runner at depth z, lane x: the far wall, both side
// walls with their arches (the right one cut shorter at low frame rates, see
// challenge::draw_distances), the floor plates, the wall blocks and fire bowls with their
// flames and smoke, and the stone dust drifting up once the run is on. Places the track's
// lights for every piece. A fault writes "Error rendering ChallengeLevel".
void render_challengelevel(Game& game, float z, float x);
