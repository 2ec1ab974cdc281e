#pragma once
#include <array>

#include "tools/content/hero_rig.h"
#include "tools/content/mesh.h"
#include "tools/content/texture.h"
#include "tools/content/x_writer.h"

// The hero's meshes (each piece in the space of the bone that carries it), his textures,
// and the eight player files built from them on the shared skeleton.
namespace content {
class ContentTree;
}

namespace content::hero {

using BoneMeshes = std::array<Mesh, kBoneCount>;

BoneMeshes BodyMeshes();       // "viruzav.x" / "viruzavrak.x"
BoneMeshes BackpackMeshes();   // the backpacks (pack and flap)
BoneMeshes PistolMeshes();     // "pistole.x"
BoneMeshes LauncherMeshes();   // "raketenwerferrak.x"
BoneMeshes RifleMeshes();      // "gewehrrak.x"

// The timelines with every grounded key lifted or lowered so the body's lowest point rests
// on y = 0 (the feet, or the knees when kneeling). These are what the files carry.
std::vector<Key> PlantedBodyTimeline();
std::vector<Key> PlantedRocketRifleTimeline();

// A complete animated file: the skeleton with `meshes` on its bones and one animation set
// "NoName" following `timeline`.
XScene BuildAnimatedFile(const BoneMeshes& meshes, const std::vector<Key>& timeline);

// The model-space box of the meshes at a pose: from every transformed vertex (`exact`) or
// from the transformed corners of each bone's own box (what a loader that keeps per-mesh
// boxes would report; never smaller).
Box3 PoseBox(const BoneMeshes& meshes, const Pose& pose, bool exact);

TextureSet BodyTexture();      // "viruzav.png" and maps
TextureSet BackpackTexture();  // "backpack.jpg" and maps
TextureSet PistolTexture();    // "waffen.jpg" and maps
TextureSet LauncherTexture();  // "raketenwerfer.png" and maps
TextureSet RifleTexture();     // "gewehrrak.jpg" and maps

void WriteHeroFiles(ContentTree& tree);

}  // namespace content::hero
