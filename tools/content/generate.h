#pragma once

namespace content {
class ContentTree;
// Everything the game reads from beside its binary, in a fixed order.
void GenerateAll(ContentTree& tree);
}  // namespace content
