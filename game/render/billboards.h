#pragma once
#include "engine/g2_math.h"

struct Game;
class TG2Texture2DBase;

// Queues an additive, camera-facing quad for this frame. Once 99 are queued, further ones
// replace the last entry.
void add_billboard(Game& game, float x, float y, float z, float width, float height, TG2Color color,
                   TG2Texture2DBase* texture);
// Draws the billboards queued this frame (nothing when none is queued).
void render_billboards(Game& game);
