#pragma once
// A game folder of one run's own, for the driver's `--data`. CTest runs many games side by
// side, and by default each writes its scores, saved game, statistics and logs into the one
// built tree: a score one run entered could decide whether another's ended game reaches the
// table, a save one run left which games another's chooser lists. Here what the game only
// reads is linked in from the built tree, and what it may write is its own copy.
#include <filesystem>
#include <string>
#include <system_error>

namespace e2e {

inline std::string OwnGameFolder(std::string dir) {
  namespace fs = std::filesystem;
  if (dir.empty() || dir.back() != '/') dir += '/';
  const fs::path bin = PELMORA_BIN_DIR;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  for (const fs::directory_entry& e : fs::directory_iterator(bin)) {
    const std::string name = e.path().filename().string();
    const fs::path target = fs::path(dir) / name;
    if (name == "Ini" || name == "userlevel") {
      fs::copy(e.path(), target, fs::copy_options::recursive);
    } else if (e.is_directory()) {
      fs::create_directory_symlink(e.path(), target);
    } else if (e.is_regular_file() && (e.status().permissions() & fs::perms::owner_exec) == fs::perms::none &&
               name != "Errorlog.txt" && name != "G2Log.txt" && name != "Pelmora.HSC" && name != "Stats.ini" &&
               e.path().extension() != ".sav" && name.find(".tmp") == std::string::npos &&
               name.rfind("Pelmora.journal", 0) != 0) {
      // A game some other test runs in the built tree may replace or remove a file of its
      // own between the listing and the copy: what is gone was never ours to take.
      std::error_code gone;
      fs::copy_file(e.path(), target, gone);
    }
  }
  fs::create_directories(fs::path(dir) / "userlevel");
  return dir;
}

}  // namespace e2e
