#pragma once
#include <string>

// Where the game keeps the files it writes. A copy that can write to its own folder (run
// from its build folder) keeps everything beside the binary. An installed copy, whose
// folder is read-only, uses the player's own folders:
//   $XDG_DATA_HOME/pelmora2 (default ~/.local/share/pelmora2): scores, saved games,
//     statistics, user levels, the error and engine logs; the shipped data tree is linked
//     into it, so game paths read the same as beside the binary;
//   $XDG_CONFIG_HOME/pelmora2 (default ~/.config/pelmora2): the "Ini" folder with
//     "Game.ini", linked from the data folder as "Ini".
// At the first start both are seeded from the shipped files; later starts add only what
// is missing, so the player's own files are never overwritten.
namespace platform {

struct GameFolder {
  std::string base;     // the folder game paths are relative to, with a trailing '/'
  bool perUser = false;
  std::string config;   // the config folder in use (perUser only), trailing '/'
  std::string error;    // why the per-user folders could not be set up (base is the shipped one then)
};

// `shippedDir` with a trailing '/'. `env` reads the environment (getenv by default);
// `writable` tells whether the game may write to a folder (access(W_OK) by default).
GameFolder PickGameFolder(const std::string& shippedDir, const char* (*env)(const char*) = nullptr,
                          bool (*writable)(const std::string&) = nullptr);

}  // namespace platform
