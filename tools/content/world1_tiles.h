#pragma once

// World 1 (Maya ruins): the level tiles and their textures, written to "Data\\Welt1\\" and,
// as the fallback every world uses until it has a set of its own, to "Data\\".
namespace content {
class ContentTree;
void WriteWorld1(ContentTree& tree);
}  // namespace content
