#pragma once

#include "tools/content/world1_textures.h"

namespace content {
class ContentTree;

// The crematory's floor buttons ("schalter_off.x", "schalter_on.x", "schaltertex.png"), the
// sarcophagus ("sarko.x", two cells square) and its lid ("sarkodeckel.x", frames 0 shut to
// 112 open), the arch ("bogen.x") and the marble of the arch and the statues
// ("marble.png"), each picture with its "-bump" and "-mask" maps, in Data/ for every world.
void WriteCrematoryPieces(ContentTree& tree);

// A later world's own button and sarcophagus pictures (with their maps) in its folder, in
// its palette; the meshes, the arch and the statues are the shared ones.
void WriteWorldCrematory(ContentTree& tree, int world, const world1::Palette& palette);

}  // namespace content
