#include "tools/content/generate.h"

#include "tools/content/content_tree.h"
#include "tools/content/editor_assets.h"
#include "tools/content/fallback_level.h"
#include "tools/content/fonts.h"
#include "tools/content/hero_model.h"
#include "tools/content/ini_files.h"
#include "tools/content/particles.h"
#include "tools/content/world1_tiles.h"

namespace content {

void GenerateAll(ContentTree& tree) {
  // Folders the game expects even while they hold nothing of ours yet.
  for (const char* dir : {"Ini", "Data", "Data\\particles", "Data\\Cutscenes", "Level", "userlevel", "SoundFX", "Musix"})
    tree.MakeDir(dir);
  for (int w = 1; w <= 8; ++w) tree.MakeDir("Data\\Welt" + std::to_string(w));
  WriteIniFiles(tree);
  WriteFonts(tree);
  WriteEditorAssets(tree);
  WriteParticles(tree);
  hero::WriteHeroFiles(tree);
  WriteWorld1(tree);
  // Last, so designed levels written above take precedence.
  WriteFallbackLevel(tree);
}

}  // namespace content
