#pragma once
#include "engine/g2_math.h"
#include "engine/g2_particles_render.h"
#include "game/core/billboards.h"  // add_billboard

struct Game;
class TG2Texture2DBase;

// Draws the billboards queued this frame (nothing when none is queued): camera-facing
// quads in the scene, tested against what is drawn in front of them (a wall hides a glow
// behind it) and writing no depth themselves.
void render_billboards(Game& game);

// The quads the billboards go out as: the particles' batched billboard renderer, fed
// with quads of any width and height.
class BillboardQuads : public TG2Particle3DRenderBillboard {
public:
  using TG2Particle3DRenderQuadArr::AddQuad;
};
