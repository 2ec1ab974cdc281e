#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Game;

// The file chooser's state while it is open (StateFileChooser). The name picked or typed
// is the level state's `nlevelfile`, which the saved-game load and a user level's
// construction read afterwards.
struct ChooserState {
  static constexpr int32_t kMaxNames = 500;
  static constexpr int32_t kPageNames = 60;

  std::vector<std::string> sfilenames;  // file names with extension, sorted without regard to case
  int32_t nfilecount = 0;
  int32_t nfilepage = 0;  // 0..3
  bool bolsavemode = false;
  bool bolfileconfirmed = false;
  // What the opener does with the choice (`nlevelfile` as it stands) and with Escape.
  std::function<void(Game&)> on_confirm;
  std::function<void(Game&)> on_escape;
};
