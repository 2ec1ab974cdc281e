#pragma once

namespace content {

class ContentTree;

// The challenge track's pieces: per world the floor plate "bodenplatte.x" with its
// "marble" texture and the rolling stone "rolling_stone.x" with its own; once, in the
// game data, the arch "bogen.x" and the common "marble" texture it wears.
void WriteChallengeData(ContentTree& tree);

}  // namespace content
