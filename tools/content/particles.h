#pragma once

// The particle sprites of "Data\\particles\\": bright motifs on black for additive blending,
// with alpha at least 16 wherever something shows (the renderer's alpha test drops less).
namespace content {
class ContentTree;
void WriteParticles(ContentTree& tree);
}  // namespace content
