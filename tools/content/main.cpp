// Writes the game's whole data tree: settings and texts, fonts, meshes and textures.
// Usage: pelmora-content <output folder> [stamp file]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/content/content_tree.h"
#include "tools/content/generate.h"

// Failures gathered in the tree during generation are printed afterwards and decide the exit code:
// 2 means no output folder was given, 1 that the tree holds errors, 0 success.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [stamp file]\n", argv[0]);
    return 2;
  }
  auto t0 = std::chrono::steady_clock::now();
  content::ContentTree tree(argv[1]);
  std::vector<content::StageTime> stages;
  content::GenerateAll(tree, &stages);
  for (const std::string& e : tree.Errors()) std::fprintf(stderr, "pelmora-content: %s\n", e.c_str());
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("pelmora-content: %zu files (%zu changed) in %.1f s (", tree.FilesWritten(), tree.FilesChanged(), secs);
  for (size_t i = 0; i < stages.size(); ++i)
    std::printf("%s%s %.1f", i ? ", " : "", stages[i].name, stages[i].seconds);
  std::printf(")\n");
  if (!tree.Errors().empty()) return 1;
  // The stamp comes after the error check, so a failed run leaves its timestamp untouched and a
  // build watching it does not take the output as complete.
  if (argc > 2) {
    std::ofstream stamp(argv[2], std::ios::trunc);
    stamp << "content generated\n";
  }
  return 0;
}
