#pragma once

namespace content {
class ContentTree;

// The crematory's floor buttons ("schalter_off.x", "schalter_on.x", "schaltertex.png"), the
// sarcophagus ("sarko.x", two cells square) and its lid ("sarkodeckel.x", frames 0 shut to
// 112 open), the arch ("bogen.x") and the marble of the arch and the statues
// ("marble.png"), each picture with its "-bump" and "-mask" maps, in Data/ for every world.
void WriteCrematoryPieces(ContentTree& tree);

}  // namespace content
