#pragma once

struct Game;
struct LevelRenderCache;

// Composes the back-wall panels 8..15 ("hwall01" under back picture 1..8) into their own
// targets once per world, so each panel keeps its picture and nothing is re-drawn per frame.
void prepare_composites(Game& game, LevelRenderCache& cache);
