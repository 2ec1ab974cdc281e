#pragma once
#include "engine/g2_mesh_data.h"

// Fills Tangent and Binormal of every vertex of a geom from its positions, normals and
// first texture-coordinate set: per-triangle texture-space directions summed per vertex,
// then made orthonormal to the normal (Gram-Schmidt). Vertices without usable texture
// coordinates get some unit tangent perpendicular to the normal, so the shader's frame
// is never degenerate.
void G2ComputeTangentFrame(TG2MeshData::TGeom& geom);
