#pragma once
#include <vector>

namespace content {
class ContentTree;
// Everything the game reads from beside its binary, in a fixed order. `stageSeconds`, when
// given, receives how long each part took, so a slow part shows in the build log.
struct StageTime {
  const char* name;
  double seconds;
};
void GenerateAll(ContentTree& tree, std::vector<StageTime>* stageSeconds = nullptr);
}  // namespace content
