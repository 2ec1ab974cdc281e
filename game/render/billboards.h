#pragma once
#include "engine/g2_math.h"
#include "game/core/billboards.h"  // add_billboard

struct Game;
class TG2Texture2DBase;

// Draws the billboards queued this frame (nothing when none is queued).
void render_billboards(Game& game);
