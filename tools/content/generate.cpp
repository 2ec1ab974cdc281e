/*
 * Fills a ContentTree by creating the folders first and then running one writer stage after
 * another on the calling thread. Each stage goes through a small timing wrapper that can report
 * its duration. Only the worlds stage fans out to threads, and it joins them before the next stage
 * starts.
 */
#include "tools/content/generate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tools/content/challenge_data.h"
#include "tools/content/content_tree.h"
#include "tools/content/crematory_pieces.h"
#include "tools/content/cutscenes.h"
#include "tools/content/editor_assets.h"
#include "tools/content/fonts.h"
#include "tools/content/game_data.h"
#include "tools/content/hero_model.h"
#include "tools/content/levels_world1.h"
#include "tools/content/ini_files.h"
#include "tools/content/monsters.h"
#include "tools/content/particles.h"
#include "tools/content/desktop_icon.h"
#include "tools/content/screens.h"
#include "tools/content/sounds.h"
#include "tools/content/world_tiles.h"

namespace content {

void GenerateAll(ContentTree& tree, std::vector<StageTime>* stageSeconds) {
  auto stage = [&](const char* name, auto&& run) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    // Null only skips the report; the stage has already run. Entries are appended without clearing
    // the vector, and the name is kept as a bare pointer, so pass string literals.
    if (stageSeconds)
      stageSeconds->push_back({name, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()});
  };
  // Folders the game expects even while they hold nothing of ours yet.
  for (const char* dir : {"Ini", "Data", "Data\\particles", "Data\\Cutscenes", "Level", "userlevel", "SoundFX", "Musix"})
    tree.MakeDir(dir);
  for (int w = 1; w <= 8; ++w) tree.MakeDir("Data\\Welt" + std::to_string(w));
  stage("ini", [&] { WriteIniFiles(tree); });
  stage("fonts", [&] { WriteFonts(tree); });
  stage("editor", [&] { WriteEditorAssets(tree); });
  stage("screens", [&] { WriteScreens(tree); });
  stage("particles", [&] { WriteParticles(tree); });
  stage("icon", [&] { WriteDesktopIcon(tree); });
  stage("hero", [&] { hero::WriteHeroFiles(tree); });
  stage("worlds", [&] {
    // Eight worlds of textures are most of the run: they share the machine's cores.
    const std::vector<WorldStyle>& worlds = Worlds();
    // hardware_concurrency may return 0 when unknown, hence the lower bound of 1; more threads
    // than worlds would sit idle.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, worlds.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t i = 0; i < workers; ++i)
      pool.emplace_back([&] {
        // The atomic increment hands each index to one worker. With 8 worlds and 4 workers, 0 to 7
        // get written and each worker stops on its first index of 8 or above. WriteWorld runs
        // concurrently on the same tree.
        for (size_t k = next++; k < worlds.size(); k = next++) WriteWorld(tree, worlds[k]);
      });
    // The threads hold references to next, worlds and tree, and destroying a joinable std::thread
    // terminates the program.
    for (std::thread& t : pool) t.join();
  });
  stage("game data", [&] {
    WriteGameData(tree);
    WriteCrematoryPieces(tree);
  });
  stage("challenge", [&] { WriteChallengeData(tree); });
  stage("monsters", [&] { WriteMonsters(tree); });
  stage("sounds", [&] { WriteSounds(tree); });
  stage("music", [&] { WriteMusic(tree); });
  stage("levels", [&] { WriteCampaignLevels(tree); });
  stage("cutscenes", [&] { WriteCutscenes(tree); });
}

}  // namespace content
